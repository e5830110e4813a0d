#pragma once

#include <string>

#include "ContactEntry.h"
#include "skinner/menus/VBCollection.h"

namespace skinner {
class Form;
class Properties;
}

// The main form's "Menu": built afresh at every opening so that its checks,
// font entries and keyboard submenus follow the settings and the search
// panel shown, and the commands its entries and the soft keys send.
namespace main_menu {

// Fills the entry when it is "Menu". The panel is the type name of the
// search panel shown ("None", "Boxes", "Smartphone" or "T").
void fill(VBCollection& entry, skinner::Properties& skin, const std::wstring& panel);

// What is left to the main form after a command.
enum Outcome {
    // No command of this menu, or one that is done.
    handled,
    // The user confirmed "Exit": the main form may close.
    exit_confirmed,
    // A new language: the soft keys take their new captions.
    language_changed,
};

// Carries out the command of the id over the main form; selected is the
// result list's selected entry, null when none is.
Outcome run(skinner::Form& main_form, const std::wstring& id, const ContactEntry* selected, const std::wstring& panel);

}
