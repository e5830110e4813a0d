// telvaro-skin-preview: paints one form of a skin as its controls will show
// it, from the skin's pictures, fonts, colours and texts with sample data,
// over the phone's top bar and soft keys, into a 24-bit bitmap file. It is
// for looking at a skin on every device and screen it claims:
//
//   telvaro-skin-preview SKIN SOURCE FORM SCENE DEVICE WIDTH HEIGHT OUTPUT [LANGUAGE]
//
// SOURCE is the skin's text source, which names the controls; every value
// is read from SKIN through the loader. DEVICE is SP or PPC. SCENE, for the
// form "Main", names the search panel shown ("None", "Boxes", "Smartphone",
// "T") or "Actions" for the actions over the list; other forms take "-".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SkinBuild.h"
#include "SkinSource.h"
#include "device/Folder.h"
#include "device/Profile.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/drawing/Font.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

using skinner::Color;
using skinner::Font;
using skinner::Picture;
using skinner::Point;

namespace {

// Integer division drops the odd pixel, so a gap of 75 gives an offset of 37.
Point half(const Point& p) { return Point(p.x / 2, p.y / 2); }

// The position is in canvas coordinates, not relative to the parent, so a rectangle can be handed
// on as the parent of nested controls.
struct Rect {
    Point position;
    Point size;
};

// One row of the contact list. The kind is the name of a picture property of the list control.
// Each range holds a first character and the one past its last, so {5, 7} in "Anna Johnson" marks
// "Jo". Ranges must ascend without overlap, because the row is drawn from left to right in one
// pass.
struct Sample {
    std::wstring kind;
    std::wstring name;
    std::vector<std::pair<int, int>> ranges;
};

// A list after the keys J and O (5 and 6): matches at word starts.
const Sample contacts[] = {
    {L"Missed", L"John Smith", {{0, 2}}},
    {L"Incoming", L"+49 30 5550123", {}},
    {L"Outgoing", L"Jonas Weber", {{0, 2}}},
    {L"Outlook", L"Anna Johnson", {{5, 7}}},
    {L"SIM", L"Jordan Miles", {{0, 2}}},
    {L"Outlook", L"Joanna Kowalska-Lindqvist", {{0, 2}}},
    {L"Outlook", L"Kim (Jo) Park", {{5, 7}}},
    {L"SIM", L"Mobilbox", {}},
    {L"Outlook", L"Jolene Hart", {{0, 2}}},
    {L"Outlook", L"Joe Ortega", {{0, 2}}},
    {L"Outlook", L"Jovan Petrovic", {{0, 2}}},
    {L"Outlook", L"Joy Adams", {{0, 2}}},
};

// One row of the actions list. The icon is the name of a picture property looked up on the list
// control.
struct Action {
    const wchar_t* icon;
    std::wstring text;
};

// Paints one form per object. form() lays the bars and background, then children() and control()
// call each other down through nested panel forms, and soft_keys() comes last. The soft key texts
// and the hidden tool bar flag gather during that walk and are not cleared, so a second form needs
// a new Preview.
class Preview {
public:
    // Skin, source and canvas are held by reference and must outlive the object. The dc must be
    // the one the canvas draws on, because wrapped text goes to it directly.
    Preview(skinner::Properties& skin, const skinwriter::SkinSource& source, const std::wstring& scene, bool smartphone,
            HDC dc, skinner::Canvas& canvas)
        : skin_(skin), source_(source), scene_(scene), smartphone_(smartphone), dc_(dc), canvas_(canvas) {}

    void form(const std::wstring& name, const Point& screen) {
        Point origin, area;
        skinner::get_work_area(origin, area, false);
        Point design = skin_.get_form_point(name, L"Size", Point());
        // The Smartphone size falls back to the plain Size when the form has no SizeNoButtons.
        if (smartphone_) design = skin_.get_form_point(name, L"SizeNoButtons", design);
        const int mode = skin_.get_form_int(name, L"StartPosition", 0);
        Rect rect{origin, design};
        // Mode 3 can enlarge the form beyond its design, and the anchors of its controls then
        // spread over the difference.
        if (mode == 3) rect.size = skinner::max(design, area);
        // Modes 1 and 2 centre the form in the work area: a 200 x 100 form in an area of 240 x 268
        // moves by 20 and 84.
        if (mode == 1 || mode == 2) rect.position = origin + half(area - design);
        // The bars come first because they fill the whole screen and would cover the form.
        bars(screen, origin);
        Picture background = skin_.get_form_picture(name, L"Background", Picture());
        background.draw(canvas_, rect.position, rect.size);
        children(name, rect, design);
        // This has to follow children(), which collects the texts shown here.
        soft_keys(screen, origin, area, name);
    }

private:
    // The controls a form's variants name, in the order of the source, that
    // the chosen variant has.
    std::vector<std::wstring> controls_of(const std::wstring& form) {
        std::vector<std::wstring> names;
        for (const skinwriter::Section& variant : source_.forms) {
            // A prefix comparison takes in the variants whose names go on after the form name.
            // Since that can list controls of variants not in use, has_control() then keeps those
            // the loaded skin has, and the find() drops repeats.
            if (variant.name.compare(0, form.size(), form) != 0) continue;
            for (const skinwriter::Section& control : variant.controls)
                if (std::find(names.begin(), names.end(), control.name) == names.end() &&
                    skin_.skin().has_control(form, control.name))
                    names.push_back(control.name);
        }
        // Lower ZOrder is painted first and so lies underneath. The sort must be stable to keep
        // the order of the source among equal values.
        std::stable_sort(names.begin(), names.end(), [&](const std::wstring& a, const std::wstring& b) {
            return skin_.get_int(form, a, L"ZOrder", 0) < skin_.get_int(form, b, L"ZOrder", 0);
        });
        return names;
    }

