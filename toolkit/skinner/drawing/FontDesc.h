#pragma once

#include <string>

namespace skinner {

// What a skin font is: the cache key of its native font.
class FontDesc {
public:
    // 12 points, regular, "Tahoma".
    explicit FontDesc(int scale);

    // "size bold italic underline face": four integers (the flags true when
    // not 0), then the rest after white space as the face, inner blanks
    // kept. Stops at the first number that cannot be read, with false; the
    // fields after it keep their values.
    bool parse(const wchar_t* first, const wchar_t* last);

    void set_size(int size) { size_ = size; }
    void set_bold(bool bold) { bold_ = bold; }
    void set_italic(bool italic) { italic_ = italic; }

    int size() const { return size_; }
    int scale() const { return scale_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool underline() const { return underline_; }
    const std::wstring& face() const { return face_; }

    // By scale, size, bold, italic, underline, then face by UTF-16 units.
    friend bool operator<(const FontDesc& a, const FontDesc& b);

private:
    int size_ = 12;
    int scale_;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    std::wstring face_ = L"Tahoma";
};

}
