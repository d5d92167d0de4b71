#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace orlune::test
{
// The C++ files (.h and .cpp) below `root`, as paths relative to it, in path order: what the
// source-scanning tests read.
inline std::vector<std::filesystem::path> sourceFilesUnder (const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root))
    {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back (entry.path().lexically_relative (root));
    }
    std::sort (files.begin(), files.end());
    return files;
}
} // namespace orlune::test
