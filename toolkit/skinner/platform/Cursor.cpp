/*
 * Looks cursor names up in a fixed table of the system's shared cursors and sets the chosen one,
 * falling back on the arrow when parse found no match or was not called.
 */
#include "skinner/platform/Cursor.h"

#include <windows.h>

namespace skinner {

namespace {

const struct {
    const wchar_t* name;
    const wchar_t* id;
} cursor_names[] = {
    {L"ARROW", IDC_ARROW},       {L"HAND", IDC_HAND},     {L"IBEAM", IDC_IBEAM},     {L"SIZENESW", IDC_SIZENESW},
    {L"SIZENS", IDC_SIZENS},     {L"SIZENWSE", IDC_SIZENWSE}, {L"SIZEWE", IDC_SIZEWE}, {L"WAIT", IDC_WAIT},
    {L"SIZEALL", IDC_SIZEALL},   {L"NO", IDC_NO},         {L"HELP", IDC_HELP},       {L"APPSTARTING", IDC_APPSTARTING},
};

}

void* Cursor::from_name(const std::wstring& name) {
    for (const auto& cursor : cursor_names) {
        if (name == cursor.name) return LoadCursorW(nullptr, cursor.id);
    }
    return nullptr;
}

bool Cursor::parse(const wchar_t* first, const wchar_t* last) {
    handle_ = from_name(std::wstring(first, last));
    return handle_ != nullptr;
}

void Cursor::apply() const {
    // Loaded on the first call and kept for all later ones, whichever Cursor makes them.
    static HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(handle_ ? static_cast<HCURSOR>(handle_) : arrow);
}

}
