/*
 * Maps the names of the automatic control kinds to functions that build them. One table, shared by
 * the whole program, serves both calls: register_auto_control swaps a maker in place and
 * create_auto_control looks one up. A replacement therefore affects only controls created after
 * it, and the table has no lock of its own.
 */
#include "skinner/controls/ControlFactory.h"

#include "liba/Gluck.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPanel.h"
#include "skinner/controls/ControlPicture.h"

namespace skinner {

namespace {

// A null maker is allowed and makes create_auto_control return null for that kind, the same answer
// as for an unknown name.
struct Kind {
    const wchar_t* name;
    ControlMaker maker;
};

Control* make_button(Container* parent, const std::wstring& id, PropertySource source) {
    return new ControlButton(parent, id, source);
}

Control* make_frame(Container* parent, const std::wstring& id, PropertySource source) {
    return new ControlFrame(parent, id, source);
}

Control* make_picture(Container* parent, const std::wstring& id, PropertySource source) {
    return new ControlPicture(parent, id, source);
}

// With the parent's skin.
Control* make_panel(Container* parent, const std::wstring& id, PropertySource source) {
    return new ControlPanel(parent, id, source, nullptr);
}

// In the order the kinds are compared.
Kind kinds[] = {
    {L"Auto.Button", &make_button},
    {L"Auto.Frame", &make_frame},
    {L"Auto.Picture", &make_picture},
    {L"Auto.Panel", &make_panel},
};

}

void register_auto_control(const std::wstring& kind, ControlMaker maker) {
    for (Kind& known : kinds) {
        if (kind != known.name) continue;
        known.maker = maker;
        return;
    }
    // Reached only when no name matched, as a match returns from inside the loop; the set of kinds
    // cannot grow.
    liba::gluck(L"register_auto_control", L"control kind {" + kind + L"} is no automatic kind");
}

Control* create_auto_control(const std::wstring& kind, Container* parent, const std::wstring& id, PropertySource source) {
    for (const Kind& known : kinds) {
        if (kind == known.name) return known.maker ? known.maker(parent, id, source) : nullptr;
    }
    return nullptr;
}

}
