/*
 * Reads the text form of a skin into a SkinSource and writes a SkinSource as text. On the way in,
 * the parser cuts the text into lines, each line into tokens, and hands these to statement, which
 * opens or closes a section or adds a property to the innermost open one. A faulty line adds a
 * diagnostic and parsing goes on with the next, so one run can report several faults. On the way
 * out, format_section prints sections recursively, and quote picks a spelling that the tokenizer
 * can take as a single word.
 */
#include "SkinSource.h"

#include <algorithm>
#include <cstdio>

#include "Utf8.h"

namespace skinwriter {

using namespace skinner::skin_format;

namespace {

struct TypeName {
    RecordType type;
    const char* name;
    int numbers;  // after the name (and the image of a picture)
};

// format_section indexes this table by record type, so the rows must stay in the order of the
// enumerator values. The count for a color leaves out its optional fourth number.
const TypeName type_names[] = {
    {integer_records, "int", 1}, {point_records, "point", 2},   {string_records, "string", 0},
    {picture_records, "picture", 8}, {color_records, "color", 3}, {font_records, "font", 0},
};

const TypeName* find_type(const std::string& word) {
    for (const TypeName& type : type_names) {
        if (word == type.name) return &type;
    }
    return nullptr;
}

// The flag keeps quoted text apart from a bare word with the same characters: a quoted 12 is no
// number, and a quoted word cannot begin a statement.
struct Token {
    std::string text;
    bool quoted = false;
};

// Holds the state of one parse. form_ and style_ are never both set, and control_ is set only
// while form_ is. They point into the vectors of source_, which works because a list gets no new
// element while its last section is open.
class Parser {
public:
    Parser(std::vector<Diagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    SkinSource run(const std::string& text) {
        // A byte-order mark, as some editors write one.
        std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        // The test includes start == size, so empty text and the end after a final newline each
        // count as one empty line. A last line without a newline sets start to size + 1, which
        // ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++line_;
            std::vector<Token> tokens;
            if (tokenize(text.substr(start, end - start), tokens) && !tokens.empty()) statement(tokens);
            start = end + 1;
        }
        // The line passed here is the one that opened the section, since the current line is
        // merely the end of the text.
        if (form_) error("form without \"end\"", form_->line);
        if (style_) error("style without \"end\"", style_->line);
        return std::move(source_);
    }

private:
    void error(const std::string& message, int line = 0) { diagnostics_.push_back({line ? line : line_, true, message}); }