    // Places one axis of a control: o and n are the parent's actual start and length, d its design
    // length, p and s the control's designed position and size. The examples below use o = 0, n =
    // 320, d = 240, p = 10 and s = 100. An unknown or missing anchor keeps p and s, as do RATIO
    // and CENTER when d is 0.
    static int anchor(const std::wstring& name, int o, int n, int d, int p, int s, int& size) {
        size = s;
        if (name == L"BOTH_SIDE") {
            // Both margins stay fixed and the size takes up the growth: 100 + 320 - 240 = 180,
            // still at 10.
            size = s + n - d;
            return o + p;
        }
        // The distance to the far edge stays fixed: 320 - 240 + 10 = 90.
        if (name == L"MAX_SIDE") return o + n - d + p;
        if (name == L"RATIO" && d) {
            // The size is the difference of two rounded edges, 146 - 13 = 133, rather than a
            // scaled s. A neighbour designed to start at p + s thus begins exactly where this
            // control ends, with no gap from rounding.
            size = (n * (s + p)) / d - (n * p) / d;
            return o + (n * p) / d;
        }
        // The midpoint scales while the size stays: 320 * 60 / 240 = 80, less 50, gives 30.
        if (name == L"CENTER" && d) return (n * (p + s / 2)) / d + o - s / 2;
        return o + p;
    }

    // The two axes are anchored independently. The design size must be that of the form the
    // control belongs to, because the anchors work on how far the parent differs from it.
    Rect layout(const std::wstring& form, const std::wstring& id, const Rect& parent, const Point& design) {
        const Point p = skin_.get_point(form, id, L"Position", Point());
        const Point s = skin_.get_point(form, id, L"Size", Point());
        Rect r;
        r.position.x = anchor(skin_.get_string(form, id, L"AnchorX", L""), parent.position.x, parent.size.x, design.x,
                              p.x, s.x, r.size.x);
        r.position.y = anchor(skin_.get_string(form, id, L"AnchorY", L""), parent.position.y, parent.size.y, design.y,
                              p.y, s.y, r.size.y);
        return r;
    }

    // Lays out and paints the controls of a form inside its actual rectangle. The scene rules
    // apply to "Main" alone, so the nested panel forms that reach this through control() are
    // painted without them.
    void children(const std::wstring& form, const Rect& rect, const Point& design) {
        const bool main = form == L"Main";
        Rect panel_rect{};
        if (main) {
            const std::wstring shown = scene_ == L"Actions" ? L"FilterSmartphone" : L"Filter" + scene_;
            // The search panel is measured before the loop because the height of Result depends on
            // it, whichever of the two is painted first.
            panel_rect = layout(form, shown, rect, design);
        }
        for (const std::wstring& id : controls_of(form)) {
            Rect r = layout(form, id, rect, design);
            if (main) {
                // Of the controls whose names begin with "Filter", one is shown: the scene's own,
                // or FilterSmartphone under the actions.
                if (id.compare(0, 6, L"Filter") == 0 &&
                    id != (scene_ == L"Actions" ? std::wstring(L"FilterSmartphone") : L"Filter" + scene_))
                    continue;
                if (id == L"Actions" && scene_ != L"Actions") continue;
                // Result ignores its own anchors and takes the form's full width, down to the
                // height the search panel leaves: 268 less a panel of 88 gives 180.
                if (id == L"Result") r = Rect{rect.position, Point(rect.size.x, rect.size.y - panel_rect.size.y)};
                // This must be set before control() below, which reads it while painting Result.
                if (id == L"Result" && scene_ == L"Boxes") tools_hidden_ = true;
            }
            control(form, id, r);
        }
    }

