#pragma once

#include <string>

// A fresh folder under the temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }

    // Writes the bytes as the whole file, creating folders on the way.
    void write(const std::wstring& name, const std::string& bytes) const;
    static std::string read(const std::wstring& path);
    static bool exists(const std::wstring& path);

private:
    std::wstring path_;
};
