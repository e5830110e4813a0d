#pragma once

#include "liba/Mutex.h"
#include "liba/TextOStream.h"
#include "os/TextOStreamFile.h"

namespace os {

// The log file's stream: each write and flush holds the stream's lock, so
// writes from the SIM callback thread never mix with the UI thread's.
template <class Char>
class Log : public TextOStreamFile<Char> {
public:
    using TextOStreamFile<Char>::TextOStreamFile;

    void write(const Char* begin, const Char* end) override {
        liba::Lock lock(mutex_);
        TextOStreamFile<Char>::write(begin, end);
    }
    void flush() override {
        liba::Lock lock(mutex_);
        TextOStreamFile<Char>::flush();
    }
    // A replaced log stays alive for writers that still hold it, but must
    // not keep the file open: the next log recreates that file.
    void retire() {
        liba::Lock lock(mutex_);
        this->close();
    }

private:
    liba::Mutex mutex_;
};

// The diagnostic log. Follows the REG_DWORD "Log" under
// "HKEY_CURRENT_USER\Software\QORN" at every call: on, lines go to
// "%app_full_name%.txt", recreated whenever logging is switched on; off,
// they are discarded. Callers end each line with "\n".
liba::TextOStream<wchar_t>& log();

}
