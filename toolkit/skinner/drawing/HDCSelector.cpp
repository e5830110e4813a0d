/*
 * Holds a bitmap in a memory device context of its own.
 */
#include "skinner/drawing/HDCSelector.h"

#include "liba/Gluck.h"

namespace skinner {

HDCSelector::HDCSelector(HDC compatible, HBITMAP bitmap) {
    if (!bitmap) return;
    dc_ = CreateCompatibleDC(compatible);
    previous_ = dc_ ? SelectObject(dc_, bitmap) : nullptr;
    if (!previous_ || previous_ == HGDI_ERROR) {
        liba::gluck(L"HDCSelector::HDCSelector", L"Failed to select bitmap into context");
    }
}

HDCSelector::~HDCSelector() {
    if (!dc_) return;
    // The old bitmap goes back first, so that the caller's is free again when the context is
    // deleted.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
}

}
