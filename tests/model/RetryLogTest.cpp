#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RetryLog.h"
#include "liba/Text.h"

using liba::operator<<;

namespace {

class Collected : public liba::TextOStream<wchar_t> {
public:
    void write(const wchar_t* begin, const wchar_t* end) override { text.append(begin, end); }
    void flush() override {}
    std::wstring text;
};

// A step: a try that writes these pieces, or, for null, something else
// happening between the tries.
using Try = std::vector<const wchar_t*>;

}

TEST(RetryLog, WritesARunOfLikeTriesOnceAndItsLengthWhenItEnds) {
    const struct {
        const char* what;
        std::vector<Try> steps;
        const wchar_t* written;
    } cases[] = {
        {"one try", {{L"a\n"}}, L"a\n"},
        {"a run, not ended", {{L"a\n"}, {L"a\n"}, {L"a\n"}}, L"a\n"},
        {"a run ended by another try", {{L"a\n"}, {L"a\n"}, {L"a\n"}, {L"b\n"}}, L"a\nT the try above was made 3 times\nb\n"},
        {"ended by something else", {{L"a\n"}, {L"a\n"}, {}, {L"a\n"}}, L"a\nT the try above was made 2 times\na\n"},
        {"a try that differs late, in pieces", {{L"a", L"1\n", L"b\n"}, {L"a", L"1\n", L"c\n"}},
         L"a1\nb\na1\nc\n"},
        {"a try that stops short", {{L"a\n", L"b\n"}, {L"a\n", L"b\n"}, {L"a\n"}},
         L"a\nb\nT the try above was made 2 times\na\n"},
        {"a try that goes on", {{L"a\n"}, {L"a\n", L"b\n"}}, L"a\na\nb\n"},
        {"a run ended alone writes no length", {{L"a\n"}, {}, {L"a\n"}}, L"a\na\n"},
    };
    for (const auto& c : cases) {
        Collected target;
        RetryLog log(L"T");
        for (const Try& step : c.steps) {
            if (step.empty()) {
                log.end_run(target);
                continue;
            }
            log.begin_try(target);
            for (const wchar_t* piece : step) log << piece;
            log.end_try();
        }
        EXPECT_EQ(target.text, c.written) << c.what;
    }
}
