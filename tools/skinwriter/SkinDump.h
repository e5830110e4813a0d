#pragma once

#include <string>

#include "skinner/skin/SkinData.h"

namespace skinwriter {

// The skin as source text, read back through the loader's checked data: a
// comment block on its header and tables, then statements that build the
// same skin again. An invalid skin gives only the comment with its fault.
std::string dump_skin(const skinner::SkinData& skin);

}
