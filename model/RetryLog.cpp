#include "RetryLog.h"

#include "liba/Text.h"

using liba::operator<<;

void RetryLog::begin_try(liba::TextOStream<wchar_t>& target) {
    target_ = &target;
    current_.clear();
    holding_ = tries_ > 0;
}

void RetryLog::end_try() {
    if (holding_ && current_ == run_) {
        ++tries_;
    } else {
        if (holding_) differs();
        run_ = current_;
        tries_ = 1;
    }
    holding_ = false;
}

void RetryLog::end_run(liba::TextOStream<wchar_t>& target) {
    if (tries_ > 1) target << name_ << L" the try above was made " << tries_ << L" times\n";
    run_.clear();
    tries_ = 0;
}

void RetryLog::write(const wchar_t* begin, const wchar_t* end) {
    current_.append(begin, end);
    if (!holding_) {
        if (target_) target_->write(begin, end);
    } else if (current_.size() > run_.size() || run_.compare(0, current_.size(), current_) != 0) {
        differs();
    }
}

void RetryLog::flush() {
    if (target_) target_->flush();
}

void RetryLog::differs() {
    holding_ = false;
    end_run(*target_);
    target_->write(current_.data(), current_.data() + current_.size());
}