    // Returns false after reporting a fault, and run then drops the whole line, including the
    // tokens already found. The line is taken by value because the carriage return of a CRLF
    // ending is cut off.
    bool tokenize(std::string line, std::vector<Token>& tokens) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t i = 0;
        for (;;) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i == line.size() || line[i] == '#') return true;
            Token token;
            // A bare word runs to the next space or tab, so a "#" or quotation mark inside it is
            // plain text. Only a "#" where a word would start begins a comment.
            if (line[i] != '"') {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.text += line[i++];
                tokens.push_back(token);
                continue;
            }
            token.quoted = true;
            for (++i;; ++i) {
                if (i == line.size()) {
                    error("text without its closing quotation mark");
                    return false;
                }
                if (line[i] == '"') break;
                if (line[i] != '\\') {
                    token.text += line[i];
                    continue;
                }
                if (++i == line.size()) continue;
                switch (line[i]) {
                case 'n': token.text += '\n'; break;
                case 't': token.text += '\t'; break;
                case 'u': {
                    // Near the end of the line substr returns fewer than four characters, which
                    // the size test catches. The digits are checked first because std::stoul would
                    // throw on text without digits and stop early at a stray letter.
                    const std::string digits = line.substr(i + 1, 4);
                    if (digits.size() != 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                        error("\\u needs four hexadecimal digits");
                        return false;
                    }
                    token.text += to_utf8(std::wstring(1, static_cast<wchar_t>(std::stoul(digits, nullptr, 16))));
                    // This leaves i on the last digit, and the loop's own step moves past it.
                    i += 4;
                    break;
                }
                // Also handles \" and \\; any other escaped character stands for itself, so \q
                // gives q.
                default: token.text += line[i];
                }
            }
            ++i;
            tokens.push_back(token);
        }
    }

    // Takes an optional sign and decimal digits only; a sign alone, an empty word or quoted text
    // is refused. value is left untouched on failure.
    bool number(const Token& token, std::int64_t& value) {
        if (token.quoted || token.text.empty()) return false;
        std::size_t i = token.text[0] == '-' || token.text[0] == '+' ? 1 : 0;
        if (i == token.text.size()) return false;
        std::int64_t magnitude = 0;
        for (; i < token.text.size(); ++i) {
            char c = token.text[i];
            if (c < '0' || c > '9') return false;
            magnitude = magnitude * 10 + (c - '0');
            // Testing after each digit keeps the product far inside 64 bits: at most 2^40 is
            // multiplied by ten in the next round.
            if (magnitude > (std::int64_t(1) << 40)) return false;
        }
        value = token.text[0] == '-' ? -magnitude : magnitude;
        return true;
    }

    // The statement's word count; a property's values follow its type and name.
    bool count(const std::vector<Token>& tokens, std::size_t expected, std::size_t optional = 0) {
        // expected counts all tokens, but the message counts values only, so the leading words are
        // taken off. A point expects 4 tokens, less its type and name, and is reported as taking 2
        // values.
        if (tokens.size() >= expected && tokens.size() <= expected + optional) return true;
        std::size_t words = find_type(tokens[0].text) ? 2 : 1;
        std::string message = "\"";
        message += tokens[0].text;
        message += "\" takes " + std::to_string(expected - words);
        if (optional) message += " or " + std::to_string(expected - words + optional);
        error(message + " values");
        return false;
    }

    void statement(const std::vector<Token>& tokens) {
        const std::string& word = tokens[0].text;
        if (tokens[0].quoted) {
            error("a statement begins with a word");
        } else if (word == "kind" || word == "devices") {
            if (section()) error("\"" + word + "\" belongs before every form and style");
            else if (count(tokens, 2)) (word == "kind" ? source_.kind : source_.devices) = from_utf8(tokens[1].text);
        } else if (word == "screen") {
            ScreenSize size;
            if (section()) error("\"screen\" belongs before every form and style");
            else if (count(tokens, 3) && numbers(tokens, 1, &size.width, 2)) source_.screens.push_back(size);
        } else if (word == "form" || word == "style") {
            if (section()) error("\"" + word + "\" inside another section");
            else if (count(tokens, 2)) {
                // The pointer is taken after push_back, which may move the elements. It then holds
                // until "end", as no other form or style can be added before that.
                std::vector<Section>& list = word == "form" ? source_.forms : source_.styles;
                list.push_back(Section{from_utf8(tokens[1].text), L"", line_, {}, {}});
                (word == "form" ? form_ : style_) = &list.back();
            }
        } else if (word == "control") {
            if (!form_ || control_) error("\"control\" belongs inside a form");
            else if (count(tokens, 2, 1)) {
                form_->controls.push_back(
                    Section{from_utf8(tokens[1].text), tokens.size() > 2 ? from_utf8(tokens[2].text) : L"", line_, {}, {}});
                control_ = &form_->controls.back();
            }
        } else if (word == "end") {
            if (!section()) error("\"end\" without a section");
            else if (count(tokens, 1)) {
                // Closes the innermost section: the first "end" after a control returns to its
                // form, and the next one closes the form.
                if (control_) control_ = nullptr;
                else form_ = style_ = nullptr;
            }
        } else if (const TypeName* type = find_type(word)) {
            if (!section()) error("a property belongs inside a form, control or style");
            else property(*type, tokens);
        } else {
            error("unknown statement \"" + word + "\"");
        }
    }

    // The caller must have checked the word count, since the tokens are indexed without a test.
    // Each count call therefore stands before numbers in the same condition.
    bool numbers(const std::vector<Token>& tokens, std::size_t first, std::int64_t* out, int n) {
        for (int i = 0; i < n; ++i) {
            if (!number(tokens[first + i], out[i])) {
                error("\"" + tokens[first + i].text + "\" is no whole number");
                return false;
            }
        }
        return true;
    }

    void property(const TypeName& type, const std::vector<Token>& tokens) {
        Property property;
        property.type = type.type;
        property.line = line_;
        // Tested ahead of count because the name is read before the type decides how many words
        // are needed.
        if (tokens.size() < 2) {
            error("a property needs a name");
            return;
        }
        property.name = from_utf8(tokens[1].text);
        switch (type.type) {
        case integer_records:
        case point_records:
            if (!count(tokens, 2 + type.numbers) || !numbers(tokens, 2, property.numbers, type.numbers)) return;
            break;
        case color_records:
            // Five tokens carry three numbers and six carry four. With "color Back 10 20 30" the
            // fourth keeps its initial 0.
            if (!count(tokens, 5, 1) || !numbers(tokens, 2, property.numbers, static_cast<int>(tokens.size()) - 2))
                return;
            break;
        case string_records:
        case font_records:
            if (!count(tokens, 3)) return;
            property.text = from_utf8(tokens[2].text);
            break;
        case picture_records:
            if (!count(tokens, 11, 1) || !numbers(tokens, 3, property.numbers, 8)) return;
            property.text = from_utf8(tokens[2].text);
            // Twelve tokens are the type, name, image, eight numbers and the mode. With eleven,
            // stretch stays false and the picture is tiled.
            if (tokens.size() == 12) {
                if (tokens[11].text != "stretch" && tokens[11].text != "tile") {
                    error("a picture ends with \"stretch\" or \"tile\"");
                    return;
                }
                property.stretch = tokens[11].text == "stretch";
            }
            break;
        }
        // Reached only when all values were accepted, so a faulty property leaves no half-filled
        // entry behind.
        section()->properties.push_back(property);
    }

    // The control comes first because its form is still open around it.
    Section* section() { return control_ ? control_ : form_ ? form_ : style_; }

    std::vector<Diagnostic>& diagnostics_;
    SkinSource source_;
    Section* form_ = nullptr;
    Section* style_ = nullptr;
    Section* control_ = nullptr;
    int line_ = 0;
};

