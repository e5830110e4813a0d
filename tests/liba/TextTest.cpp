#include <gtest/gtest.h>
#include "liba/Text.h"
using liba::operator<<;
TEST(Text, Smoke) { std::wstring s; s << 5; EXPECT_EQ(s, L"5"); }
