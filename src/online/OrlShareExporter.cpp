/*
 * Derives what identifies and describes a share package from one preset record: a content hash,
 * the two ids built on it, and the manifest. makeIdentifiers hashes the files first, then fits
 * readable author and name parts in front of the hash; makeManifest takes finished ids and writes
 * them beside the record's fields. Labels, separators and lengths all feed into the ids, so
 * changing one gives unchanged presets new ids.
 */
#include "online/OrlShareExporter.h"

#include "core/AppendUniqueString.h"
#include "core/ClientVersion.h"
#include "presets/PresetStorage.h"

#include <juce_cryptography/juce_cryptography.h>

namespace orlune
{
namespace
{
const char* const hashNamespaceLine = "orlune.orlshare.c2.stable-id.v2";
const juce::String packageIdPrefix ("community-");
const juce::String presetIdPrefix ("preset-");
constexpr int maxIdLength = 64;
constexpr int contentHashDigits = 16;
constexpr int authorPartLength = 18;
constexpr int namePartLength = 36;

// Writes the text as UTF-8 without a terminator. The line feed marks its end, so "ab" then "c"
// hashes differently from "a" then "bc".
void appendLine (juce::MemoryOutputStream& out, const juce::String& text)
{
    out << text;
    out.writeByte ('\n');
}

// A labelled section of the hashed bytes: the label, then the file's bytes when it is a
// regular file that loads (nothing otherwise), each followed by a line feed.
void appendFileSection (juce::MemoryOutputStream& out, const juce::String& label, const juce::File& file)
{
    appendLine (out, label);
    juce::MemoryBlock bytes;
    if (file.existsAsFile() && file.loadFileAsData (bytes))
        out << bytes;
    out.writeByte ('\n');
}

juce::String removeTrailing (juce::String text, juce::juce_wchar c)
{
    while (text.endsWithChar (c))
        text = text.dropLastCharacters (1);
    return text;
}
} // namespace

OrlShareExporter::Identifiers OrlShareExporter::makeIdentifiers (const PresetInfo& record)
{
    Identifiers ids;
    ids.contentHash = makeStableContentHash (record);

    const auto hashPart = trimIdPart (ids.contentHash, contentHashDigits);
    // With a 16-digit hash this is 64 - 10 - 17 = 37. The middle can reach 18 + 1 + 36 = 55
    // characters, so it is the part that gets cut, while the hash at the end stays whole and keeps
    // presets with the same long names apart.
    const auto budget = maxIdLength - packageIdPrefix.length() - (1 + hashPart.length());
    // Author "Ana B." and name "Warm Pad!" become "ana-b-warm-pad"; a blank author contributes
    // "preset".
    const auto middle = trimIdPart (trimIdPart (record.author, authorPartLength) + "-"
                                        + trimIdPart (record.name, namePartLength),
                                    juce::jmax (budget, 1));

    ids.packageId = trimIdPart (packageIdPrefix + middle + "-" + hashPart, maxIdLength);
    ids.presetId = trimIdPart (presetIdPrefix + ids.contentHash, maxIdLength);
    return ids;
}

juce::var OrlShareExporter::makeManifest (const PresetInfo& record, const juce::var& meta,
                                          const juce::String& packageId, const juce::String& presetId)
{
    juce::Array<juce::var> tags;
    for (const auto& tag : flattenTags (record.tags))
        tags.add (tag);

    auto* manifest = new juce::DynamicObject();
    // This version, the asset class and the ids are also what verifyLocalPackage gives the
    // verifier as expected values, so they have to change together.
    manifest->setProperty ("package_schema_version", 2);
    manifest->setProperty ("format", "orlune.orlshare");
    manifest->setProperty ("asset_class", "pure_synth");
    manifest->setProperty ("package_id", packageId);
    manifest->setProperty ("preset_id", presetId);
    manifest->setProperty ("title", record.name);
    manifest->setProperty ("name", record.name);
    manifest->setProperty ("creator", record.author);
    manifest->setProperty ("author", record.author);
    manifest->setProperty ("description", record.description);
    manifest->setProperty ("source", "community");
    manifest->setProperty ("genres", makeStringArrayVar (record.tags.genre));
    manifest->setProperty ("tags", tags);
    manifest->setProperty ("preset_meta_schema_version", PresetStorage::sidecarSchemaVersion);
    manifest->setProperty ("orlune_version_min", build::getClientVersionString());
    manifest->setProperty ("exported_by", "ORLUNE C2 client");
    // Taken from the clock, so repeated exports of an unchanged preset can share their ids and
    // still differ in bytes.
    manifest->setProperty ("exported_utc", juce::Time::getCurrentTime().toISO8601 (true));
    manifest->setProperty ("original_source", presetSourceName (record.source));
    manifest->setProperty ("original_pack_id", record.packId);
    manifest->setProperty ("meta", meta);
    // The returned var takes a counted reference to the object, which is freed with the last var
    // that holds it.
    return manifest;
}

juce::String OrlShareExporter::makeStableContentHash (const PresetInfo& record)
{
    juce::MemoryOutputStream bytes;
    appendLine (bytes, hashNamespaceLine);
    appendFileSection (bytes, "preset.orlpreset", record.stateFile);

    // The sidecar's bytes stand in for the record's fields. Without a sidecar the fields are
    // hashed themselves, so renaming the preset then changes the hash.
    if (record.metaFile.existsAsFile())
    {
        appendFileSection (bytes, "preset.orlpreset.meta.json", record.metaFile);
    }
    else
    {
        for (const auto& field : { record.name, record.author, record.packId, presetSourceName (record.source) })
            appendLine (bytes, field);
    }

    return juce::SHA256 (bytes.getData(), bytes.getDataSize()).toHexString().substring (0, contentHashDigits);
}

juce::String OrlShareExporter::trimIdPart (juce::String text, int maxLength)
{
    text = text.trim().toLowerCase();

    juce::String part;
    bool lastWasHyphen = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (kept)
            part += c;
        else if (! lastWasHyphen)
            part += '-';
        else
            continue;
        // Remembers whether the output now ends in a hyphen. In "a & b" the first space writes
        // one, and the "&" and the second space are skipped, giving "a-b".
        lastWasHyphen = ! kept || c == '-';
    }

