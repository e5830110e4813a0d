#pragma once

#include <string>
#include <vector>

namespace device {

// The device's journal of outward actions (calls placed, programs started):
// "journal.txt" in the device's folder, one UTF-8 line per action. Tests
// read it to see what the program did to the world outside.
std::wstring journal_path(const std::wstring& device_folder);
void append_to_journal(const std::wstring& line);
void append_to_journal(const std::wstring& device_folder, const std::wstring& line);
// The lines so far, without their line ends; none when there is no journal.
std::vector<std::wstring> read_journal();

}
