#pragma once

#include <string>

#include "liba/Stream.h"
#include "os/File.h"

namespace liba {

// One stored entry of a zip archive at a time, read like a file. Entries are
// found by scanning local headers from the start; the scan ends at the first
// entry that is compressed or cannot be read.
class ZipFile : public ResourceReaderWriterBase {
public:
    explicit ZipFile(const std::wstring& archive_path);

    // The next stored entry's name, or empty when there is none.
    std::wstring next_entry();
    // Scans from the start for a name equal by os::path_equal.
    bool open(const std::wstring& name);

    unsigned read(void* buffer, unsigned count) override;
    unsigned skip(unsigned count) override;
    unsigned size() override;
    bool seek(unsigned position) override;
    unsigned tell() override;
    virtual unsigned entry_offset();

    unsigned write(const void* data, unsigned count) override;

    unsigned read_u32();
    unsigned read_u16();

private:
    unsigned remaining() const;

    os::File archive_;
    unsigned next_header_ = 0;
    unsigned position_ = 0;
    unsigned data_offset_ = 0;
    unsigned entry_size_ = 0;
};

}
