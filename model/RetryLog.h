#pragma once

#include <string>

#include "liba/TextOStream.h"

// The log of something tried again and again until it works: a try whose
// lines are the same as the try before is not written, and a run of like
// tries is written once, then how many tries it took when the run ends.
// Lines are held back only while they still match the try before, so what
// differs goes out as it comes.
class RetryLog : public liba::TextOStream<wchar_t> {
public:
    // Begins the line of the tries' count.
    explicit RetryLog(std::wstring name) : name_(std::move(name)) {}

    // What is written from here to end_try is one try, for the target.
    void begin_try(liba::TextOStream<wchar_t>& target);
    void end_try();
    // Something else happened: the count of the run so far is written to
    // the target, and the next try is written whole.
    void end_run(liba::TextOStream<wchar_t>& target);

    void write(const wchar_t* begin, const wchar_t* end) override;
    void flush() override;

private:
    // The try differs from the one before: the run ends and what was held
    // back goes out.
    void differs();

    const std::wstring name_;
    liba::TextOStream<wchar_t>* target_ = nullptr;
    // The try the run repeats, and how many tries it has had.
    std::wstring run_;
    int tries_ = 0;
    std::wstring current_;
    bool holding_ = false;
};
