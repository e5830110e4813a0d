#pragma once

#include <functional>
#include <string>

#include "liba/Stream.h"

class MainForm;

// What a second start may ask of the running finder, for the tests and
// benchmarks that drive it from outside. Each request writes one file, named
// by a plain file name, into the device's "\Temp":
//   "/results NAME"     what the list shows (see results_text)
//   "/memory NAME"      the decimal bytes the heaps hold, and a line end
//   "/screenshot NAME"  what the main window shows, as a 32-bit BMP file
//   "/soft-keys NAME"   the labels of the soft keys of the form in front
//                       (the main form or a dialog over it) as the shell's
//                       bar holds them, a line each (UTF-16)
// Any other request, and a name that could reach a file outside that folder
// or a device, writes nothing and leaves a log line: whoever can start the
// finder must not be able to replace the user's files with its lists.
class OutsideRequests {
public:
    enum Kind { none, results, memory, screenshot, soft_keys };

    struct Request {
        Kind kind = none;
        // The file to write, in the device's "\Temp".
        std::wstring path;
    };

    explicit OutsideRequests(MainForm& form) : form_(form) {}

    // Answers the command line of a second start; an empty one asks for nothing.
    void answer(const std::wstring& command_line);

    // The request a command line makes, with the file in "\Temp" (made
    // when missing); none, after a log line, for one this class does not
    // answer or whose name is not a plain file name.
    static Request read(const std::wstring& command_line);
    // A name that stays in the folder it is written to and names a file
    // there: not empty, nor longer than the 255 characters of a name a
    // folder holds; no folder separator, drive colon or ".."; none of the
    // characters Windows forbids in names, nor a trailing dot or blank,
    // which Windows drops; and no device ("AUX", "CON", "NUL", "PRN",
    // "COM1" to "COM9", "LPT1" to "LPT9", with any extension).
    static bool is_plain_file_name(const std::wstring& name);
    // Writes the text as UTF-16 into the file, replacing it whole or not at
    // all (os::ReplacingFile): a reader never sees half of it, and no link or
    // file found on the way is written through. False, after a log line,
    // when it could not, with nothing left behind.
    static bool write_text(const std::wstring& path, const std::wstring& text);

private:
    // What write puts into the file replaces the one at path as write_text
    // does; false, after a log line, when write or the replace failed.
    static bool write_file(const std::wstring& path, const std::function<bool(liba::StreamWriter&)>& write);
    // "text: " and the search text; "status line" when it is selected;
    // "actions: " and the entry's name in actions mode; then one line per
    // listed row, "> " before the selected one, the matched letters in
    // brackets; then each form shown over the main form, in the order
    // built, as "form: " and its name, with a line "  ID: TEXT" for each of
    // its edit boxes, "> " in place of the blanks for the focused one.
    std::wstring results_text() const;
    std::wstring soft_keys_text() const;

    MainForm& form_;
};
