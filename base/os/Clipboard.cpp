/*
 * Wraps the Windows clipboard in two scoped objects, one reading and one writing a block of memory
 * in a format chosen by index. Each opens the clipboard in its constructor and closes it in its
 * destructor, holding it for its whole lifetime. The reader locks the block at the first data or
 * size call; the writer hands its block over only when destroyed.
 */
#include "os/Clipboard.h"

#include <windows.h>

namespace os {

namespace {

// The platform format of an index, 0 for none.
UINT platform_format(int format) {
    static const UINT formats[] = {CF_DIB, CF_RIFF, CF_TEXT, CF_UNICODETEXT};
    // Index 3 gives CF_UNICODETEXT, while -1 and 4 give 0, on which both constructors leave the
    // clipboard unopened.
    return format >= 0 && format < 4 ? formats[format] : 0;
}

}

struct ClipboardReader::Impl {
    bool opened = false;
    HANDLE handle = nullptr;
    bool filled = false;
    const void* data = nullptr;
    unsigned size = 0;

    void fill() {
        if (filled || !handle) return;
        // Set before the lock is tried, so a failed lock is not repeated and the size stays 0.
        filled = true;
        data = GlobalLock(handle);
        // A block that cannot be locked has no bytes to read.
        size = data ? static_cast<unsigned>(GlobalSize(handle)) : 0;
    }
};

ClipboardReader::ClipboardReader(int format) : impl_(std::make_unique<Impl>()) {
    const UINT platform = platform_format(format);
    impl_->opened = platform && OpenClipboard(nullptr);
    if (impl_->opened) impl_->handle = GetClipboardData(platform);
}

ClipboardReader::~ClipboardReader() {
    // Only unlocked, not freed: the block belongs to the clipboard. The pointer from data ends
    // with this object.
    if (impl_->data) GlobalUnlock(impl_->handle);
    if (impl_->opened) CloseClipboard();
}

bool ClipboardReader::is_open() const { return impl_->handle != nullptr; }

const void* ClipboardReader::data() {
    impl_->fill();
    return impl_->data;
}

unsigned ClipboardReader::size() {
    impl_->fill();
    return impl_->size;
}

struct ClipboardWriter::Impl {
    bool opened = false;
    HGLOBAL block = nullptr;
    void* data = nullptr;
    UINT format = 0;
};

ClipboardWriter::ClipboardWriter(int format, unsigned size, bool empty_first) : impl_(std::make_unique<Impl>()) {
    impl_->format = platform_format(format);
    if (!impl_->format) return;
    // The block first: without it the clipboard keeps what it holds.
    impl_->block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!impl_->block) return;
    impl_->opened = OpenClipboard(nullptr);
    if (!impl_->opened) {
        GlobalFree(impl_->block);
        impl_->block = nullptr;
        return;
    }
    // Without this, other formats already on the clipboard stay beside the one set by the
    // destructor.
    if (empty_first) EmptyClipboard();
}

ClipboardWriter::~ClipboardWriter() {
    if (impl_->block) {
        // The block must be unlocked before it is handed over, so the caller has to finish writing
        // through data before this object goes.
        if (impl_->data) GlobalUnlock(impl_->block);
        // The clipboard owns the block from here; one it refused is ours to free.
        if (!SetClipboardData(impl_->format, impl_->block)) GlobalFree(impl_->block);
    }
    if (impl_->opened) CloseClipboard();
}

// The block survives the constructor only if the clipboard was opened too, so this one test covers
// both.
bool ClipboardWriter::is_open() const { return impl_->block != nullptr; }

void* ClipboardWriter::data() {
    // Locked once however often it is called, which the single unlock in the destructor balances.
    if (!impl_->data && impl_->block) impl_->data = GlobalLock(impl_->block);
    return impl_->data;
}

}
