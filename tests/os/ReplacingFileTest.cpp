// A file written in the place of another through a new file of its own:
// whole or not at all, and never through whatever already lies at a name.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "os/ReplacingFile.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"
#include "support/UnixLink.h"

namespace {

// Every name in the folder, links that name nothing included.
std::set<std::wstring> names_in(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.insert(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// The name of the new file at that attempt.
std::wstring new_name(unsigned attempt) {
    return L"~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".new";
}

bool replace(const std::wstring& target, const std::string& bytes) {
    os::ReplacingFile file(target);
    EXPECT_EQ(file.write(bytes.data(), static_cast<unsigned>(bytes.size())), bytes.size());
    return file.commit();
}

TEST(ReplacingFile, PutsTheBytesInTheTargetsPlaceAndLeavesNothingElse) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        TempFolder folder;
        if (existing) folder.write(L"target.txt", "the old content, longer than the new");
        EXPECT_TRUE(replace(folder.file(L"target.txt"), "new"));
        EXPECT_EQ(TempFolder::read(folder.file(L"target.txt")), "new");
        EXPECT_EQ(names_in(folder.path()), std::set<std::wstring>{L"target.txt"});
    }
}

TEST(ReplacingFile, TheLongestNamesAFolderHoldsAreWritten) {
    TempFolder folder;
    for (std::size_t length = 252; length <= 255; ++length) {
        const std::wstring name(length, L'n');
        EXPECT_TRUE(replace(folder.file(name), "long")) << length;
        EXPECT_EQ(TempFolder::read(folder.file(name)), "long") << length;
    }
    EXPECT_EQ(names_in(folder.path()).size(), 4u);
}

TEST(ReplacingFile, WhatFailsLeavesTheTargetAsItWasAndNoNewFile) {
    const struct {
        const char* what;
        // Readies the folder, which holds the target "target".
        std::function<void(const TempFolder&)> ready;
        bool opens;
        std::function<void(os::ReplacingFile&)> act;
    } cases[] = {
        {"no commit", [](const TempFolder&) {}, true, [](os::ReplacingFile& file) { file.write("new", 3); }},
        {"an error on the way", [](const TempFolder&) {}, true,
         [](os::ReplacingFile& file) {
             file.write("new", 3);
             file.add_error(L"disk full");
             EXPECT_EQ(file.write("more", 4), 0u);
             EXPECT_FALSE(file.commit());
         }},
        {"a folder at the target",
         [](const TempFolder& folder) {
             DeleteFileW(folder.file(L"target").c_str());
             folder.write(L"target\\inside.txt", "kept");
         },
         true,
         [](os::ReplacingFile& file) {
             EXPECT_EQ(file.write("new", 3), 3u);
             EXPECT_FALSE(file.commit());
         }},
        {"every new name taken",
         [](const TempFolder& folder) {
             for (unsigned attempt = 1; attempt <= 64; ++attempt) folder.write(new_name(attempt), "taken");
         },
         false,
         [](os::ReplacingFile& file) {
             EXPECT_EQ(file.write("new", 3), 0u);
             EXPECT_FALSE(file.commit());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write(L"target", "old");
        c.ready(folder);
        const FolderSnapshot before = folder_snapshot(folder.path());
        {
            os::ReplacingFile file(folder.file(L"target"));
            EXPECT_EQ(file.ok(), c.opens);
            c.act(file);
        }
        EXPECT_EQ(folder_snapshot(folder.path()), before);
    }
}

TEST(ReplacingFile, AMissingFolderOpensNothing) {
    TempFolder folder;
    os::ReplacingFile file(folder.file(L"missing\\target"));
    EXPECT_FALSE(file.ok());
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_EQ(file.errors()[0], L"can't open file");
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(names_in(folder.path()).empty());
}

// What a name may hold before the write: a link to a file outside, a link
// naming nothing, a second name of a file outside, a file of someone else.
enum class Planted { link, dangling_link, hard_link, file };

const struct PlantedCase {
    const char* what;
    Planted planted;
} planted_cases[] = {
    {"a symbolic link to a file outside", Planted::link},
    {"a symbolic link naming nothing", Planted::dangling_link},
    {"a hard link to a file outside", Planted::hard_link},
    {"a file of its own", Planted::file},
};

// Plants it at the name; the link, when one, lives as long as the result.
std::unique_ptr<UnixLink> plant(Planted planted, const std::wstring& at, const TempFolder& outside) {
    switch (planted) {
    case Planted::link: return std::make_unique<UnixLink>(at, outside.file(L"victim.txt"));
    case Planted::dangling_link: return std::make_unique<UnixLink>(at, outside.file(L"missing.txt"));
    case Planted::hard_link: EXPECT_TRUE(CreateHardLinkW(at.c_str(), outside.file(L"victim.txt").c_str(), nullptr)); break;
    case Planted::file: {
        HANDLE file = CreateFileW(at.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD done = 0;
        WriteFile(file, "someone's", 9, &done, nullptr);
        CloseHandle(file);
        break;
    }
    }
    return nullptr;
}

TEST(ReplacingFile, NothingAtTheNewFilesNamesIsWrittenThroughOrRemoved) {
    for (const PlantedCase& c : planted_cases) {
        SCOPED_TRACE(c.what);
        TempFolder outside;
        outside.write(L"victim.txt", "the user's own");
        TempFolder folder;
        folder.write(L"target", "old");
        // The first two names, so that the third is the one taken.
        std::unique_ptr<UnixLink> first = plant(c.planted, folder.file(new_name(1)), outside);
        std::unique_ptr<UnixLink> second = plant(c.planted, folder.file(new_name(2)), outside);
        if (first) {
            ASSERT_TRUE(first->made() && second->made());
        }
        const std::set<std::wstring> before = names_in(folder.path());
        const std::string planted_bytes = TempFolder::read(folder.file(new_name(1)));

        EXPECT_TRUE(replace(folder.file(L"target"), "new"));
        EXPECT_EQ(TempFolder::read(folder.file(L"target")), "new");
        EXPECT_EQ(TempFolder::read(outside.file(L"victim.txt")), "the user's own");
        EXPECT_FALSE(TempFolder::exists(outside.file(L"missing.txt")));
        EXPECT_EQ(names_in(outside.path()), std::set<std::wstring>{L"victim.txt"});
        EXPECT_EQ(names_in(folder.path()), before) << "what was planted stays";
        if (first) {
            EXPECT_TRUE(first->there() && second->there());
        }
        EXPECT_EQ(TempFolder::read(folder.file(new_name(1))), planted_bytes);
        EXPECT_EQ(TempFolder::read(folder.file(new_name(2))), planted_bytes);
    }
}

TEST(ReplacingFile, ALinkAtTheTargetIsReplacedNotWhatItNames) {
    for (const PlantedCase& c : planted_cases) {
        if (c.planted == Planted::file) continue;
        SCOPED_TRACE(c.what);
        TempFolder outside;
        outside.write(L"victim.txt", "the user's own");
        TempFolder folder;
        std::unique_ptr<UnixLink> link = plant(c.planted, folder.file(L"target"), outside);
        if (link) {
            ASSERT_TRUE(link->made());
        }

        EXPECT_TRUE(replace(folder.file(L"target"), "new"));
        EXPECT_EQ(TempFolder::read(folder.file(L"target")), "new");
        EXPECT_EQ(TempFolder::read(outside.file(L"victim.txt")), "the user's own");
        EXPECT_EQ(names_in(outside.path()), std::set<std::wstring>{L"victim.txt"});
        EXPECT_EQ(names_in(folder.path()), std::set<std::wstring>{L"target"});
    }
}

}
