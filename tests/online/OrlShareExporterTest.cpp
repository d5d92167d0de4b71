/*
 * Checks how a preset record and its files become share ids, id parts and a manifest. A preset
 * written to a temporary folder is hashed by the exporter, and the tests build the same text by
 * hand and hash it too, so a change in the labels, their order or the line ends shows up as
 * another id. Both ids end in that hash. The manifest test needs no files, since it hands the ids
 * in.
 */
#include "online/OrlShareExporter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <regex>

namespace
{
using orlune::OrlShareExporter;
using orlune::PresetInfo;
using orlune::PresetSourceType;
using orlune::test::TempFolder;
using Strings = std::vector<juce::String>;

// A preset file with its sidecar, as the library keeps them.
struct SharedPreset
{
    SharedPreset()
    {
        record.stateFile = folder / "Deep Bass.orlpreset";
        record.metaFile = folder / "Deep Bass.orlpreset.meta.json";
        // Neither text holds a line break, so the bytes on disk are exactly these characters and
        // the expected hash can be spelled out from them. Each holds a single 2, which the
        // one-byte check relies on.
        record.stateFile.replaceWithText ("<PARAMS_V2/>");
        record.metaFile.replaceWithText (R"({"name": "Deep Bass #2"})");
        record.name = "Deep Bass #2";
        record.author = "Night Owl";
        record.packId = "User";
    }

    TempFolder folder;
    PresetInfo record;
};

juce::String sha256Prefix (const juce::String& text)
{
    // Sixteen hex digits are the first 8 of the digest's 32 bytes. The byte count leaves out the
    // terminating zero, so just the text is hashed.
    return juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString().substring (0, 16);
}

TEST (OrlShareExporter, IdentifiersFollowTheFilesAndTheNames)
{
    SharedPreset preset;
    const auto ids = OrlShareExporter::makeIdentifiers (preset.record);

    // The hash covers the namespace line and both files, each under its label.
    const auto hash = sha256Prefix ("orlune.orlshare.c2.stable-id.v2\npreset.orlpreset\n<PARAMS_V2/>\n"
                                    "preset.orlpreset.meta.json\n{\"name\": \"Deep Bass #2\"}\n");
    EXPECT_EQ (ids.contentHash, hash);
    // "Deep Bass #2" becomes deep-bass-2: lower case, with the space and the # together giving one
    // hyphen.
    EXPECT_EQ (ids.packageId, "community-night-owl-deep-bass-2-" + hash);
    EXPECT_EQ (ids.presetId, "preset-" + hash);
    // 7 characters of prefix and 16 of hash.
    EXPECT_EQ (ids.presetId.length(), 23);
    EXPECT_TRUE (OrlShareExporter::isServerSafeId (ids.packageId));

    const auto again = OrlShareExporter::makeIdentifiers (preset.record);
    EXPECT_EQ (again.packageId, ids.packageId);
    EXPECT_EQ (again.presetId, ids.presetId);

    // Another name over the same files changes only the middle of the package id.
    auto renamed = preset.record;
    // The sidecar on disk keeps the old name, and while there is a sidecar the record's name stays
    // out of the hash.
    renamed.name = "Other";
    const auto renamedIds = OrlShareExporter::makeIdentifiers (renamed);
    EXPECT_EQ (renamedIds.packageId, "community-night-owl-other-" + hash);
    EXPECT_EQ (renamedIds.presetId, ids.presetId);

    // One byte changed in either file changes both ids.
    for (const auto& file : { preset.record.stateFile, preset.record.metaFile })
    {
        const auto original = file.loadFileAsString();
        ASSERT_EQ (original.indexOfChar ('2'), original.lastIndexOfChar ('2')) << "exactly one byte changes";
        file.replaceWithText (original.replace ("2", "3"));
        const auto changed = OrlShareExporter::makeIdentifiers (preset.record);
        EXPECT_NE (changed.packageId, ids.packageId) << file.getFileName();
        EXPECT_NE (changed.presetId, ids.presetId) << file.getFileName();
        // Put back before the next pass, so the sidecar is tried beside an unchanged state file
        // and the hashes after the loop find the first contents again.
        file.replaceWithText (original);
    }

    // Without a sidecar the name, author, pack id and source name stand in for it.
    preset.record.metaFile.deleteFile();
    // The sidecar's label goes with it, leaving four bare lines. The second User comes from the
    // record's source, which the fixture leaves at its default.
    EXPECT_EQ (OrlShareExporter::makeStableContentHash (preset.record),
               sha256Prefix ("orlune.orlshare.c2.stable-id.v2\npreset.orlpreset\n<PARAMS_V2/>\n"
                             "Deep Bass #2\nNight Owl\nUser\nUser\n"));
    // A missing state file is no error: its label stays, and an empty line takes the place of its
    // contents.
    preset.record.stateFile.deleteFile();
    EXPECT_EQ (OrlShareExporter::makeStableContentHash (preset.record),
               sha256Prefix ("orlune.orlshare.c2.stable-id.v2\npreset.orlpreset\n\nDeep Bass #2\nNight Owl\nUser\nUser\n"));
}

TEST (OrlShareExporter, LongNamesFitTheSixtyFourCharacterId)
{
    SharedPreset preset;
    preset.record.author = "An Author Whose Name Goes On And On";
    preset.record.name = juce::String::repeatedString ("Very Long Name ", 6);
    const auto ids = OrlShareExporter::makeIdentifiers (preset.record);
    // 10 characters for "community-", 18 of author, a hyphen, 18 of name, a hyphen and 16 of hash
    // make 64. The parts are cut and the hash is kept whole, so long names that start alike still
    // differ by their files.
    EXPECT_EQ (ids.packageId.length(), 64);
    EXPECT_TRUE (ids.packageId.startsWith ("community-an-author-whose-na-very-long-name-ver-"));
    EXPECT_TRUE (ids.packageId.endsWith ("-" + ids.contentHash));
    EXPECT_TRUE (OrlShareExporter::isServerSafeId (ids.packageId));
}

TEST (OrlShareExporter, TrimIdPartAndServerSafeIds)
{
    // A run of other characters becomes one hyphen, as the two non-ASCII letters do. Hyphens and
    // underscores that a cut leaves at the end go too: ab_-x cut to 3 is ab_, then ab. Uncut, a__
    // keeps its underscores. A limit of 0 still leaves one character, and a part with nothing left
    // becomes preset. The split literal keeps the e out of the hex escape.
    const std::tuple<const char*, int, const char*> parts[] = {
        { "  Night  Owl!! ", 18, "night-owl" },
        { "Gr\xc3\xbc\xc3\x9f" "e", 36, "gr-e" },
        { "abcdefghij-klm", 11, "abcdefghij" },
        { "ab_-x", 3, "ab" },
        { "a__", 10, "a__" },
        { "---", 5, "preset" },
        { "", 5, "preset" },
        { "a--b", 10, "a-b" },
        { "Xyz", 0, "x" },
        { "_-_", 2, "preset" },
    };
    for (const auto& [text, maxLength, expected] : parts)
        EXPECT_EQ (OrlShareExporter::trimIdPart (juce::String::fromUTF8 (text), maxLength), expected) << text;

    // The limit of 64 is inclusive. Blanks around an id are ignored, but blanks inside it are not.
    const std::pair<juce::String, bool> ids[] = {
        { juce::String::repeatedString ("a", 64), true },
        { juce::String::repeatedString ("a", 65), false },
        { "Abc_9-x", true },
        { "  Abc_9-x  ", true },
        { "", false },
        { "   ", false },
        { "a.b", false },
        { "a b", false },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), false },
    };
    for (const auto& [id, safe] : ids)
        EXPECT_EQ (OrlShareExporter::isServerSafeId (id), safe) << id;
}

