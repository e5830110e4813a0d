#pragma once

#include <string>

#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"
#include "liba/Stream.h"

namespace os {

struct FileImpl;

// A platform file, open from construction to destruction. A failed open
// leaves "can't open file" in the error list, and every operation returns 0.
class File : liba::InplaceImpl<FileImpl, 16>, liba::Nocopy, public liba::ResourceReaderWriterBase {
public:
    enum Mode { read_mode = 0, write_mode = 1, append_mode = 2, read_write_mode = 3 };

    File(const std::wstring& path, int mode);
    ~File() override;

    unsigned read(void* buffer, unsigned count) override;
    unsigned write(const void* data, unsigned count) override;
    unsigned skip(unsigned count) override;
    unsigned size() override;
    bool seek(unsigned position) override;
    unsigned tell() override;
    void flush();
};

}
