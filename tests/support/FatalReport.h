#pragma once

#include <gtest/gtest.h>

#include <string>

#include "liba/Gluck.h"
#include "support/ChildProcess.h"

// Runs a child program to its end and checks that it ended in the fatal
// report: a box with the place as caption and the message as text, then the
// fatal report's exit code.
inline void expect_fatal_report(const std::wstring& program, const std::wstring& arguments,
                                const std::wstring& place, const std::wstring& message) {
    SCOPED_TRACE(testing::PrintToString(program + L" " + arguments));
    ChildProcess child(program, arguments);
    ASSERT_TRUE(child.finish()) << "the child did not end";
    ASSERT_TRUE(child.reported) << "no fatal report";
    EXPECT_EQ(child.report_caption, place);
    EXPECT_EQ(child.report_text, message);
    EXPECT_EQ(child.exit_code, liba::gluck_exit_code);
}
