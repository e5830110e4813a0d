/*
 * Paints the search results straight from the Document: a row number indexes document.results,
 * whose index picks the entry, and the entry's kind picks the icon. load_skin turns the font
 * settings and the skin into the row height, the odd-row look and the icons, which the sizing,
 * style and painting methods then read. It has to run again after either source changes.
 */
#include "ControlResultGrid.h"

#include "skinner/controls/ButtonLooks.h"
#include "skinner/drawing/FontDesc.h"

ControlResultGrid::ControlResultGrid(skinner::Container* parent, const std::wstring& id)
    : skinner::ControlGridFilter(parent, id, skinner::SOURCE_FORM) {
    load_skin();
    set_filter(Document::instance());
}

ControlResultGrid::~ControlResultGrid() = default;

bool ControlResultGrid::on_key_down(int key) { return skinner::ControlGrid::on_key_down(key); }

void ControlResultGrid::load_properties() {
    skinner::ControlGridFilter::load_properties();
    load_skin();
}

void ControlResultGrid::load_skin() {
    const Settings& settings = Document::instance()->settings;
    skinner::FontDesc desc = get_style(false, false).font.desc();
    desc.set_bold(settings.font_bold);
    desc.set_italic(settings.font_italic);
    desc.set_size(settings.font_size);
    set_item_font(skinner::Font(desc));
    // A font size of 10 at scale 2 gives (10 + 4) * 2 = 28, which is also the width of the icon
    // column.
    row_height_ = (settings.font_size + 4) * desc.scale();
    icons_.clear();
    for (const wchar_t* kind : {L"Missed", L"Incoming", L"Outgoing", L"SIM", L"Outlook"}) {
        icons_[kind] = get_picture_property(kind, skinner::Picture());
    }
    item_odd_ = skinner::read_look(*this, L"ItemOdd", &get_style(false, false));
}

const skinner::Look& ControlResultGrid::get_item_style(bool selected, bool highlighted, int, int row) {
    if (row % 2 == 1 && !selected) return item_odd_;
    return get_style(selected, highlighted);
}

void ControlResultGrid::paint_cell(int column, int row, skinner::Canvas& canvas, const skinner::Point& position,
                                   const skinner::Point& size, bool selected, bool highlighted) {
    if (column != 0) {
        // The base grid paints the name as its column 0, so column 1 is passed on under that
        // number.
        skinner::ControlGridFilter::paint_cell(0, row, canvas, position, size, selected, highlighted);
        return;
    }
    get_item_style(selected, highlighted, column, row).picture.draw(canvas, position, size);
    const Document& document = *Document::instance();
    // The background is drawn by now, so a row beyond the results still shows a plain cell.
    if (row < 0 || row >= static_cast<int>(document.results.size())) return;
    const ContactEntry& entry = document.entries[document.results[row].index];
    auto icon = icons_.find(entry.kind);
    if (icon != icons_.end()) icon->second.draw(canvas, position, size);
}

bool ControlResultGrid::has_selection() {
    const int row = get_selected_row();
    return row >= 0 && row < get_row_count();
}
