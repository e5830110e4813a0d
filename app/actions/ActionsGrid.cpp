/*
 * Draws the actions as two cells per row, an icon and a text, and keeps the icons read from the
 * skin. The icons are loaded at construction and again with each load_properties(), after the base
 * class has taken its own.
 */
#include "actions/ActionsGrid.h"

#include "skinner/drawing/Font.h"

ActionsGrid::ActionsGrid(skinner::Container* parent, const std::wstring& id)
    : skinner::ControlListGeneric<ContactItem>(parent, id, skinner::SOURCE_FORM) {
    load_icons();
}

ActionsGrid::~ActionsGrid() = default;

void ActionsGrid::load_properties() {
    skinner::ControlListGeneric<ContactItem>::load_properties();
    load_icons();
}

void ActionsGrid::load_icons() {
    const skinner::Picture none;
    mail = get_picture_property(L"Mail", none);
    // Must be read before the three pictures below, which take it as their default.
    radio_phone = get_picture_property(L"RadioPhone", none);
    // The other numbers fall back to the radio number's picture.
    mobile_phone = get_picture_property(L"MobilePhone", radio_phone);
    business_phone = get_picture_property(L"BusinessPhone", radio_phone);
    home_phone = get_picture_property(L"HomePhone", radio_phone);
    sms = get_picture_property(L"SMS", none);
    web = get_picture_property(L"Web", none);
    edit = get_picture_property(L"Edit", none);
    erase = get_picture_property(L"Delete", none);
}

// With an item height of 20 the icon cell is 20 * 3 / 2 = 30 wide; multiplying first keeps the
// half, so 21 gives 31.
int ActionsGrid::get_column_width(int column) { return column == 0 ? get_item_height(0) * 3 / 2 : -1; }

void ActionsGrid::paint_cell(int column, int row, skinner::Canvas& canvas, const skinner::Point& position,
                             const skinner::Point& size, bool selected, bool highlighted) {
    if (row < 0 || row >= get_row_count()) return;
    const ContactItem& item = items()[row];
    if (column == 0) {
        // The icon cell is painted in the plain style whatever the row's state, so the selection
        // shows only behind the text.
        get_style(false, false).picture.draw(canvas, position, size);
        item.icon.draw(canvas, position, size);
        return;
    }
    const skinner::Look& look = get_style(selected, highlighted);
    look.picture.draw(canvas, position, size);
    look.font.draw_ellipsis(canvas, look.color, item.text, position, size, 0, 1);
}
