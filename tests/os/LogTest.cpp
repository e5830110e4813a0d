#include <gtest/gtest.h>
#include "os/Log.h"
#include "liba/Text.h"
TEST(Log, Smoke) { os::log() << L"x" << 1 << L"\n"; }
