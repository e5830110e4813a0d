#pragma once

#include <cstdint>
#include <string>

#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"
#include "liba/Stream.h"
#include "os/DateTime.h"

namespace os {

struct FileImpl;

// A platform file, open from construction to destruction. A failed open
// leaves "can't open file" in the error list, and every operation returns 0.
// The modes that read open only a regular file on disk: a device, pipe or
// folder fails like a missing file, after a log line. A reserved device name
// ("AUX", "CON", "NUL", "PRN", "COM1", "LPT1", in any folder and with any
// extension) opens a device, and a read from one can wait for ever.
class File : liba::InplaceImpl<FileImpl, 16>, liba::Nocopy, public liba::ResourceReaderWriterBase {
public:
    enum Mode { read_mode = 0, write_mode = 1, append_mode = 2, read_write_mode = 3 };

    // What the file system reports for one path (macros expanded, one
    // trailing separator dropped). Not found: attributes not_found, size 0
    // and zero times. Times are local, each with the zone's rules of its day.
    struct Info {
        static const std::uint32_t not_found = 0xffffffffu;

        explicit Info(const std::wstring& path);
        bool is_directory() const;

        std::wstring path;
        std::uint32_t attributes = not_found;
        // The platform's error code after the query.
        std::uint32_t last_error = 0;
        // Low 32 bits only.
        std::uint32_t size = 0;
        DateTime creation_time;
        DateTime last_write_time;
    };

    File(const std::wstring& path, int mode);
    ~File() override;

    unsigned read(void* buffer, unsigned count) override;
    unsigned write(const void* data, unsigned count) override;
    unsigned skip(unsigned count) override;
    // 4 GiB and more are given as 0xFFFFFFFF, never as their low 32 bits.
    unsigned size() override;
    bool seek(unsigned position) override;
    unsigned tell() override;
    void flush();
};

// Puts the file source in the place of target (macros expanded), replacing
// it whole or not at all; false when that failed.
bool replace_file(const std::wstring& source, const std::wstring& target);
// Removes the file; false when it could not.
bool delete_file(const std::wstring& path);

}
