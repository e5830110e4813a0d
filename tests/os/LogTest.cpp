/*
 * Checks how the log follows its registry switch: os::log() hands out the current stream, and the
 * tests change the value, call it again and read the file next to the program. A change takes
 * effect at the next call of os::log(), not when the value is written. Every test begins with the
 * switch off and no log file, and leaves the value removed.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

#include "liba/Text.h"
#include "os/Log.h"
#include "os/Path.h"
#include "support/LogFile.h"
#include "support/Registry.h"
#include "support/TempFolder.h"

namespace {

using liba::operator<<;

std::wstring log_path() { return os::get_module_file_name() + L".txt"; }

std::wstring log_text() { return log_file_text(log_path()); }

class Log : public ::testing::Test {
protected:
    // The order matters: the switch goes off, the call makes the log notice it and let go of its
    // file, and then the file can be deleted.
    void SetUp() override {
        test_registry::set_log(0);
        os::log();  // the current stream is the empty one
        DeleteFileW(log_path().c_str());
    }
    void TearDown() override {
        test_registry::remove_value(L"Software\\QORN", L"Log");
        os::log();
    }
};

TEST_F(Log, WithoutTheValueNothingIsWrittenAndTheKeyExists) {
    test_registry::remove_tree(L"Software\\QORN");
    os::log() << L"lost line\n";
    EXPECT_TRUE(test_registry::key_exists(L"Software\\QORN"));
    EXPECT_FALSE(TempFolder::exists(log_path()));
}

TEST_F(Log, SwitchingOnCreatesTheFileAtTheNextLine) {
    os::log() << L"before\n";
    test_registry::set_log(1);
    os::log() << L"first " << 1 << L"\n";
    os::log() << L"second\n";
    EXPECT_EQ(log_text(), L"first 1\nsecond\n");
}

TEST_F(Log, SwitchingOffAndOnStartsTheFileAfresh) {
    test_registry::set_log(1);
    os::log() << L"old\n";
    test_registry::set_log(0);
    os::log() << L"discarded\n";
    // Switching off leaves the old text in place; the file is emptied when logging is next
    // switched on, here by 5, so 1 is not the sole value for on.
    EXPECT_EQ(log_text(), L"old\n");
    test_registry::set_log(5);
    os::log() << L"new\n";
    EXPECT_EQ(log_text(), L"new\n");
}

TEST_F(Log, AValueOfAnotherTypeIsOff) {
    test_registry::set_string(L"Software\\QORN", L"Log", L"1");
    os::log() << L"x\n";
    EXPECT_FALSE(TempFolder::exists(log_path()));
}

TEST_F(Log, ARetiredStreamHoldsNoFileOpen) {
    test_registry::set_log(1);
    // The reference is kept past the switch on purpose: a retired stream must stay usable, while
    // what is written to it reaches no file.
    liba::TextOStream<wchar_t>& old = os::log();
    old << L"one\n";
    test_registry::set_log(0);
    os::log();
    // The old stream lets go of the file: it can be deleted and made anew.
    EXPECT_TRUE(DeleteFileW(log_path().c_str()));
    test_registry::set_log(1);
    os::log() << L"two\n";
    old << L"late write from a stale holder\n";
    old.flush();
    EXPECT_EQ(log_text(), L"two\n");
}

TEST_F(Log, AFileThatCannotBeMadeIsTriedAgainWhenLoggingIsNextSwitchedOn) {
    // A folder in the file's place keeps the file from being made.
    ASSERT_TRUE(CreateDirectoryW(log_path().c_str(), nullptr));
    test_registry::set_log(1);
    os::log() << L"lost\n";
    os::log().flush();
    ASSERT_TRUE(RemoveDirectoryW(log_path().c_str()));
    os::log() << L"still lost\n";
    EXPECT_FALSE(TempFolder::exists(log_path())) << "the stream is not made again while the switch stays";

    test_registry::set_log(0);
    // This call lets the log see the zero. Without it the value would go from 1 to 0 and back
    // unnoticed, and the failed stream would stay in use.
    os::log();
    test_registry::set_log(1);
    os::log() << L"kept\n";
    EXPECT_EQ(log_text(), L"kept\n");
}

TEST_F(Log, WritesFromSeveralThreadsStayWhole) {
    test_registry::set_log(1);
    const std::wstring lines[] = {std::wstring(40, L'a') + L"\n", std::wstring(40, L'b') + L"\n"};
    std::vector<std::thread> threads;
    for (const std::wstring& line : lines) {
        threads.emplace_back([&line] {
            for (int i = 0; i < 200; ++i) os::log() << line;
        });
    }
    for (auto& thread : threads) thread.join();
    std::wstring text = log_text();
    ASSERT_EQ(text.size(), 2u * 200u * 41u);
    // Each line is 40 letters and a newline, so whole writes start at multiples of 41, and two
    // threads with 200 lines each make 16400 characters.
    for (std::size_t at = 0; at < text.size(); at += 41) {
        std::wstring line = text.substr(at, 41);
        EXPECT_TRUE(line == lines[0] || line == lines[1]) << "mixed write at " << at;
    }
}

}
