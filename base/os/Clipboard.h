#pragma once

#include <memory>

#include "liba/Nocopy.h"

namespace os {

// Indices into the table of platform clipboard formats.
enum ClipboardFormat { clipboard_dib = 0, clipboard_riff = 1, clipboard_text = 2, clipboard_unicode_text = 3 };

// The clipboard's data of one format, open for the reader's lifetime.
class ClipboardReader : liba::Nocopy {
public:
    explicit ClipboardReader(int format);
    ~ClipboardReader();
    // The clipboard holds the format.
    bool is_open() const;
    // Null, with size 0, when the block cannot be locked.
    const void* data();
    // In bytes; for text with the terminator and perhaps slack.
    unsigned size();

    struct Impl;
private:
    std::unique_ptr<Impl> impl_;
};

// A block that goes to the clipboard under the format when the writer goes:
// fill it through data() and let the writer go out of scope.
class ClipboardWriter : liba::Nocopy {
public:
    ClipboardWriter(int format, unsigned size, bool empty_first);
    ~ClipboardWriter();
    // A block was allocated.
    bool is_open() const;
    void* data();

    struct Impl;
private:
    std::unique_ptr<Impl> impl_;
};

}