    // Paints one control by the first rule that fits: soft key, nested panel form, named list or
    // logo, plain picture, and last a control with states and text.
    void control(const std::wstring& form, const std::wstring& id, const Rect& r) {
        // Anchors can shrink a control to nothing. It then gives no soft key text either, since
        // this test comes first.
        if (r.size.x <= 0 || r.size.y <= 0) return;
        const std::wstring action = skin_.get_string(form, id, L"Action", L"");
        // On a Smartphone these are soft keys or the title, not drawn.
        if (smartphone_ && (action == L"BUTTON_OK" || action == L"BUTTON_YES" || action == L"BUTTON_CANCEL" ||
                            action == L"CAPTION")) {
            soft_key_texts_.push_back({action, text_of(form, id)});
            return;
        }
        // On a Pocket PC with soft keys they are soft keys and drawn as well.
        if (!smartphone_ && (action == L"BUTTON_YES" || action == L"BUTTON_OK" || action == L"BUTTON_CANCEL"))
            soft_key_texts_.push_back({action, text_of(form, id)});
        // BUTTON_OK ends here with its text already kept for the soft key, while BUTTON_YES and
        // BUTTON_CANCEL go on to be painted.
        if (!smartphone_ && action == L"BUTTON_OK") return;
        // A control with a FormTemplate is a frame for another form, whose controls are painted
        // inside it.
        const std::wstring panel_form = skin_.get_string(form, id, L"FormTemplate", L"");
        if (!panel_form.empty()) {
            if (id == L"Tools" && tools_hidden_) return;
            // The control's own background goes under that of the panel form.
            skin_.get_picture(form, id, L"Background", Picture()).draw(canvas_, r.position, r.size);
            skin_.get_form_picture(panel_form, L"Background", Picture()).draw(canvas_, r.position, r.size);
            // Without the tool bar the list takes the whole panel.
            if (id == L"Result" && tools_hidden_) {
                for (const std::wstring& child : controls_of(panel_form))
                    if (child != L"Tools") control(panel_form, child, r);
                return;
            }
            // The panel form's own Size is the design size here, so its controls adapt to the
            // rectangle this control was given.
            children(panel_form, r, skin_.get_form_point(panel_form, L"Size", Point()));
            return;
        }
        if (id == L"Contacts") return result_grid(form, id, r);
        if (id == L"listActions") return actions_grid(form, id, r);
        if (id == L"frmLOGO") return fitted(logo_, r);
        Picture picture = skin_.get_picture(form, id, L"Picture", Picture());
        // A picture of its own ends the matter: no text or state is looked up for such a control.
        if (picture.rep()) return fitted(picture, r);
        look_control(form, id, r);
    }

    // Sample data wins over the skin: the Text property is read only for names that have neither a
    // sample nor a caption or message set by main().
    std::wstring text_of(const std::wstring& form, const std::wstring& id) {
        static const std::map<std::wstring, std::wstring> samples = {
            {L"frmStatus", L"56"},          {L"frmStatusSelected", L"56"}, {L"frmTitle", L"Anna Johnson"},
            {L"frmDateTime", L"12/18/2026 10:41"}, {L"Letter0", L"J"},    {L"Letter1", L"O"},
            {L"frmNameLeft", L"12/14"},     {L"frmPhoneLeft", L"14/20"},   {L"editName", L"Anna Johnson"},
            {L"editPhone", L"+4930555012"}, {L"frmProduct", L"Telvaro v 3.0"},
        };
        auto found = samples.find(id);
        if (found != samples.end()) return found->second;
        if (id == L"btnCaption") return caption_;
        if (id == L"frmText") return message_;
        return skin_.get_string(form, id, L"Text", L"");
    }

