#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

namespace orlune::test
{
// Every file below `root` (.h, .cpp, .inl, ...) but CMake's templates (.in), which are not code
// until configured, as paths relative to it, in path order: what the source-scanning tests read.
inline std::vector<std::filesystem::path> sourceFilesUnder (const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root))
    {
        if (entry.is_regular_file() && entry.path().extension() != ".in")
            files.push_back (entry.path().lexically_relative (root));
    }
    std::sort (files.begin(), files.end());
    return files;
}
} // namespace orlune::test