// A word as it stands when it reads back as itself, else quoted.
std::string quote(const std::wstring& text) {
    // Empty text must be quoted or the word would vanish from the line. A font description such as
    // "12 0 0" is quoted for its spaces, which would otherwise split it into several words.
    bool bare = !text.empty() && text.find_first_of(L" \t\"#\\") == std::wstring::npos &&
                std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x20 && (c < 0xD800 || c >= 0xE000); });
    if (bare) return to_utf8(text);
    std::string out = "\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == L'\n') {
            // A raw newline would end the statement, because run splits the text into lines before
            // it looks at quotation marks.
            out += "\\n";
        } else if (c == L'\t') {
            out += "\\t";
        } else if (c < 0x20 || (c >= 0xD800 && c < 0xE000)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        } else {
            out += to_utf8(std::wstring(1, c));
        }
    }
    return out + "\"";
}

void format_section(std::string& out, const std::string& opening, const Section& section, const std::string& indent) {
    out += indent + opening + "\n";
    for (const Property& property : section.properties) {
        const TypeName& type = type_names[property.type];
        out += indent + "  " + type.name + " " + quote(property.name);
        if (property.type == string_records || property.type == font_records || property.type == picture_records)
            out += ' ' + quote(property.text);
        // The fourth color number is always written, even when it is 0, so a color read with three
        // numbers comes out with four.
        int n = property.type == color_records ? 4 : type.numbers;
        for (int i = 0; i < n; ++i) out += ' ' + std::to_string(property.numbers[i]);
        if (property.type == picture_records) out += property.stretch ? " stretch" : " tile";
        out += "\n";
    }
    for (const Section& control : section.controls) {
        std::string head = "control ";
        head += quote(control.name);
        if (!control.kind.empty()) head += ' ' + quote(control.kind);
        format_section(out, head, control, indent + "  ");
    }
    out += indent + "end\n";
}

}

// The result holds whatever was accepted even when errors were added, so the caller has to look at
// the diagnostics before using it.
SkinSource parse_skin_source(const std::string& text, std::vector<Diagnostic>& diagnostics) {
    Parser parser(diagnostics);
    return parser.run(text);
}

// Kind, devices and screens go first, since the parser refuses them inside a section. An empty
// kind or devices text is still written, as a pair of quotation marks.
std::string format_skin_source(const SkinSource& source) {
    std::string out;
    out += "kind " + quote(source.kind) + "\n";
    out += "devices " + quote(source.devices) + "\n";
    for (const ScreenSize& size : source.screens)
        out += "screen " + std::to_string(size.width) + " " + std::to_string(size.height) + "\n";
    for (const Section& form : source.forms) format_section(out, "form " + quote(form.name), form, "");
    for (const Section& style : source.styles) format_section(out, "style " + quote(style.name), style, "");
    return out;
}

}
