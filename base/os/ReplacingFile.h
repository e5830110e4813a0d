#pragma once

#include <string>

#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"
#include "liba/Stream.h"

namespace os {

struct ReplacingFileImpl;

// A file written whole or not at all in the place of another (macros
// expanded). The bytes go into a new file in the target's folder, named
// "~", the process id, "-", an attempt number from 1 and ".new"; it is made
// only where nothing lies yet, and a name already taken, even by a link
// that names nothing, is passed over for the next number. So no link or
// file found there is ever written through. commit then puts the new file
// in the target's place, replacing a file or link found there but never
// what a link names. Without a commit, and when anything failed, the new
// file is removed through its own handle, so a name swapped meanwhile for
// a link does not take the file it names along, and the target stays as it
// was. A failed open leaves "can't open file" in the error list, a short
// write "can't write file".
class ReplacingFile : liba::InplaceImpl<ReplacingFileImpl, 8>, liba::Nocopy, public liba::StreamWriter {
public:
    explicit ReplacingFile(const std::wstring& target);
    ~ReplacingFile() override;

    unsigned write(const void* data, unsigned count) override;
    // True once what was written stands in the target's place; false, with
    // the new file gone, after any error or when the replace failed. Nothing
    // is written after it.
    bool commit();

private:
    std::wstring target_;
};

}
