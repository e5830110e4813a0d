#include "liba/Event.h"

#include <windows.h>

namespace liba {

Event::Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
Event::~Event() { CloseHandle(handle_); }
void Event::set() { SetEvent(handle_); }
void Event::reset() { ResetEvent(handle_); }
void Event::wait() { WaitForSingleObject(handle_, INFINITE); }

}
