/*
 * Loads one skin for a given screen and finds sections and properties in it. The constructor reads
 * and checks the data, picks the scale and then builds the picture and font tables; the skin
 * becomes valid only when all of this has worked. A lookup has two stages: a form, control or kind
 * name becomes a node, with the last hit of each sort remembered, and a property name is then
 * searched among the node's records. A form may have several variants, and the screen, the work
 * area and the device decide which one is used. Section lookups that must succeed end in a report
 * that does not return.
 */
#include "skinner/skin/PropertiesImpl.h"

#include <vector>

#include "liba/Gluck.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/SkinFile.h"

using liba::operator<<;

namespace skinner {

using namespace skin_format;

namespace {

// The sizes come from the record_size table, which is also what the readers step by, so both lines
// for a record show the same number.
void log_record_sizes() {
    static const struct {
        const wchar_t* name;
        RecordType type;
    } records[] = {{L"IntegerNode", integer_records}, {L"PointNode", point_records}, {L"ColorNode", color_records},
                   {L"StringNode", string_records}, {L"PictureNode", picture_records}};
    for (const auto& record : records) {
        int size = static_cast<int>(record_size[record.type]);
        os::log() << L"sizeof(" << record.name << L")=" << size << L"\n";
        os::log() << record.name << L"::Size=" << size << L"\n";
    }
}

}

bool devices_match(const std::wstring& devices) { return devices_match(devices, static_capability_is_smartphone()); }

PropertiesImpl::PropertiesImpl() { log_record_sizes(); }

PropertiesImpl::PropertiesImpl(const std::wstring& path, const Point& screen) : screen_(screen), path_(path) {
    log_record_sizes();
    Point origin;
    get_work_area(origin, work_area_, false);
    data_ = load_skin_data(path);
    if (!data_.valid()) {
        os::log() << L"Error: skin [" << path << L"] is invalid: " << data_.fault() << L"\n";
        return;
    }
    // The scale has to be known before load_tables, which builds every picture and font with it.
    scale_ = choose_scale(data_.header(), screen);
    valid_ = load_tables();
}

PropertiesImpl::~PropertiesImpl() = default;

// One image that does not load makes the whole skin unusable.
bool PropertiesImpl::load_tables() {
    for (const std::wstring& name : data_.picture_names()) {
        // Picture records refer to this table by position, so the entries must stay in the order
        // of the names in the file.
        pictures_.emplace_back(path_, name, false, scale_);
        if (!pictures_.back().rep() || !pictures_.back().rep()->is_loaded()) {
            os::log() << L"PropertiesImpl::PropertiesImpl picture failed to load {" << name << L"}" << L"\n";
            // valid_ is still false at this point, and the pictures loaded so far are dropped.
            pictures_.clear();
            return false;
        }
    }
    // Font records also hold a position in their table, so no description may be skipped or moved.
    for (const std::wstring& description : data_.font_descriptions()) {
        FontDesc desc(scale_);
        desc.parse(description.data(), description.data() + description.size());
        fonts_.emplace_back(desc);
    }
    return true;
}

bool PropertiesImpl::match_header(const SkinHeader& header, const std::wstring& kind, const Point& screen, int& scale,
                                  Point& base_size) {
    return skinner::match_header(header, kind, screen, static_capability_is_smartphone(), scale, base_size);
}

// The widest variant that fits its area wins, then the tallest; of equal
// sizes the one met last in pre-order. The log is written only for the
// no-form report: node names may be long and many.
SkinNode PropertiesImpl::choose_variant(const std::wstring& form, std::wstring* log) const {
    SkinNode chosen = 0;
    Point best;
    std::vector<SkinNode> pending;
    // The walk keeps its own stack. The right child is pushed before the left one so that the left
    // is taken first, which gives the pre-order that decides between equal sizes.
    if (SkinNode root = data_.forms_root()) pending.push_back(root);
    while (!pending.empty()) {
        SkinNode node = pending.back();
        pending.pop_back();
        if (SkinNode right = data_.right(node)) pending.push_back(right);
        if (SkinNode left = data_.left(node)) pending.push_back(left);

        // A prefix is enough: "Main" matches "Main" as well as "MainWide", which is how several
        // variants answer to one form name. Both children are already on the stack, so a mismatch
        // skips this node alone.
        if (!data_.node_name_starts_with(node, form)) {
            if (log) *log << L"-" << data_.node_name(node) << L"\n";
            continue;
        }
        Point size;
        std::wstring devices;
        int fullscreen = 0;
        // read_point scales the size, so it is compared in screen pixels: 120 by 160 at scale 2
        // needs an area of 240 by 320.
        read_point(node, L"Size", size);
        read_string(node, L"Devices", devices);
        read_int(node, L"Fullscreen", fullscreen);
        if (log) {
            *log << L"+" << data_.node_name(node) << L" Size=" << size.x << L" " << size.y << L" Devices=" << devices;
        }
        // A fullscreen variant may cover the whole screen; others must fit into the work area.
        const Point& area = fullscreen ? screen_ : work_area_;
        if (devices_match(devices)) {
            if (log) *log << L" good_for_device";
            bool fits = size.x <= area.x && size.y <= area.y;
            // In an area of 240 by 300, a variant of 320 by 200 is too wide, and 240 by 180 beats
            // 200 by 300 because width is compared first.
            if (fits && (size.x > best.x || (size.x == best.x && size.y >= best.y))) {
                chosen = node;
                best = size;
            }
        }
        if (log) *log << L"\n";
    }
    return chosen;
}

bool PropertiesImpl::find_form(const std::wstring& form) {
    if (form_node_ && form == form_name_) return true;
    // The remembered control belongs to the old form, so it is forgotten together with it;
    // otherwise a control of the same name would be answered from the wrong form.
    form_node_ = 0;
    form_name_.clear();
    control_node_ = 0;
    control_name_.clear();
    // An empty name is a prefix of every node name and would match any form, so it is refused.
    if (form.empty() || !valid_) return false;
    form_node_ = choose_variant(form, nullptr);
    if (form_node_) form_name_ = form;
    return form_node_ != 0;
}

SkinNode PropertiesImpl::find_control(const std::wstring& form, const std::wstring& control) {
    if (!find_form(form)) return 0;
    // This is right only because find_form has just cleared the control if the form changed.
    if (control_node_ && control == control_name_) return control_node_;
    control_node_ = data_.find_tree_node(data_.controls_root(form_node_), control);
    control_name_ = control_node_ ? control : std::wstring();
    return control_node_;
}

SkinNode PropertiesImpl::find_kind(const std::wstring& kind) {
    if (kind == kind_name_) return kind_node_;
    // A miss leaves the remembered name and node as they were, so the two still belong together.
    if (SkinNode node = data_.find_tree_node(data_.kinds_root(), kind)) {
        kind_node_ = node;
        kind_name_ = kind;
        return node;
    }
    return 0;
}

// The reports do not return, so a caller gets 0 only for an empty kind name. The read functions
// take node 0 as having no records, which leads to the caller's default.
SkinNode PropertiesImpl::find_node(const std::wstring& form, const std::wstring& control) {
    if (!valid_) report_no_skin();
    if (!form.empty()) {
        SkinNode node = find_control(form, control);
        if (!node) report_no_control(form, control);
        return node;
    }
    SkinNode node = find_kind(control);
    if (!node && !control.empty()) report_no_kind(control);
    return node;
}

SkinNode PropertiesImpl::find_form_node(const std::wstring& form) {
    if (!valid_) report_no_skin();
    if (!find_form(form)) report_no_form(form);
    return form_node_;
}

// These fill the same caches as the fatal lookups, so asking has_control and then find_node for
// the same control searches once.
bool PropertiesImpl::has_form(const std::wstring& form) { return valid_ && find_form(form); }
bool PropertiesImpl::has_control(const std::wstring& form, const std::wstring& control) {
    return valid_ && find_control(form, control) != 0;
}
bool PropertiesImpl::has_kind(const std::wstring& kind) { return valid_ && find_kind(kind) != 0; }

// Like the other reads here, leaves value untouched when it returns false; the getters in
// Properties rely on that.
bool PropertiesImpl::read_int(SkinNode node, const std::wstring& name, int& value) const {
    std::int32_t stored = 0;
    if (!data_.read_int(node, name, stored)) return false;
    value = stored;
    return true;
}

bool PropertiesImpl::read_point(SkinNode node, const std::wstring& name, Point& value) const {
    Point stored;
    if (!data_.read_point(node, name, stored)) return false;
    value = scaled(stored, scale_);
    return true;
}

bool PropertiesImpl::read_string(SkinNode node, const std::wstring& name, std::wstring& value) const {
    return data_.read_string(node, name, value);
}

bool PropertiesImpl::read_color(SkinNode node, const std::wstring& name, Color& value) const {
    return data_.read_color(node, name, value);
}

bool PropertiesImpl::read_picture(SkinNode node, const std::wstring& name, Picture& value) const {
    PictureRecord stored;
    if (!data_.read_picture(node, name, stored) || stored.index >= pictures_.size()) return false;
    // Many records may use one table picture with different geometry. The assignment comes first,
    // as it would overwrite geometry and stretch set before it. The points get the same scale the
    // images were loaded with.
    value = pictures_[stored.index];
    value.set_geometry(scaled(stored.source_origin, scale_), scaled(stored.inner_begin, scale_),
                       scaled(stored.inner_end, scale_), scaled(stored.source_end, scale_));
    value.set_stretch(stored.stretch);
    return true;
}

bool PropertiesImpl::read_font(SkinNode node, const std::wstring& name, Font& value) const {
    std::uint32_t index = 0;
    if (!data_.read_font(node, name, index) || index >= fonts_.size()) return false;
    value = fonts_[index];
    return true;
}

void PropertiesImpl::report_no_skin() const {
    liba::gluck(L"report_no_skin", L"Skin file {" + path_ + L"} was invalid, but no check_version performed");
}

void PropertiesImpl::report_no_control(const std::wstring& form, const std::wstring& control) const {
    liba::gluck(L"report_no_control", L"Skin file {" + path_ + L"} form {" + form + L"} has no control {" + control + L"}");
}

void PropertiesImpl::report_no_kind(const std::wstring& kind) const {
    liba::gluck(L"report_no_form", L"Skin file {" + path_ + L"} has no kind {" + kind + L"}");
}

void PropertiesImpl::report_no_form(const std::wstring& form) const {
    std::wstring message = L"Skin file {" + path_ + L"} has no form {" + form + L"} for workarea_size=";
    message << work_area_.x << L" " << work_area_.y << L". list of all forms:\n";
    // Runs the choice again just to record its reasons: "-" marks a name that does not match, "+"
    // one that does. A "+" line without good_for_device was refused for its device; one with it
    // did not fit its area.
    if (!form.empty()) choose_variant(form, &message);
    liba::gluck(L"report_no_form", message);
}

}
