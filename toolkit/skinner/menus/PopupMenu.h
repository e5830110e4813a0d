#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "skinner/drawing/Point.h"
#include "skinner/menus/VBCollection.h"

namespace skinner {

class Form;
class Listener;

// Native popup menus built from VBCollection trees. Each command entry gets
// the command id that is the number of ids so far; its id (and owner, when
// owners are kept) is appended to the tables.

// Appends one entry: a command item, or a submenu of its children; a
// separator follows when the entry asks for one and is not the last.
void append_menu_item(const VBCollection& entry, HMENU menu, std::vector<std::wstring>& ids,
                      std::vector<Listener*>* owners, bool is_last);
// Appends the entry's children.
void append_menu_items(const VBCollection& entry, HMENU menu, std::vector<std::wstring>& ids,
                       std::vector<Listener*>* owners);

// Shows the entry's children as a popup menu at the point of the form's
// client area, aligned by the indexes (0 left or top, 1 centre, 2 right or
// bottom), and waits for the choice: the chosen entry's id, and its owner
// when asked for; an empty text when the menu was dismissed.
std::wstring track_popup_menu(Form& form, const VBCollection& entry, const Point& point, int horizontal,
                              int vertical, Listener** owner);

}
