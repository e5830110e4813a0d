#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The device's state files ("contacts.txt", "sim.txt", "calls.txt" in its
// folder) are UTF-8 text, one record a line: fields apart by tabs, the
// first naming the record; a backslash escapes a tab ("\t"), a line end
// ("\n", "\r") and itself ("\\"). Lines starting with "#" are comments.
// Every process that reads or changes them holds the device's named mutex,
// and a change writes a new file that then takes the old one's place, so
// nothing is lost or half read when the program and the device tool write
// at once.
using Record = std::vector<std::wstring>;
// A record as it is read: its fields, valid only while the reader runs.
using Fields = std::vector<std::wstring_view>;

// Holds the device's named mutex (one per device folder, shared by all
// processes of the prefix) for the scope; recursive within a thread.
class StateLock {
public:
    StateLock();
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    void* mutex_;
};

std::wstring state_path(const std::wstring& file_name);
// Hands each record of the file to the reader, in order; none when the file
// is missing. Call under a StateLock.
void read_records(const std::wstring& file_name, const std::function<void(const Fields&)>& reader);
// Writes the file whole beside the old one and swaps it in; false, and the
// old file unchanged, when that fails. Call under a StateLock.
bool write_records(const std::wstring& file_name, const std::vector<Record>& records);

// Counts the changes of a file of the device's state, in memory shared by
// every process of the prefix, so a reader can keep what it parsed until
// the next change.
unsigned state_generation(const std::wstring& file_name);
// The same counter of the device current when it is made, found once: for
// a reader that asks at every call.
class StateGeneration {
public:
    explicit StateGeneration(const std::wstring& file_name);
    unsigned get() const;

private:
    volatile long* word_;
};

// A name for a named object of this device: the prefix and a hash of the
// device's folder, so that devices of parallel tests never meet.
std::wstring device_object_name(const std::wstring& prefix);

// Fields as numbers; the fallback when the field is missing or no number.
int field_int(const Fields& fields, std::size_t index, int fallback = 0);
// Empty when the field is missing.
std::wstring_view field(const Fields& fields, std::size_t index);

}
