#pragma once

#include <string>

namespace device {

// Names the simulated device's folder; tests point it at a folder of their own.
extern const wchar_t folder_variable[];

// The simulated device's folder: the variable's value, else the folder
// "device" beside the program.
std::wstring folder();

// The running program's file, its full path.
std::wstring program_file();

// The folder a path's last part lies in: everything before the last
// separator of either kind; empty when there is none.
std::wstring parent_folder(const std::wstring& path);

// Where a path of the device's file system ("\Windows\Tmail.exe") lies in
// the simulated device's folder.
std::wstring local_path(const std::wstring& device_path);

// Where the device's shell finds a program: a device path as it stands, a
// bare name in "\Windows".
std::wstring program_path(const std::wstring& name);

// The device's "\Temp", where programs leave what they write for others
// to pick up; made when missing.
std::wstring temp_folder();

}
