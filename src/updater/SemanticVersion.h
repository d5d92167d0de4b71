#pragma once

#include "updater/UpdaterRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Version texts of the release feed: semantic versions (syntax and precedence of Semantic
// Versioning 2.0.0, ASCII only) and minimum system versions. Pure functions; any thread.
namespace plinkhaus::updater
{
struct SemVersion
{
    uint64_t major = 0;
    uint64_t minor = 0;
    uint64_t patch = 0;
    std::vector<std::string> preRelease; // empty for a release version; build metadata is dropped
};

// The version, or none for a text that is not a semantic version ("v1.2.3", "1.2",
// "01.2.3", "1.2.3-", " 1.2.3" ...).
std::optional<SemVersion> parseSemVer (const std::string& text);

// -1, 0 or 1 by semantic-version precedence (1.0.0-alpha < 1.0.0-alpha.1 < 1.0.0).
int compare (const SemVersion& a, const SemVersion& b);

// A minimum system version: two or three dot-separated numbers on macOS (and Linux), exactly
// three on Windows; a missing third number is 0. None for anything else.
std::optional<OsVersion> parseMinOs (Platform platform, const std::string& text);
} // namespace plinkhaus::updater
