#pragma once

#include <string>
#include <vector>

namespace os {

// The callbacks of find_files. A false ends the walk of the directory in
// which it was given; the directories above go on.
class Finder {
public:
    virtual bool on_file(const std::wstring& path);
    virtual bool on_directory(const std::wstring& path);
    virtual ~Finder() = default;
};

// Reports the files of the directory that match file_pattern, then every
// sub-directory that matches directory_pattern ("." and ".." never), each
// followed by its whole tree when recursive. Reported paths are the
// directory as given (unexpanded) combined with the entry's name. A
// directory that cannot be searched reports nothing. Always true.
bool find_files(Finder& finder, const std::wstring& directory, const std::wstring& file_pattern,
                const std::wstring& directory_pattern, bool recursive);

}

// Collects the paths of the files found, in the order found.
class FileFinder : public os::Finder {
public:
    bool on_file(const std::wstring& path) override;
    const std::vector<std::wstring>& paths() const { return paths_; }

private:
    std::vector<std::wstring> paths_;
};
