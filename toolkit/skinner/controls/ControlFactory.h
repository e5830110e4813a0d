#pragma once

#include <string>

#include "skinner/controls/Control.h"

namespace skinner {

class Container;

// Builds a control of one kind; it registers itself with the parent.
using ControlMaker = Control* (*)(Container* parent, const std::wstring& id, PropertySource source);

// The kinds a skin section creates by itself: "Auto.Button", "Auto.Frame",
// "Auto.Picture" and "Auto.Panel", each known from the start. A maker
// registered later replaces the kind's; registering any other kind is fatal.
void register_auto_control(const std::wstring& kind, ControlMaker maker);

// The control of the kind (compared exactly), or null for a kind without a
// maker: the owning form's or panel's code builds those. The caller owns it.
Control* create_auto_control(const std::wstring& kind, Container* parent, const std::wstring& id, PropertySource source);

}
