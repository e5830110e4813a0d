#pragma once

#include <string>

namespace device {

// Names the simulated device's folder; tests point it at a folder of their own.
extern const wchar_t folder_variable[];

// The simulated device's folder: the variable's value, else the folder
// "device" beside the program.
std::wstring folder();

// Where a path of the device's file system ("\Windows\Tmail.exe") lies in
// the simulated device's folder.
std::wstring local_path(const std::wstring& device_path);

// Where the device's shell finds a program: a device path as it stands, a
// bare name in "\Windows".
std::wstring program_path(const std::wstring& name);

}
