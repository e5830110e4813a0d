#include "OutsideRequests.h"

#include "MainForm.h"

#include "device/Folder.h"
#include "device/MenuBar.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "os/Memory.h"
#include "os/ReplacingFile.h"
#include "skinner/controls/ControlEdit.h"

namespace {

const struct {
    const wchar_t* command;
    OutsideRequests::Kind kind;
} commands[] = {
    {L"/results", OutsideRequests::results},
    {L"/memory", OutsideRequests::memory},
    {L"/screenshot", OutsideRequests::screenshot},
    {L"/soft-keys", OutsideRequests::soft_keys},
};

// The longest name a folder holds.
const std::size_t longest_name = 255;

wchar_t ascii_upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// The names that open a device in every folder, whatever extension follows.
bool is_device_name(const std::wstring& name) {
    // Cut at the first dot, so "aux.tar.gz" is compared as "AUX"; a name without a dot is taken
    // whole.
    std::wstring base = name.substr(0, name.find(L'.'));
    // "AUX .txt" is the device too.
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (wchar_t& c : base) c = ascii_upper(c);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (base == device) return true;
    // Port names are three letters and one digit: "COM7" goes on to the digit test, while "COM10"
    // is an ordinary name.
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0)) return false;
    // Superscript one, two and three count as digits here.
    const wchar_t number = base[3];
    return (number >= L'1' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3';
}

}

bool OutsideRequests::is_plain_file_name(const std::wstring& name) {
    if (name.empty() || name.size() > longest_name || name.find(L"..") != std::wstring::npos) return false;
    for (wchar_t c : name)
        if (c < 32 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) return false;
    if (name.back() == L'.' || name.back() == L' ') return false;
    return !is_device_name(name);
}

OutsideRequests::Request OutsideRequests::read(const std::wstring& command_line) {
    // Split at the first blank only: "/memory my list.txt" gives "/memory" and "my list.txt".
    // Without a blank the name is empty, which is_plain_file_name refuses.
    const std::size_t blank = command_line.find(L' ');
    const std::wstring command = command_line.substr(0, blank);
    const std::wstring name = blank == std::wstring::npos ? std::wstring() : command_line.substr(blank + 1);
    Request request;
    // The comparison is exact, so "/Memory" matches no entry and keeps the kind none that a
    // Request starts with.
    for (const auto& known : commands)
        if (command == known.command) request.kind = known.kind;
    if (request.kind == none) {
        os::log() << L"OutsideRequests: not a request: " << command_line << L"\n";
    } else if (!is_plain_file_name(name)) {
        os::log() << L"OutsideRequests: not a plain file name: " << command_line << L"\n";
        // The path is still empty here, and with the kind back at none answer writes nothing.
        request.kind = none;
    } else {
        request.path = device::temp_folder() + L"\\" + name;
    }
    return request;
}

void OutsideRequests::answer(const std::wstring& command_line) {
    if (command_line.empty()) return;
    const Request request = read(command_line);
    switch (request.kind) {
    case results:
        write_text(request.path, results_text());
        break;
    case memory:
        write_text(request.path, std::to_wstring(os::heap_in_use()) + L"\n");
        break;
    case screenshot:
        write_file(request.path, [this](liba::StreamWriter& file) { return form_.get_impl().save_picture(file); });
        break;
    case soft_keys:
        write_text(request.path, soft_keys_text());
        break;
    case none:
        break;
    }
}

bool OutsideRequests::write_text(const std::wstring& path, const std::wstring& text) {
    const unsigned bytes = static_cast<unsigned>(text.size() * sizeof(wchar_t));
    return write_file(path, [&](liba::StreamWriter& file) { return file.write(text.data(), bytes) == bytes; });
}

bool OutsideRequests::write_file(const std::wstring& path, const std::function<bool(liba::StreamWriter&)>& write) {
    os::ReplacingFile file(path);
    if (write(file) && file.commit()) return true;
    os::log() << L"OutsideRequests: not written: " << path << L"\n";
    return false;
}

std::wstring OutsideRequests::results_text() const {
    const Document& document = *Document::instance();
    PanelResult& result_panel = form_.result_panel();
    std::wstring text = L"text: " + document.filter_text() + L"\n";
    if (result_panel.tools().is_status_selected()) text += L"status line\n";
    if (form_.in_actions_mode()) text += L"actions: " + form_.actions_panel().get_contact().display_name + L"\n";
    ControlResultGrid& grid = result_panel.grid();
    for (int row = 0; row < static_cast<int>(document.results.size()); ++row) {
        const FilterResult& result = document.results[row];
        const std::wstring& name = document.entries[result.index].display_name;
        text += row == grid.get_selected_row() ? L"> " : L"  ";
        int next = 0;
        // Spans have to be in rising order without overlap, since next only moves forward. "Anna
        // Berg" with the spans 0 to 2 and 5 to 6 becomes "[An]na [B]erg".
        for (auto [begin, end] : result.spans) {
            text += name.substr(next, begin - next) + L"[" + name.substr(begin, end - begin) + L"]";
            next = end;
        }
        text += name.substr(next) + L"\n";
    }
    for (const skinner::Form* form : skinner::Form::forms()) {
        // The main form is described by the lines above, and forms that are not shown are left
        // out.
        if (form == &form_ || !form->is_shown()) continue;
        text += L"form: " + form->get_section() + L"\n";
        for (const skinner::Control* control : form->get_controls()) {
            if (const auto* edit = dynamic_cast<const skinner::ControlEdit*>(control))
                text += (form->is_focused(edit) ? L"> " : L"  ") + edit->get_id() + L": " + edit->get_text() + L"\n";
        }
    }
    return text;
}

std::wstring OutsideRequests::soft_keys_text() const {
    // The form in front: the main form, or the dialog whose run is open over it.
    const skinner::Form* front = skinner::Form::current() ? skinner::Form::current() : &form_;
    std::wstring text;
    for (const std::wstring& label : device::menu_bar_texts(device::find_menu_bar(front->get_window())))
        text += label + L"\n";
    return text;
}
