#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace orlune::test
{
// Makes `root`/home empty but for the XDG folders under it, made again empty.
inline void emptyHome (const std::filesystem::path& root)
{
    std::error_code ignored;
    std::filesystem::remove_all (root / "home", ignored);
    for (const char* sub : { "home", "home/.config", "home/.local/share", "home/.cache" })
        std::filesystem::create_directories (root / sub);
}

// Points HOME and the XDG folders at a fresh temporary folder (named after the program and
// its process id) before anything asks for a path, so no test or benchmark reads or writes
// the real home. Returns the folder, for the caller to remove at exit.
inline std::filesystem::path isolateHome (const std::string& program)
{
    auto root = std::filesystem::temp_directory_path() / (program + "-" + std::to_string (::getpid()));
    std::filesystem::remove_all (root);
    emptyHome (root);

    const auto home = (root / "home").string();
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (root / "home/.cache").c_str(), 1);
    return root;
}
} // namespace orlune::test
