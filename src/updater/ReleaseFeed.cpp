/*
 * Converts the feed's JSON into Catalog, Selection and Artifact values and refuses the document at
 * the first thing that does not fit. parseCatalog checks the outer shape and hands each release to
 * parseArtifact, which checks member types and then calls isValidC7ReleaseRecord for the rules on
 * content. The small readers at the top turn a missing member or a wrong type into a plain
 * negative answer, so the parsers need no separate checks for them. Nothing here knows the
 * installation; matching a release to it is left to the code that evaluates the catalog.
 */
#include "updater/ReleaseFeed.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"
#include "updater/AsciiText.h"
#include "updater/NameRules.h"
#include "updater/SemanticVersion.h"
#include "updater/UrlRules.h"

namespace plinkhaus::updater
{
namespace
{
// The pointer refers into the object held by `value`, so it is valid only while that object lives
// and is unchanged. Null stands for anything that is not a JSON object, which lets the helpers
// below take any value.
const juce::NamedValueSet* membersOf (const juce::var& value)
{
    auto* object = value.getDynamicObject();
    return orlune::isJsonObject (value) && object != nullptr ? &object->getProperties() : nullptr;
}

bool hasMember (const juce::var& value, const char* key)
{
    const auto* members = membersOf (value);
    return members != nullptr && members->contains (juce::Identifier (key));
}

// The object has exactly these members.
bool hasExactly (const juce::var& value, std::initializer_list<const char*> keys)
{
    // Equal counts plus the presence of each listed key leave no room for an extra member. This
    // holds only while the keys passed in are distinct.
    const auto* members = membersOf (value);
    if (members == nullptr || members->size() != (int)keys.size())
        return false;
    for (const auto* key : keys)
        if (!members->contains (juce::Identifier (key)))
            return false;
    return true;
}

const juce::var& member (const juce::var& value, const char* key)
{
    // A shared void value stands in for a missing member, so a reference can be returned in every
    // case. A caller that must tell a missing member from a void one has to ask hasMember or
    // hasExactly.
    static const juce::var none;
    const auto* members = membersOf (value);
    const auto* found = members != nullptr ? members->getVarPointer (juce::Identifier (key)) : nullptr;
    return found != nullptr ? *found : none;
}

using ascii::isDigit;

// The number written by the digits of text[from, from + count), or -1.
int digitsValue (const std::string& text, size_t from, size_t count)
{
    // There is no bounds check: the caller must know that the range lies inside the text. Its
    // callers pass two or four digits, so the int cannot overflow; "2024" builds up as 2, 20, 202,
    // 2024.
    int value = 0;
    for (size_t i = from; i < from + count; ++i)
    {
        if (!isDigit (text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// `month` must be 1 to 12, since it indexes the table. By the century rule 1900 has a 28-day
// February and 2000 a 29-day one.
int daysInMonth (int year, int month) noexcept
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace

bool intProperty (const juce::var& value, const char* key, int64_t& out)
{
    const auto& found = member (value, key);
    if (!hasMember (value, key) || !(found.isInt() || found.isInt64()))
        return false;
    out = (int64_t)(juce::int64)found;
    return true;
}

bool boolProperty (const juce::var& value, const char* key, bool& out)
{
    const auto& found = member (value, key);
    if (!found.isBool())
        return false;
    out = (bool)found;
    return true;
}

std::string stringProperty (const juce::var& value, const char* key)
{
    const auto& found = member (value, key);
    return found.isString() ? found.toString().toStdString() : std::string();
}

// Members with unknown names are ignored here, unlike in the feed's root and its selections, so a
// record can gain a member without being refused.
std::optional<Artifact> parseArtifact (const juce::var& value)
{
    if (!orlune::isJsonObject (value))
        return std::nullopt;

    Artifact artifact;
    int64_t schema = 0;
    if (!intProperty (value, "schemaVersion", schema))
        return std::nullopt;
    artifact.schemaVersion = (int32_t)schema;

    // The two arrays are paired by position: a field added to one needs its key at the same place
    // in the other, or texts land in the wrong fields.
    std::string* const texts[] = {
        &artifact.productId, &artifact.channel,           &artifact.semver, &artifact.clientBuild, &artifact.platform,
        &artifact.arch,      &artifact.installerFilename, &artifact.url,    &artifact.sha256,      &artifact.minOs,
        &artifact.notesUrl,  &artifact.releasedAt};
    const char* const textKeys[] = {"productId",         "channel", "semver", "clientBuild", "platform", "arch",
                                    "installerFilename", "url",     "sha256", "minOs",       "notesUrl", "releasedAt"};
    for (size_t i = 0; i < std::size (texts); ++i)
    {
        *texts[i] = stringProperty (value, textKeys[i]);
        // stringProperty gives an empty text for a missing member, a wrong type and an empty
        // string alike, so this one test refuses all three.
        if (texts[i]->empty())
            return std::nullopt;
    }

    if (!boolProperty (value, "signed", artifact.isSigned) || !boolProperty (value, "notarized", artifact.notarized) ||
        !boolProperty (value, "withdrawn", artifact.withdrawn))
        return std::nullopt;

    // The size is optional, but a present one must be a positive whole number. A record without it
    // is valid and can be listed, yet evaluateCatalog does not offer it for download.
    if (hasMember (value, "sizeBytes"))
    {
        int64_t size = 0;
        if (!intProperty (value, "sizeBytes", size) || size <= 0)
            return std::nullopt;
        artifact.sizeBytes = size;
    }

    if (hasMember (value, "includes"))
    {
        // A member that is present but not an array, null included, refuses the record; only
        // leaving it out means "no includes".
        const auto* includes = member (value, "includes").getArray();
        if (includes == nullptr)
            return std::nullopt;
        for (const auto& element : *includes)
        {
            if (!element.isString() || element.toString().isEmpty())
                return std::nullopt;
            artifact.includes.push_back (element.toString().toStdString());
        }
    }

    // Both texts are optional. An empty one passes this type check but is still stored, so that
    // the validity rules below get to judge it.
    for (auto [key, field] :
         {std::pair{"withdrawnAt", &artifact.withdrawnAt}, std::pair{"withdrawalReason", &artifact.withdrawalReason}})
    {
        if (!hasMember (value, key))
            continue;
        if (!member (value, key).isString())
            return std::nullopt;
        *field = member (value, key).toString().toStdString();
    }

    if (!isValidC7ReleaseRecord (artifact))
        return std::nullopt;
    return artifact;
}

std::optional<Catalog> parseCatalog (const juce::String& text)
{
    const auto root = orlune::parsing::parseJson (text);
    if (!orlune::isJsonObject (root))
        return std::nullopt;

    Catalog catalog;
    int64_t schema = 0;
    if (!intProperty (root, "schemaVersion", schema))
        return std::nullopt;
    catalog.schemaVersion = (int32_t)(uint32_t)(uint64_t)schema;
    // A missing or mistyped product or channel becomes an empty text here and does not fail the
    // parse. The evaluation later reports it as a mismatch with the configured one.
    catalog.productId = stringProperty (root, "productId");
    catalog.channel = stringProperty (root, "channel");

    // The root must have these five members and no other, so adding a member to the feed's top
    // level makes this parser refuse it.
    if (!hasExactly (root, {"schemaVersion", "productId", "channel", "artifacts", "selections"}))
        return std::nullopt;
    const auto* artifacts = member (root, "artifacts").getArray();
    const auto* selections = member (root, "selections").getArray();
    if (artifacts == nullptr || selections == nullptr)
        return std::nullopt;

    for (const auto& element : *artifacts)
    {
        auto artifact = parseArtifact (element);
        if (!artifact)
            return std::nullopt;
        catalog.artifacts.push_back (std::move (*artifact));
    }

    for (const auto& element : *selections)
    {
        if (!hasExactly (element, {"platform", "arch", "current", "previous"}))
            return std::nullopt;

        Selection selection;
        selection.platform = stringProperty (element, "platform");
        selection.arch = stringProperty (element, "arch");
        for (auto [key, field] : {std::pair{"current", &selection.current}, std::pair{"previous", &selection.previous}})
        {
            const auto& release = member (element, key);
            // hasExactly has already shown that the key exists, so a void value means the feed
            // states that there is no such release. The optional stays empty; any other value must
            // parse as a full record.
            if (release.isVoid())
                continue;
            *field = parseArtifact (release);
            if (!*field)
                return std::nullopt;
        }
        catalog.selections.push_back (std::move (selection));
    }
    return catalog;
}

bool isValidC7ReleaseRecord (const Artifact& artifact)
{
    if (artifact.schemaVersion != 1 || !hasNonWhitespace (artifact.productId) || !hasNonWhitespace (artifact.channel) ||
        !parseSemVer (artifact.semver) || !hasNonWhitespace (artifact.clientBuild))
        return false;

    // An unsigned Windows record is valid at this point, because the configuration decides later
    // whether it may be offered. An unsigned or not notarized macOS record is invalid and so takes
    // the whole feed with it. Any other platform name is refused too.
    if (artifact.platform == "windows")
    {
        if (artifact.arch != "x64")
            return false;
    }
    else if (artifact.platform == "macos")
    {
        if ((artifact.arch != "arm64" && artifact.arch != "x86_64" && artifact.arch != "universal") ||
            !artifact.isSigned || !artifact.notarized)
            return false;
    }
    else
    {
        return false;
    }

    const auto url = parseC7HttpsUrl (artifact.url, true);
    if (!url || url->pathSegments.size() < 3)
        return false;
    // Ties the download address to the record: its path must end in product, version and file
    // name. For version 1.2.0 and file "setup.exe" the last two segments are "1.2.0" and
    // "setup.exe". Segments before the last three are free. The size test above keeps `n - 3` from
    // wrapping.
    const auto& segments = url->pathSegments;
    const auto n = segments.size();
    if (segments[n - 3] != artifact.productId || segments[n - 2] != artifact.semver ||
        segments[n - 1] != artifact.installerFilename)
        return false;

    if (!isC7InstallerFilename (artifact.installerFilename) || !isLowercaseSha256 (artifact.sha256) ||
        !hasNonWhitespace (artifact.minOs) || !isC7UtcTimestamp (artifact.releasedAt) ||
        !parseC7HttpsUrl (artifact.notesUrl, false))
        return false;

    if (artifact.sizeBytes && *artifact.sizeBytes == 0)
        return false;
    for (const auto& include : artifact.includes)
        if (include.empty())
            return false;
    if (artifact.withdrawnAt && !isC7UtcTimestamp (*artifact.withdrawnAt))
        return false;
    return !artifact.withdrawalReason || hasNonWhitespace (*artifact.withdrawalReason);
}

bool isLowercaseSha256 (const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (char c : text)
        if (!isDigit (c) && (c < 'a' || c > 'f'))
            return false;
    return true;
}

bool isC7UtcTimestamp (const std::string& text)
{
    // The length test comes first because the fixed positions up to 16 are read right after it.
    if (text.size() < 20 || text.back() != 'Z' || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return false;

    const int year = digitsValue (text, 0, 4);
    const int month = digitsValue (text, 5, 2);
    const int day = digitsValue (text, 8, 2);
    const int hour = digitsValue (text, 11, 2);
    const int minute = digitsValue (text, 14, 2);
    const int second = digitsValue (text, 17, 2);
    // digitsValue gives -1 for a non-digit, which the lower bounds catch. The month is tested
    // before daysInMonth uses it as an index. Second 60 is refused, so a leap second cannot be
    // written.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth (year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;

    if (text.size() == 20)
        return true;
    // A fraction needs at least one digit: "12:00:00.Z" makes 21 characters and fails,
    // "12:00:00.5Z" makes 22 and passes.
    if (text.size() < 22 || text[19] != '.')
        return false;
    // Stops before the last character, which is the "Z" checked at the top.
    for (size_t i = 20; i + 1 < text.size(); ++i)
        if (!isDigit (text[i]))
            return false;
    return true;
}
} // namespace plinkhaus::updater
