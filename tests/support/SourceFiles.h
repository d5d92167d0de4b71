#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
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

// The text with every comment blanked out (line breaks kept, so line numbers stay); string
// and character literals are left as they are, and a "//" inside one starts no comment.
inline std::string withoutComments (const std::string& text)
{
    std::string out (text);
    enum class In { code, lineComment, blockComment, string, character } in = In::code;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in)
        {
            case In::code:
                if (c == '/' && next == '/')
                    in = In::lineComment;
                else if (c == '/' && next == '*')
                    in = In::blockComment;
                else if (c == '"')
                    in = In::string;
                else if (c == '\'')
                    in = In::character;
                if (in == In::lineComment || in == In::blockComment)
                {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                }
                break;
            case In::lineComment:
                if (c == '\n')
                    in = In::code;
                else
                    out[i] = ' ';
                break;
            case In::blockComment:
                if (c == '*' && next == '/')
                {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    in = In::code;
                }
                else if (c != '\n')
                    out[i] = ' ';
                break;
            case In::string:
            case In::character:
                if (c == '\\')
                    ++i;
                else if (c == (in == In::string ? '"' : '\''))
                    in = In::code;
                break;
        }
    }
    return out;
}
} // namespace orlune::test
