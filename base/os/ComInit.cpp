#include "os/ComInit.h"

#include <objbase.h>

namespace os {

ComInit::ComInit() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}

ComInit::~ComInit() {
    if (initialised_) CoUninitialize();
}

}