    // Paints a control from the picture, font and colour of its current state, then its text, and
    // for keypad keys the letters of both layouts on top.
    void look_control(const std::wstring& form, const std::wstring& id, const Rect& r) {
        const bool key = id.compare(0, 3, L"chk") == 0;
        // A held key shows checked; the joystick's mode key is checked in
        // keypad mode.
        const bool checked = key && ((id == L"chk5" && scene_ != L"Actions") || id == L"chkEnter");
        const std::wstring state = checked ? L"CheckedNormal" : L"Normal";
        // Picture, font and colour each fall back to Normal on their own, so a skin may define
        // just one of them for CheckedNormal.
        const Picture picture = skin_.get_picture(form, id, state, skin_.get_picture(form, id, L"Normal", Picture()));
        const Font font = skin_.get_font(form, id, state, skin_.get_font(form, id, L"Normal", Font()));
        const Color color = skin_.get_color(form, id, state, skin_.get_color(form, id, L"Normal", Color()));
        // The two status controls exclude each other, and status_selected_ picks the one to paint.
        if (id == L"frmStatus" && status_selected_) return;
        if (id == L"frmStatusSelected" && !status_selected_) return;
        picture.draw(canvas_, r.position, r.size);
        std::wstring text = text_of(form, id);
        // Only the mode key swaps its text when checked; a held chk5 keeps its normal text.
        if (checked && id == L"chkEnter") text = skin_.get_string(form, id, L"CheckedText", L"");
        const Point border_min = skin_.get_point(form, id, L"BorderMin", Point());
        // A skin that gives only BorderMin gets the same border on the far sides. With 2 and 2, a
        // 100 x 20 control leaves a text box of 96 x 16.
        const Point border_max = skin_.get_point(form, id, L"BorderMax", border_min);
        const Point box = r.position + border_min;
        const Point box_size = r.size - border_min - border_max;
        // Edit boxes show their text from the left.
        const int h = id.compare(0, 4, L"edit") == 0
                          ? 0
                          : alignment(skin_.get_string(form, id, L"HAlignment", L""), {L"LEFT", L"CENTER", L"RIGHT"});
        const int v = alignment(skin_.get_string(form, id, L"VAlignment", L""), {L"TOP", L"VCENTER", L"BOTTOM"});
        // Wrap takes precedence over Ellipsis, and wrapped text starts at the top whatever
        // VAlignment says.
        if (skin_.get_int(form, id, L"Wrap", 0)) {
            wrapped(font, color, text, box, box_size, h);
        } else if (skin_.get_int(form, id, L"Ellipsis", 0)) {
            font.draw_ellipsis(canvas_, color, text, box, box_size, h, v);
        } else {
            font.draw(canvas_, color, text, box, box_size, h, v);
        }
        if (!key || id == L"chkEnter") return;
        // The letters of the two layouts inside the picture's borders.
        static const std::map<std::wstring, std::pair<std::wstring, std::wstring>> letters = {
            {L"chk2", {L"ABC", L"\u0410\u0411\u0412\u0413"}}, {L"chk3", {L"DEF", L"\u0414\u0415\u0416\u0417"}},
            {L"chk4", {L"GHI", L"\u0418\u0419\u041a\u041b"}}, {L"chk5", {L"JKL", L"\u041c\u041d\u041e\u041f"}},
            {L"chk6", {L"MNO", L"\u0420\u0421\u0422\u0423"}}, {L"chk7", {L"PQRS", L"\u0424\u0425\u0426\u0427"}},
            {L"chk8", {L"TUV", L"\u0428\u0429\u042a\u042b"}}, {L"chk9", {L"WXYZ", L"\u042c\u042d\u042e\u042f"}},
            {L"chk0", {L"+", L""}},
        };
        auto found = letters.find(id);
        if (found == letters.end()) return;
        // The picture's nine-grid borders, begin at the top left and end at the bottom right, set
        // the margins of the letters. BorderMin and BorderMax apply to the main text alone.
        const Point begin = picture.inner_begin() - picture.source_origin();
        const Point end = picture.source_end() - picture.inner_end();
        const Point inner = r.position + begin;
        const Point inner_size = r.size - begin - end;
        // The letters go to the left edge, or to the right edge with ReverseText.
        const int side = skin_.get_int(form, id, L"ReverseText", 0) ? 2 : 0;
        // The first layout's letters stand at the top and the second's at the bottom, in the same
        // column.
        font.draw(canvas_, color, found->second.first, inner, inner_size, side, 0);
        font.draw(canvas_, color, found->second.second, inner, inner_size, side, 2);
    }

    // Turns an alignment name into its place in the list: 0 for near, 1 for centre, 2 for far. An
    // unknown or missing name gives 1, so both axes centre by default.
    static int alignment(const std::wstring& name, std::initializer_list<const wchar_t*> names) {
        int index = 0;
        for (const wchar_t* candidate : names) {
            if (name == candidate) return index;
            ++index;
        }
        return 1;
    }

