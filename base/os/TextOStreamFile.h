#pragma once

#include <memory>
#include <string>

#include "liba/TextOStream.h"
#include "os/File.h"

namespace os {

// Text into a new (or truncated) file as UTF-16LE, behind a byte-order mark.
template <class Char>
class TextOStreamFile : public liba::TextOStream<Char> {
    static_assert(sizeof(Char) == 2, "the file holds UTF-16 code units");
public:
    explicit TextOStreamFile(const std::wstring& path) : file_(std::make_unique<File>(path, File::write_mode)) {
        static const unsigned char mark[2] = {0xFF, 0xFE};
        file_->write(mark, 2);
    }

    void write(const Char* begin, const Char* end) override {
        if (file_ && end > begin) file_->write(begin, static_cast<unsigned>((end - begin) * sizeof(Char)));
    }
    void flush() override {
        if (file_) file_->flush();
    }

protected:
    // Lets go of the file; later writes do nothing.
    void close() { file_.reset(); }

private:
    std::unique_ptr<File> file_;
};

}
