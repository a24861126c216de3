// Files for the tests of every layer: a folder of a test's own under /tmp (mapped as
// drive C: where the test runs the disk services on it), removed afterwards with all it
// holds, and whole files written and read as bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos.h"

namespace ks::test {

// A fresh, empty folder /tmp/<prefix>XXXXXX in `folder`; the test fails where none can
// be made.
inline void makeTempFolder(std::filesystem::path& folder, const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    const char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr) << pattern;
    folder = made;
}

// A fresh folder as above, and the disk services afresh with it as drive C: and the
// current directory.
inline void makeDriveC(std::filesystem::path& folder, const std::string& prefix) {
    ASSERT_NO_FATAL_FAILURE(makeTempFolder(folder, prefix));
    platform::dos::resetDos();
    ASSERT_TRUE(platform::dos::configureDrives("C=" + folder.string(), folder.string(), ""));
}

// Removes a test's folder with all it holds, also where the test left it unwritable.
inline void removeTempFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder, ec);
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

inline std::string readText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace ks::test
