/*
 * Backs liba::Mutex with a Windows critical section, so the thread that holds it may lock it again
 * without blocking.
 */
#include "liba/Mutex.h"

#include <windows.h>

namespace liba {

struct MutexImpl {
    CRITICAL_SECTION section;
};

Mutex::Mutex() { InitializeCriticalSection(&construct_impl().section); }

Mutex::~Mutex() {
    DeleteCriticalSection(&impl().section);
    destroy_impl();
}

void Mutex::lock() { EnterCriticalSection(&impl().section); }
void Mutex::unlock() { LeaveCriticalSection(&impl().section); }

}