    // Draws through GDI rather than the canvas, because DrawTextW breaks the lines at words
    // itself.
    void wrapped(const Font& font, const Color& color, const std::wstring& text, const Point& at, const Point& size,
                 int h) {
        if (!font.rep()) return;
        HGDIOBJ old = SelectObject(dc_, font.rep()->handle());
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(color.red, color.green, color.blue));
        RECT area{at.x, at.y, at.x + size.x, at.y + size.y};
        // DT_NOPREFIX keeps an ampersand in the text as a character instead of an underline mark.
        UINT format = DT_WORDBREAK | DT_NOPREFIX | (h == 1 ? DT_CENTER : h == 2 ? DT_RIGHT : DT_LEFT);
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &area, format);
        // The earlier font goes back so that the dc does not keep a handle that belongs to the
        // Font object.
        SelectObject(dc_, old);
    }

    // Centres a picture in the rectangle, shrinking it when it is too large but never enlarging
    // it. The smaller factor serves both axes and so keeps the proportions: 200 x 50 in 100 x 100
    // is drawn as 100 x 25, 37 pixels down.
    void fitted(const Picture& picture, const Rect& r) {
        const Point own = picture.get_size();
        if (!own.x || !own.y) return;
        double sx = own.x > r.size.x ? double(r.size.x) / own.x : 1.0;
        double sy = own.y > r.size.y ? double(r.size.y) / own.y : 1.0;
        double s = std::min(sx, sy);
        Point drawn(int(own.x * s), int(own.y * s));
        picture.draw(canvas_, r.position + half(r.size - drawn), drawn);
    }

    // The picture, font and colour that a skin stores under one state name.
    struct Looks {
        Picture picture;
        Font font;
        Color color;
    };
    // Each of the three is looked up alone and taken from the fallback when the control lacks it.
    // Without a fallback, the default objects stand in.
    Looks look(const std::wstring& form, const std::wstring& id, const std::wstring& name, const Looks* fallback) {
        Looks l;
        l.picture = skin_.get_picture(form, id, name, fallback ? fallback->picture : Picture());
        l.font = skin_.get_font(form, id, name, fallback ? fallback->font : Font());
        l.color = skin_.get_color(form, id, name, fallback ? fallback->color : Color());
        return l;
    }

    // The scroll bar beside a list of rows rows, page of them shown.
    void scroll_bar(const std::wstring& form, const std::wstring& id, const Rect& r, int rows, int page) {
        // The bar's measures and parts belong to a separate kind, which the control names in
        // KindScroll.
        const std::wstring style = skin_.get_string(form, id, L"KindScroll", L"");
        const int width = skin_.get_metric(form, id, L"ScrollWidth", 0);
        const int min_button = skin_.get_metric(L"", style, L"MinButtonSize", 0);
        const int max_button = skin_.get_metric(L"", style, L"MaxButtonSize", 0);
        // A part takes two lookups: the style's property names another kind, and that kind's
        // Normal picture is the part.
        auto part = [&](const wchar_t* kind) {
            return skin_.get_picture(L"", skin_.get_string(L"", style, kind, L""), L"Normal", Picture());
        };
        const Picture thumb = part(L"KindTrack");
        const int x = r.position.x + r.size.x - width, y = r.position.y, h = r.size.y;
        // Both callers draw a bar only when there are more rows than fit, so rows is above 0 and
        // the share stays below 1.
        const double fg = double(page) / rows;
        // The length shared between thumb and free space, after both buttons and the thumb's own
        // borders. With a height of 200, buttons of 20 and borders of 10 it is 150.
        const int travel = std::max(0, h - max_button - thumb.get_border_size().y - min_button);
        const int t0 = y + min_button, t1 = y + h - max_button;
        // The lists are always shown from their first row, so the thumb starts right below the
        // upper button.
        const int thumb_top = int(travel * 0.0 + t0);
        // The free space below the thumb. With 6 of 12 rows shown, 75 of the 150 are free and the
        // thumb is 180 - 75 - 20 = 85 high.
        const int after = int((1.0 - fg) * travel);
        part(L"KindMin").draw(canvas_, Point(x, y), Point(width, min_button));
        part(L"KindMax").draw(canvas_, Point(x, y + h - max_button), Point(width, max_button));
        part(L"KindSpace").draw(canvas_, Point(x, t1 - after), Point(width, after));
        thumb.draw(canvas_, Point(x, thumb_top), Point(width, t1 - after - thumb_top));
    }

    // Paints the contact list. Each name is drawn in pieces so that the matched letters get the
    // filtered look.
    void result_grid(const std::wstring& form, const std::wstring& id, const Rect& r) {
        Looks normal = look(form, id, L"ItemNormal", nullptr);
        skinner::FontDesc desc = normal.font.desc();
        // The list's font size is set to 10 here, and the row height below is worked out from the
        // same number; the two must change together.
        desc.set_size(10);
        normal.font = Font(desc);
        Looks selection = look(form, id, L"ItemSelection", &normal);
        // look() may have found a font of the state's own. The one resized font replaces it here
        // and in the looks that follow, so that the pieces of a row fit together.
        selection.font = normal.font;
        Looks odd = look(form, id, L"ItemOdd", &normal);
        odd.font = normal.font;
        Looks filtered = look(form, id, L"ItemFiltered", &normal);
        filtered.font = normal.font;
        // The fallback is the filtered look, not the normal one, so a match stays marked in the
        // selected row even when the skin has no look for that case.
        Looks selection_filtered = look(form, id, L"ItemSelectionFiltered", &filtered);
        selection_filtered.font = normal.font;
        // Ten for the font and four of spacing, times the skin's scale: 28 pixels at scale 2.
        const int height = (10 + 4) * skin_.skin().scale();
        const int count = int(std::size(contacts));
        // Counts whole rows only. At a height of 150 and rows of 14, page is 10, so the 12 samples
        // need a bar.
        const int page = r.size.y / height;
        const bool bar = count > page;
        const int width = r.size.x - (bar ? skin_.get_metric(form, id, L"ScrollWidth", 0) : 0);
        skinner::ClipGuard clip(canvas_, r.position, Point(width, r.size.y));
        // The last row may start inside the list and reach past its end; the clip cuts it off.
        for (int row = 0; row < count && row * height < r.size.y; ++row) {
            const bool selected = row == selected_row_;
            // Selection comes before the odd-row look, which applies to the second row and each
            // other one after it.
            const Looks& style = selected ? selection : row % 2 ? odd : normal;
            const Point at(r.position.x, r.position.y + row * height);
            // A square as wide as the row is high holds the icon, with the row's own picture
            // beneath it.
            style.picture.draw(canvas_, at, Point(height, height));
            skin_.get_picture(form, id, contacts[row].kind, Picture()).draw(canvas_, at, Point(height, height));
            const Point cell(at.x + height, at.y), cell_size(width - height, height);
            style.picture.draw(canvas_, cell, cell_size);
            std::wstring text = contacts[row].name;
            // The name is cut before it is split, so the sample ranges may reach past the end of
            // the text.
            if (style.font.measure(text).x > cell_size.x) text = style.font.cut_to_width(text, cell_size.x);
            const Looks& match = selected ? selection_filtered : filtered;
            int x = 0, next = 0;
            // Draws the characters from one index up to another and moves x on by their measured
            // width, so the calls must come in text order.
            auto segment = [&](int from, int to, const Looks& l, bool box) {
                // The limits are clamped because of the cut above: with 6 characters left, range
                // {5, 7} draws just one.
                from = std::min<int>(from, int(text.size()));
                to = std::min<int>(to, int(text.size()));
                const std::wstring part = text.substr(from, to - from);
                const int w = l.font.measure(part).x;
                // The box reaches one pixel past the letters on each side and stays one pixel
                // inside the row above and below. A piece without width gets none.
                if (box && w) l.picture.draw(canvas_, Point(cell.x + x - 1, cell.y + 1), Point(w + 2, height - 2));
                l.font.draw(canvas_, l.color, part, Point(cell.x + x, cell.y), Point(w, height), 0, 1);
                x += w;
            };
            for (auto [a, b] : contacts[row].ranges) {
                segment(next, a, style, false);
                segment(a, b, match, true);
                next = b;
            }
            // The rest after the last match, or the whole name when there are no ranges.
            segment(next, int(text.size()), style, false);
        }
        // The clip excludes the strip of the scroll bar, so it is lifted before the bar is drawn.
        canvas_.pop_clip();
        if (bar) scroll_bar(form, id, r, count, page);
        // The guard clip is still in scope, so a clip is pushed in place of the one popped above.
        canvas_.push_clip(r.position, r.size);
    }

    // Paints the actions list with its first row selected. Unlike the contact list, it takes font
    // and row height from the skin and shortens long texts with an ellipsis.
    void actions_grid(const std::wstring& form, const std::wstring& id, const Rect& r) {
        const Action actions[] = {
            {L"MobilePhone", L"+49 171 5550123"}, {L"HomePhone", L"+49 30 5550188"},
            {L"SMS", L"+49 171 5550123"},         {L"Mail", L"anna.johnson@example.com"},
            {L"Web", L"http://www.example.com/anna"}, {L"Edit", skin_.translate(L"ManageContact")},
            {L"Delete", skin_.translate(L"DeleteContact")},
        };
        Looks normal = look(form, id, L"ItemNormal", nullptr);
        Looks selection = look(form, id, L"ItemSelection", &normal);
        const int height = skin_.get_metric(form, id, L"ItemHeight", 40);
        const int count = int(std::size(actions));
        const int page = r.size.y / height;
        const bool bar = count > page;
        const int width = r.size.x - (bar ? skin_.get_metric(form, id, L"ScrollWidth", 0) : 0);
        skinner::ClipGuard clip(canvas_, r.position, Point(width, r.size.y));
        // One and a half times the row height: 60 pixels for a row of 40.
        const int icon_width = height * 3 / 2;
        for (int row = 0; row < count && row * height < r.size.y; ++row) {
            const Point at(r.position.x, r.position.y + row * height);
            // The icon cell keeps the normal picture in the selected row too; the selection covers
            // the text cell alone.
            normal.picture.draw(canvas_, at, Point(icon_width, height));
            skin_.get_picture(form, id, actions[row].icon, Picture()).draw(canvas_, at, Point(icon_width, height));
            const Looks& style = row == 0 ? selection : normal;
            const Point cell(at.x + icon_width, at.y), cell_size(width - icon_width, height);
            style.picture.draw(canvas_, cell, cell_size);
            style.font.draw_ellipsis(canvas_, style.color, actions[row].text, cell, cell_size, 0, 1);
        }
        canvas_.pop_clip();
        if (bar) scroll_bar(form, id, r, count, page);
        canvas_.push_clip(r.position, r.size);
    }

    // Fills the whole screen with grey, then draws the top bar over it down to where the work area
    // begins. The program name stands at the left and the time at the right, each 4 pixels from
    // its edge.
    void bars(const Point& screen, const Point& origin) {
        canvas_.fill_rect(Point(), screen, Color{96, 96, 96, 0});
        canvas_.fill_rect(Point(), Point(screen.x, origin.y), Color{16, 16, 16, 0});
        Font system(desc_of(L"9 1 0 0 Tahoma"));
        system.draw(canvas_, Color{240, 240, 240, 0}, L"Telvaro", Point(4, 0), Point(screen.x - 8, origin.y), 0, 1);
        system.draw(canvas_, Color{240, 240, 240, 0}, L"10:41", Point(4, 0), Point(screen.x - 8, origin.y), 2, 1);
    }

    skinner::FontDesc desc_of(const std::wstring& text) {
        // The description is made with the skin's scale before the text is parsed, so the bars'
        // font goes with the scale of the skin's own.
        skinner::FontDesc desc(skin_.skin().scale());
        desc.parse(text.c_str(), text.c_str() + text.size());
        return desc;
    }

    // Draws the strip between the end of the work area and the bottom of the screen: with an
    // origin of 26, an area of 268 and a screen height of 320, it starts at 294 and is 26 high.
    void soft_keys(const Point& screen, const Point& origin, const Point& area, const std::wstring& form) {
        const int top = origin.y + area.y;
        // No room is left below the work area, so this screen has no soft key bar.
        if (top >= screen.y) return;
        canvas_.fill_rect(Point(0, top), Point(screen.x, screen.y - top), Color{16, 16, 16, 0});
        std::wstring left, right;
        if (form == L"Main") {
            left = skin_.translate(L"Panel");
            right = skin_.translate(L"Menu");
        }
        // BUTTON_CANCEL goes to the right key, OK and YES go to the left, and CAPTION is passed
        // over. A later text replaces an earlier one, including the two defaults of "Main".
        for (const auto& [action, text] : soft_key_texts_) {
            if (action == L"BUTTON_CANCEL") right = text;
            else if (action != L"CAPTION") left = text;
        }
        Font system(desc_of(L"9 1 0 0 Tahoma"));
        const Color white{240, 240, 240, 0};
        system.draw(canvas_, white, left, Point(0, top), Point(screen.x / 2, screen.y - top), 1, 1);
        system.draw(canvas_, white, right, Point(screen.x / 2, top), Point(screen.x / 2, screen.y - top), 1, 1);
    }

