#pragma once

#include <string>
#include <vector>

#include "liba/Stream.h"
#include "skinner/skin/SkinData.h"
#include "skinner/skin/SkinHeader.h"

namespace skinner {

// A skin file holds its description as the first entry with the extension
// "skin" of a zip archive of stored entries, or is the bare description.

// Far above any real description (a few hundred KB at most; names past the
// first 64 KiB cannot even be stored): a larger one is not read.
const unsigned max_skin_description_size = 16u << 20;

// All of the reader's bytes; false when fewer arrive than its size.
bool read_whole(liba::ResourceReader& reader, std::vector<unsigned char>& bytes);

// The description's bytes. False, after a log line, when fewer bytes arrived
// than the entry or file holds, or when it holds more than
// max_skin_description_size.
bool read_skin_data(const std::wstring& path, std::vector<unsigned char>& bytes);

// The description, checked whole; invalid when it cannot be read, and when
// memory runs out (logged).
SkinData load_skin_data(const std::wstring& path);

// The header of the description. True when 540 bytes arrived and they pass
// the header check; an archive entry that is too short is not followed by a
// plain read of the file.
bool read_skin_header(const std::wstring& path, SkinHeader& header);

}
