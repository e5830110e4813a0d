#pragma once

#include "skinner/controls/Control.h"

namespace skinner {

// Gives its form a main menu, and so a native menu bar, for as long as it
// lives. Invisible: draws nothing, is never hit, never takes the focus.
class ControlMenuMain : public Control {
public:
    ControlMenuMain(Form* form, const std::wstring& id, PropertySource source = SOURCE_NONE);
    ~ControlMenuMain() override;

    void paint(Canvas&, const Point&, const Point&) override {}
    bool hit_test(const Point&) const override { return false; }
};

}
