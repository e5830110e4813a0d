#pragma once

#include <string>
#include <vector>

namespace skinner {
class Listener;
}

// One entry of a menu and the entries below it, described independently of
// the device; the native menus are built from it at the last moment.
// Copies are deep.
class VBCollection {
public:
    VBCollection(const std::wstring& id, const std::wstring& text);

    // Fatal report "pos is invalid" for a position outside the children.
    VBCollection& operator[](int position);
    const VBCollection& operator[](int position) const;
    int size() const { return static_cast<int>(children.size()); }

    void set_owner(skinner::Listener* listener) { owner = listener; }
    // This entry and every one below that has no owner yet get the listener.
    void set_owner_recursive(skinner::Listener* listener);
    // The last child, if any, gets a separator after it.
    void mark_last_separator();

    std::vector<VBCollection> children;
    // Reported when the entry is chosen ("MenuNew").
    std::wstring id;
    // Told when the entry is chosen or is about to open; not owned.
    skinner::Listener* owner = nullptr;
    // "&" marks the mnemonic.
    std::wstring text;
    // Shown right-aligned behind the text in popup menus.
    std::wstring shortcut;
    bool enabled = true;
    bool separator_after = false;
    bool checked = false;
    // The entry's image in the tool-bar strip; -1 none.
    int wince_bug_resource_id = -1;
};