TEST (OrlShareExporter, ManifestHoldsTwentyMembersInOrder)
{
    PresetInfo record;
    record.name = "Deep Bass";
    record.author = "Night Owl";
    record.packId = "Pack A";
    record.source = PresetSourceType::Pack;
    record.tags.type = { "Bass" };
    record.tags.genre = { "bass", " Techno " };
    record.tags.freeform = { "", " warm " };

    const juce::var meta (new juce::DynamicObject());
    const auto manifest = OrlShareExporter::makeManifest (record, meta, "community-x-1", "preset-1");
    auto* object = manifest.getDynamicObject();
    ASSERT_NE (object, nullptr);

    Strings keys;
    // Properties come back in the order they were set, so the comparison pins the order as well as
    // the names.
    for (const auto& property : object->getProperties())
        keys.push_back (property.name.toString());
    EXPECT_EQ (keys, (Strings { "package_schema_version", "format", "asset_class", "package_id", "preset_id", "title",
                                "name", "creator", "author", "description", "source", "genres", "tags",
                                "preset_meta_schema_version", "orlune_version_min", "exported_by", "exported_utc",
                                "original_source", "original_pack_id", "meta" }));

    EXPECT_EQ ((int) manifest["package_schema_version"], 2);
    EXPECT_EQ (manifest["format"].toString(), "orlune.orlshare");
    EXPECT_EQ (manifest["asset_class"].toString(), "pure_synth");
    EXPECT_EQ (manifest["package_id"].toString(), "community-x-1");
    EXPECT_EQ (manifest["preset_id"].toString(), "preset-1");
    EXPECT_EQ (manifest["title"].toString() + "|" + manifest["name"].toString(), "Deep Bass|Deep Bass");
    EXPECT_EQ (manifest["creator"].toString() + "|" + manifest["author"].toString(), "Night Owl|Night Owl");
    // A missing member would also read as an empty string, so the type is checked first.
    EXPECT_TRUE (manifest["description"].isString());
    EXPECT_EQ (manifest["description"].toString(), "");
    EXPECT_EQ (manifest["source"].toString(), "community");
    EXPECT_EQ ((int) manifest["preset_meta_schema_version"], 3);
    EXPECT_EQ (manifest["orlune_version_min"].toString(), "2.3.0");
    EXPECT_EQ (manifest["exported_by"].toString(), "ORLUNE C2 client");
    EXPECT_TRUE (std::regex_match (manifest["exported_utc"].toString().toStdString(),
                                   std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
        << manifest["exported_utc"].toString();
    EXPECT_NEAR ((double) juce::Time::fromISO8601 (manifest["exported_utc"].toString()).toMilliseconds(),
                 (double) juce::Time::currentTimeMillis(), 60'000.0);
    EXPECT_EQ (manifest["original_source"].toString(), "Pack");
    EXPECT_EQ (manifest["original_pack_id"].toString(), "Pack A");
    EXPECT_EQ (manifest["meta"].getDynamicObject(), meta.getDynamicObject()) << "shared, not copied";

    // Genres keep repeats and case; tags drop repeats ignoring case, the first spelling winning.
    const auto texts = [] (const juce::var& array)
    {
        Strings out;
        for (const auto& v : *array.getArray())
            out.push_back (v.toString());
        return out;
    };
    EXPECT_EQ (texts (manifest["genres"]), (Strings { "bass", "Techno" }));
    // The type goes in first, then genres, then freeform tags, so Bass from the type wins over the
    // genre bass. Blank entries are dropped and the others trimmed.
    EXPECT_EQ (texts (manifest["tags"]), (Strings { "Bass", "Techno", "warm" }));

    record.tags.genre = { " ", "Techno", "Techno" };
    // A source cast from 7 is written as User.
    record.source = static_cast<PresetSourceType> (7);
    const auto second = OrlShareExporter::makeManifest (record, meta, "p", "q");
    EXPECT_EQ (texts (second["genres"]), (Strings { "Techno", "Techno" }));
    EXPECT_EQ (second["original_source"].toString(), "User");
}
} // namespace
