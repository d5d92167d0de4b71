#pragma once

#include "updater/UpdaterRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The release feed: one JSON document per product and channel listing every release record
// ("artifacts") and, per platform and architecture, the current and previous release
// ("selections"). Reading is strict: one bad record makes the whole feed invalid. Pure
// functions; any thread.
namespace plinkhaus::updater
{
// One release record; the field names are the record's keys.
struct Artifact
{
    int32_t schemaVersion = 0;
    std::string productId, channel, semver, clientBuild, platform, arch, installerFilename, url, sha256, minOs,
        releasedAt, notesUrl;
    std::vector<std::string> includes;
    std::optional<std::string> withdrawnAt;
    std::optional<std::string> withdrawalReason;
    std::optional<int64_t> sizeBytes;
    bool isSigned = false; // "signed"
    bool notarized = false;
    bool withdrawn = false;
};

struct Selection
{
    std::string platform;
    std::string arch;
    std::optional<Artifact> current;
    std::optional<Artifact> previous; // validated, never offered
};

struct Catalog
{
    int32_t schemaVersion = 0;
    std::string productId;
    std::string channel;
    std::vector<Artifact> artifacts;
    std::vector<Selection> selections;
};

// Typed member readers of a JSON object. intProperty takes only a number written without
// fraction or exponent; boolProperty only a boolean; stringProperty gives the member's text,
// or empty for a missing member or one of another type.
bool intProperty (const juce::var& value, const char* key, int64_t& out);
bool boolProperty (const juce::var& value, const char* key, bool& out);
std::string stringProperty (const juce::var& value, const char* key);

// The feed, or none when it is not a valid feed document (nesting too deep for the parser
// included).
std::optional<Catalog> parseCatalog (const juce::String& text);

// One release record, or none when a member is missing or of the wrong type or the record
// breaks a validity rule.
std::optional<Artifact> parseArtifact (const juce::var& value);

// The validity rules every release record must pass, whichever platform it is for.
bool isValidC7ReleaseRecord (const Artifact& artifact);

// Exactly 64 characters of "0"-"9" and "a"-"f".
bool isLowercaseSha256 (const std::string& text);

// "YYYY-MM-DDTHH:MM:SSZ" with an optional fraction of seconds before the "Z", naming a real
// calendar time.
bool isC7UtcTimestamp (const std::string& text);
} // namespace plinkhaus::updater
