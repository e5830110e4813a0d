/*
 * Builds and walks menu trees: children are reached by checked position, and a listener is handed
 * down to entries without an owner.
 */
#include "skinner/menus/VBCollection.h"

#include "liba/Gluck.h"

VBCollection::VBCollection(const std::wstring& id, const std::wstring& text) : id(id), text(text) {}

VBCollection& VBCollection::operator[](int position) {
    if (position < 0 || position >= size()) liba::gluck(L"VBCollection::operator[]", L"pos is invalid");
    return children[static_cast<std::size_t>(position)];
}

const VBCollection& VBCollection::operator[](int position) const {
    return const_cast<VBCollection&>(*this)[position];
}

void VBCollection::set_owner_recursive(skinner::Listener* listener) {
    // An owner already set stays, but the walk still goes on below it.
    if (!owner) owner = listener;
    for (VBCollection& child : children) child.set_owner_recursive(listener);
}

void VBCollection::mark_last_separator() {
    if (!children.empty()) children.back().separator_after = true;
}