public:
    // The public members are inputs that must be set before form() is called.
    Picture logo_;
    std::wstring caption_, message_;
    // A row number of the contact list; -1 matches no row and leaves the list without a selection.
    int selected_row_ = 1;
    bool status_selected_ = false;

private:
    skinner::Properties& skin_;
    const skinwriter::SkinSource& source_;
    std::wstring scene_;
    bool smartphone_;
    // Used by wrapped() alone; other drawing goes through the canvas.
    HDC dc_;
    skinner::Canvas& canvas_;
    // Set by the Boxes scene of "Main" while its controls are walked, and read when the panel
    // forms inside are painted.
    bool tools_hidden_ = false;
    // Pairs of action and text in the order the controls were met, which decides the winner when
    // two claim the same key.
    std::vector<std::pair<std::wstring, std::wstring>> soft_key_texts_;
};

// Writes 32-bit pixels, stored from the top row down, as a 24-bit bitmap. The pixel block must
// hold size.x * size.y * 4 bytes without gaps between rows.
bool write_bitmap(const std::wstring& path, const void* bits, const Point& size) {
    const int row = size.x * 3;
    // Bitmap rows end on a multiple of 4 bytes: 241 pixels take 723 bytes, padded to 724.
    const int padded = (row + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = size.x;
    info.biHeight = size.y;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + padded * size.y;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info, sizeof(info), 1, out);
    // The line starts zeroed and the copy never reaches the padding, so those bytes stay 0.
    std::vector<unsigned char> line(padded);
    // A positive biHeight means the file stores its bottom row first, so the rows are written in
    // reverse.
    for (int y = size.y - 1; y >= 0; --y) {
        const unsigned char* from = static_cast<const unsigned char*>(bits) + std::size_t(y) * size.x * 4;
        // The first three bytes of each pixel are already in the blue, green, red order of the
        // file; the fourth is dropped.
        for (int x = 0; x < size.x; ++x) std::copy(from + x * 4, from + x * 4 + 3, line.begin() + x * 3);
        fwrite(line.data(), 1, padded, out);
    }
    return fclose(out) == 0;
}