    while (part.startsWithChar ('-'))
        part = part.substring (1);
    part = removeTrailing (part, '-');
    // A literal hyphen is kept even after a substituted one, so "a -b" arrives here as "a--b". One
    // pass over "----" still leaves "--", hence the loop.
    while (part.contains ("--"))
        part = part.replace ("--", "-");

    if (part.isEmpty())
        return "preset";
    if (part.length() <= maxLength)
        return part;

    // Cutting can leave a separator at the new end: "warm-pad" cut to 5 is "warm-", which becomes
    // "warm".
    part = removeTrailing (removeTrailing (part.substring (0, juce::jmax (maxLength, 1)), '-'), '_');
    return part.isEmpty() ? juce::String ("preset") : part;
}

bool OrlShareExporter::isServerSafeId (const juce::String& id)
{
    const auto trimmed = id.trim();
    if (trimmed.isEmpty() || trimmed.length() > maxIdLength)
        return false;

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Upper case passes although trimIdPart does not produce it; ids read back from a built
        // package are checked here too.
        if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    }
    return true;
}

juce::var OrlShareExporter::makeStringArrayVar (const std::vector<juce::String>& values)
{
    juce::Array<juce::var> array;
    for (const auto& value : values)
        if (const auto trimmed = value.trim(); trimmed.isNotEmpty())
            array.add (trimmed);
    return array;
}

juce::StringArray OrlShareExporter::flattenTags (const TagSet& tags)
{
    juce::StringArray flat;
    for (const auto& tag : tags.flattenAll())
        appendUniqueString (flat, tag);
    return flat;
}
} // namespace orlune
