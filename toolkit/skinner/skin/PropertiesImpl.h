#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "liba/StringTranslator.h"
#include "skinner/drawing/Color.h"
#include "skinner/drawing/Font.h"
#include "skinner/pictures/Picture.h"
#include "skinner/drawing/Point.h"
#include "skinner/skin/SkinData.h"
#include "skinner/skin/SkinHeader.h"

namespace skinner {

// Offset of a tree node in the skin data; 0 for none.
using SkinNode = std::uint32_t;

// One loaded skin: its description, checked whole, the scale chosen for the
// screen, and lookups by section and property name answered in place. A
// skin that cannot be read, fails its checks or misses an image is invalid
// for its whole life, and every section lookup on it is fatal.
class PropertiesImpl : public liba::StringTranslator {
public:
    // An empty, invalid skin.
    PropertiesImpl();
    // Loads the skin file for a screen of that size; never fails as a call.
    PropertiesImpl(const std::wstring& path, const Point& screen);
    ~PropertiesImpl() override;

    bool valid() const { return valid_; }
    // The header at the start of the data, or null for an invalid skin.
    const SkinHeader* header() const { return valid_ ? &data_.header() : nullptr; }
    const SkinData& data() const { return data_; }
    const std::wstring& path() const { return path_; }
    int scale() const { return scale_; }

    // A control's section, or with an empty form name the style section of
    // the kind named by control; a missing one is fatal, except that an
    // empty kind name gives none.
    SkinNode find_node(const std::wstring& form, const std::wstring& control);
    // The chosen variant of the form; fatal when none fits.
    SkinNode find_form_node(const std::wstring& form);
    // Chooses, or takes from the cache, the variant of the form.
    bool find_form(const std::wstring& form);
    // The same questions without the fatal reports, for checking a skin
    // before it is used.
    bool has_form(const std::wstring& form);
    bool has_control(const std::wstring& form, const std::wstring& control);
    bool has_kind(const std::wstring& kind);

    // False when the node has no record of that name. Points are scaled.
    bool read_int(SkinNode node, const std::wstring& name, int& value) const;
    bool read_point(SkinNode node, const std::wstring& name, Point& value) const;
    bool read_string(SkinNode node, const std::wstring& name, std::wstring& value) const;
    bool read_color(SkinNode node, const std::wstring& name, Color& value) const;
    // The table's picture with the record's geometry (scaled) and stretch.
    bool read_picture(SkinNode node, const std::wstring& name, Picture& value) const;
    bool read_font(SkinNode node, const std::wstring& name, Font& value) const;

    // Whether a checked header fits the kind, this device and the screen.
    static bool match_header(const SkinHeader& header, const std::wstring& kind, const Point& screen, int& scale,
                             Point& base_size);

private:
    SkinNode find_control(const std::wstring& form, const std::wstring& control);
    SkinNode find_kind(const std::wstring& kind);
    SkinNode choose_variant(const std::wstring& form, std::wstring* log) const;
    bool load_tables();

    [[noreturn]] void report_no_skin() const;
    [[noreturn]] void report_no_control(const std::wstring& form, const std::wstring& control) const;
    [[noreturn]] void report_no_kind(const std::wstring& kind) const;
    [[noreturn]] void report_no_form(const std::wstring& form) const;

    Point work_area_;
    Point screen_;
    SkinData data_;
    bool valid_ = false;
    std::vector<Picture> pictures_;
    std::vector<Font> fonts_;
    SkinNode form_node_ = 0;
    std::wstring form_name_;
    SkinNode control_node_ = 0;
    std::wstring control_name_;
    SkinNode kind_node_ = 0;
    std::wstring kind_name_;
    std::wstring path_;
    int scale_ = 1;
};

// The devices string allows this device (the Smartphone test).
bool devices_match(const std::wstring& devices);

}