// Borrows the path class for its conversion from the narrow encoding of the arguments, for form
// and scene names as well as for paths.
std::wstring wide(const char* text) { return std::filesystem::path(text).wstring(); }

}

// Sets up a device profile, loads the skin for it, paints one form into a memory bitmap and writes
// that out. Returns 2 for missing arguments, 1 when the source or skin cannot be used or the
// bitmap is not written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 9) {
        std::fputs("usage: telvaro-skin-preview SKIN SOURCE FORM SCENE DEVICE WIDTH HEIGHT OUTPUT [LANGUAGE]\n", stderr);
        return 2;
    }
    const std::wstring skin_path = wide(argv[1]), form = wide(argv[3]), scene = wide(argv[4]);
    // Anything other than SP counts as a Pocket PC.
    const bool smartphone = std::string(argv[5]) == "SP";
    const int width = std::atoi(argv[6]), height = std::atoi(argv[7]);

    // A device of the preview's own, in a fresh temporary folder.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps previews that run at the same time from sharing a folder.
    const std::wstring device_folder = std::wstring(temp) + L"telvaro-preview-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(device_folder.c_str(), nullptr);
    // The order counts from here on: the variable names the folder, the profile is written, the
    // device tests are reset, and only then are the screen size and work area asked for.
    SetEnvironmentVariableW(device::folder_variable, device_folder.c_str());
    device::write_profile(smartphone ? device::Profile::smartphone(width, height)
                                     : device::Profile::pocket_pc(5, width, height));
    skinner::reset_device_tests();

    std::string source_text;
    if (!skinwriter::read_file(argv[2], source_text)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    std::vector<skinwriter::Diagnostic> diagnostics;
    const skinwriter::SkinSource source = skinwriter::parse_skin_source(source_text, diagnostics);

    const Point screen = skinner::get_screen_size();
    skinner::Properties skin;
    if (!skin.load_checked_skin(skin_path, screen, {})) {
        std::fprintf(stderr, "%s: not a usable skin\n", argv[1]);
        return 1;
    }
    // The language has to be loaded before the first translate() call below.
    if (argc > 9) skin.load_language(wide(argv[9]));

    void* bits = nullptr;
    // The pixels behind bits belong to the bitmap, so they have to be written out before
    // DeleteObject.
    HBITMAP bitmap = skinner::create_top_down_section(screen, 32, bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    {
        skinner::Canvas canvas(dc, Point(), screen);
        Preview preview(skin, source, scene, smartphone, dc, canvas);
        // The program folder lies three levels above the skin file: app/one/two/x.skin gives app.
        const std::wstring program = std::filesystem::path(skin_path).parent_path().parent_path().parent_path().wstring();
        preview.logo_ = Picture(program + L"/fun", skin.translate(L"QORN_LOGO_M"), true, 1);
        if (form == L"MessageYesNo") {
            preview.caption_ = skin.translate(L"ReallyExitTitle");
            preview.message_ = skin.translate(L"ReallyExitText");
        } else {
            preview.caption_ = skin.translate(L"MorePanelsTitle");
            preview.message_ = skin.translate(L"MorePanelsText");
        }
        // Without a search panel no contact is selected, and frmStatusSelected is painted instead
        // of frmStatus.
        if (scene == L"None") preview.selected_row_ = -1, preview.status_selected_ = true;
        preview.form(form, screen);
    }
    // GDI may hold drawing calls back in a batch. They must be finished before the pixels are read
    // straight from memory.
    GdiFlush();
    const bool written = write_bitmap(wide(argv[8]), bits, screen);
    // The bitmap has to leave the dc before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // The profile goes first because RemoveDirectoryW removes only an empty folder.
    DeleteFileW((device_folder + L"\\profile.ini").c_str());
    RemoveDirectoryW(device_folder.c_str());
    return written ? 0 : 1;
}
