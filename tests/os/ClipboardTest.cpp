/*
 * Writes to the real clipboard through ClipboardWriter and checks with ClipboardReader what
 * arrives. A writer publishes its data when it is destroyed, so writers sit in a block or helper
 * that ends before the next read. A failed open is seen through is_open and a null data pointer.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "os/Clipboard.h"
#include "support/DesktopLock.h"

namespace {

// The clipboard is the desktop's: other test programs take turns with it.
class Clipboard : public ::testing::Test {
    DesktopLock desktop_;
};

void copy_text(const std::wstring& text, bool empty_first = true) {
    // The size is in bytes and includes the terminator, on which pasted_text relies to find the
    // end.
    const unsigned bytes = static_cast<unsigned>((text.size() + 1) * sizeof(wchar_t));
    os::ClipboardWriter writer(os::clipboard_unicode_text, bytes, empty_first);
    // Leaves the helper before the copy, since a writer that is not open has no buffer.
    ASSERT_TRUE(writer.is_open());
    std::memcpy(writer.data(), text.c_str(), bytes);
}

std::wstring pasted_text() {
    os::ClipboardReader reader(os::clipboard_unicode_text);
    // A marker in place of an empty string keeps "no text there" apart from "empty text there".
    if (!reader.is_open()) return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(reader.data()));
}

}

TEST_F(Clipboard, TextWrittenIsReadBack) {
    // The Western and the Cyrillic letter do not share one of those two code pages, so a detour
    // through either would lose a character.
    copy_text(L"Caf\u00e9 \u0416 +49 30");
    EXPECT_EQ(pasted_text(), L"Caf\u00e9 \u0416 +49 30");
    os::ClipboardReader reader(os::clipboard_unicode_text);
    ASSERT_TRUE(reader.is_open());
    EXPECT_GE(reader.size(), 12 * sizeof(wchar_t)) << "with the terminator";
}

TEST_F(Clipboard, TheDataIsPublishedWhenTheWriterGoes) {
    copy_text(L"before");
    {
        os::ClipboardWriter writer(os::clipboard_unicode_text, 4 * sizeof(wchar_t), true);
        std::memcpy(writer.data(), L"new", 4 * sizeof(wchar_t));
        EXPECT_TRUE(writer.is_open());
    }
    EXPECT_EQ(pasted_text(), L"new");
}

TEST_F(Clipboard, AFormatTheClipboardDoesNotHoldIsNotOpen) {
    copy_text(L"text only");
    // copy_text empties the clipboard first, so no data of this format can be left from before.
    os::ClipboardReader reader(os::clipboard_riff);
    EXPECT_FALSE(reader.is_open());
    EXPECT_EQ(reader.data(), nullptr);
    EXPECT_EQ(reader.size(), 0u);
}

TEST_F(Clipboard, WritingWithoutEmptyingKeepsTheOtherFormats) {
    copy_text(L"kept");
    {
        // Not emptying adds this format beside the text already there.
        os::ClipboardWriter writer(os::clipboard_riff, 4, false);
        ASSERT_TRUE(writer.is_open());
        std::memcpy(writer.data(), "RIFF", 4);
    }
    EXPECT_EQ(pasted_text(), L"kept");
    os::ClipboardReader riff(os::clipboard_riff);
    ASSERT_TRUE(riff.is_open());
    EXPECT_EQ(std::memcmp(riff.data(), "RIFF", 4), 0);

    // Emptying drops every format, not just the one being written, so the RIFF data goes although
    // only text is replaced.
    copy_text(L"alone");
    EXPECT_FALSE(os::ClipboardReader(os::clipboard_riff).is_open()) << "emptied first";
}

TEST_F(Clipboard, AnIndexOutsideTheTableOpensNothing) {
    // Reader and writer must both refuse a negative index as well as one that is too large.
    for (int format : {-1, 4, 100}) {
        EXPECT_FALSE(os::ClipboardReader(format).is_open()) << format;
        os::ClipboardWriter writer(format, 8, false);
        EXPECT_FALSE(writer.is_open()) << format;
        EXPECT_EQ(writer.data(), nullptr);
    }
}

TEST_F(Clipboard, ABlockThatCannotBeAllocatedLeavesTheClipboardAsItWas) {
    copy_text(L"kept");
    {
        // Asks for almost 4 GiB and for emptying first. The old text can survive only if the block
        // is allocated before the clipboard is emptied.
        os::ClipboardWriter writer(os::clipboard_unicode_text, 0xFFFFFFF0u, true);
        EXPECT_FALSE(writer.is_open());
        EXPECT_EQ(writer.data(), nullptr);
    }
    EXPECT_EQ(pasted_text(), L"kept");
}
