#pragma once

#include <cstddef>

namespace os {

// The bytes of every busy block of every heap of this process: what it
// holds, where Wine reports no private bytes.
std::size_t heap_in_use();

}
