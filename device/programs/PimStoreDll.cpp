// "pimstore.dll" of the simulated device: the contact chooser, which
// journals the contact it was asked about.
#include <windows.h>

#include <string>

#include "device/ContactsStore.h"
#include "device/Journal.h"

extern "C" __declspec(dllexport) std::int32_t __stdcall ChooseContact(device::ChooseContactInfo* info) {
    if (!info || info->size != sizeof(device::ChooseContactInfo)) return device::pim_bad_parameter;
    device::append_to_journal(L"choose contact " + std::to_wstring(info->oid));
    return device::pim_ok;
}
