/*
 * Walks the process's heaps, each locked so that its blocks stay put meanwhile, and adds up the
 * data bytes of the busy ones.
 */
#include "os/Memory.h"

#include <windows.h>

namespace os {

std::size_t heap_in_use() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    std::size_t used = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        HeapLock(heaps[i]);
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}

}
