/*
 * Exercises the two files that make up a stored preset: the state file with the sound as XML, and
 * the JSON sidecar beside it with the library's details. The sidecar tests write JSON by hand or
 * through saveMeta and read it with loadMeta, which replaces what it can't use by fallbacks
 * instead of failing. The state tests run trees through validation, saving and loading, and check
 * that a refused or failed save leaves the existing files as they were. At the end, deeply nested
 * and randomly damaged files go through the same readers. Tests that touch the disk work in a
 * TempFolder of their own.
 */
#include "presets/PresetStorage.h"

#include "core/DisplayText.h"

#include "keyseal/LockTrees.h"
#include "presets/PresetFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <unistd.h>

namespace
{
using orlune::PresetInfo;
using orlune::PresetSourceType;
using orlune::PresetStorage;
using orlune::test::TempFolder;
using orlune::test::writeSidecar;
using orlune::test::writeStateFile;

// Describes the entry for a state file that exists but has no usable sidecar: the name comes from
// the file name and both times from the file's modification time. The time is read from disk again
// here, so the state file must not be rewritten between loadMeta and this call.
void expectMinimalEntry (const PresetInfo& entry, const juce::File& stateFile)
{
    EXPECT_EQ (entry.stateFile, stateFile);
    EXPECT_EQ (entry.metaFile, PresetStorage::metaFileFor (stateFile));
    EXPECT_EQ (entry.name, stateFile.getFileNameWithoutExtension());
    EXPECT_EQ (entry.author, "Unknown");
    EXPECT_EQ (entry.source, PresetSourceType::User);
    EXPECT_EQ (entry.packId, "User");
    EXPECT_EQ (entry.createdUtc, stateFile.getLastModificationTime());
    EXPECT_EQ (entry.modifiedUtc, stateFile.getLastModificationTime());
    EXPECT_FALSE (entry.generated.has_value());
}

TEST (PresetStorageMeta, SidecarPathReplacesTheLastExtension)
{
    const TempFolder dir;
    // For a preset file the result is its full name, extension included, with ".meta.json" after
    // it.
    EXPECT_EQ (PresetStorage::metaFileFor (dir / "Pad 1.orlpreset").getFileName(), "Pad 1.orlpreset.meta.json");
}

TEST (PresetStorageMeta, MissingOrUnusableSidecarGivesTheMinimalEntry)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Warm Keys.orlpreset");

    expectMinimalEntry (PresetStorage::loadMeta (stateFile), stateFile);

    // The first two texts do not parse to anything usable. The last two are valid JSON but not
    // objects, so they have no members to read and must count as no sidecar at all.
    for (const auto* sidecar : { "", "this is not json", "[1, 2, 3]", "42" })
    {
        writeSidecar (stateFile, sidecar);
        SCOPED_TRACE (sidecar);
        expectMinimalEntry (PresetStorage::loadMeta (stateFile), stateFile);
    }
}

// Without a state file there is no modification time to borrow and no default author: the name
// still comes from the path, but the author stays empty and the time stays at zero, unlike in
// expectMinimalEntry.
TEST (PresetStorageMeta, MissingStateFileGivesTheBareEntry)
{
    const TempFolder dir;
    const auto entry = PresetStorage::loadMeta (dir / "Gone.orlpreset");
    EXPECT_EQ (entry.name, "Gone");
    EXPECT_EQ (entry.author, "");
    EXPECT_EQ (entry.createdUtc.toMilliseconds(), 0);
}

TEST (PresetStorageMeta, WronglyTypedMembersFallBackOneByOne)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Odd.orlpreset");
    // Nearly each member here has the wrong type, an odd value or stray blanks. One bad member
    // must not cost the others, so the checks below go through them one at a time.
    writeSidecar (stateFile, R"({"name": "", "author": 7, "source": " Community ", "favorite": 1,
        "rating": "5", "usageCount": 3.9, "createdUtc": "yesterday",
        "tags": {"type": ["Pad", "pad", 3, " Keys "], "genre": "Ambient"},
        "analysis": {"brightness": 1, "lfoCount": -2.5, "forgeUsed": 1, "macroUsed": [1, "2", 3.7],
                     "wtSets": [" Glass ", 4]},
        "macroSnapshot": [3, "x", {"name": "Cut"}],
        "generated": {"system": 5, "sourcePresetIds": ["a", 1, "b"], "createdUtc": "not parsed"}})");

    const auto entry = PresetStorage::loadMeta (stateFile);
    // An empty name is still text and is kept; the file name steps in only when there is no usable
    // name. The author is a number, so it gets the default.
    EXPECT_EQ (entry.name, "");
    EXPECT_EQ (entry.author, "Unknown");
    // The source is matched after trimming, and "Community" is read as the online catalog.
    EXPECT_EQ (entry.source, PresetSourceType::OnlineCatalog);
    EXPECT_EQ (entry.packId, "User");
    // Types are not converted into one another: the number 1 is not a true, and the text "5" is
    // not a rating of 5.
    EXPECT_FALSE (entry.favorite);
    EXPECT_EQ (entry.rating, 0.0);
    EXPECT_EQ (entry.usageCount, 3);
    // The two times show two different fallbacks. createdUtc is present but can't be parsed, which
    // gives time zero; modifiedUtc is absent, which gives the state file's modification time.
    EXPECT_EQ (entry.createdUtc.toMilliseconds(), 0);
    EXPECT_EQ (entry.modifiedUtc, stateFile.getLastModificationTime());

    // The list ["Pad", "pad", 3, " Keys "] loses "pad" as a repeat in another case and 3 as not
    // being text, and " Keys " is trimmed. The genre is a lone text rather than an array, so it
    // gives no tags.
    EXPECT_EQ (entry.tags.type, (std::vector<juce::String> { "Pad", "Keys" }));
    EXPECT_TRUE (entry.tags.genre.empty());

    EXPECT_EQ (entry.analysis.brightness, 1.0f);
    // Fractions are cut toward zero: -2.5 gives -2 here, and in macroUsed 3.7 gives 3 while the
    // text "2" is skipped.
    EXPECT_EQ (entry.analysis.lfoCount, -2);
    EXPECT_FALSE (entry.analysis.forgeUsed);
    EXPECT_EQ (entry.analysis.macroUsed, (std::vector<int> { 1, 3 }));
    // Unlike tags, these names keep their blanks; only the number is dropped.
    EXPECT_EQ (entry.analysis.wtSets, (std::vector<juce::String> { " Glass " }));

    // Only the object in the array counts as a macro. It has no value member, so its value falls
    // back to zero.
    ASSERT_EQ (entry.macroSnapshot.size(), 1u);
    EXPECT_EQ (entry.macroSnapshot[0].name, "Cut");
    EXPECT_EQ (entry.macroSnapshot[0].value, 0.0f);

    // An object is enough for provenance to be present, even with a wrongly typed system, which
    // gets its default name. Its createdUtc is kept as plain text and not parsed, so any wording
    // survives.
    ASSERT_TRUE (entry.generated.has_value());
    EXPECT_EQ (entry.generated->system, "OrluneIntentEngine");
    EXPECT_EQ (entry.generated->sourcePresetIds, (juce::StringArray { "a", "b" }));
    EXPECT_EQ (entry.generated->createdUtc, "not parsed");
}

// Each member that should hold an object holds an array instead and must read as if it were
// absent, while the valid name beside them is still taken.
TEST (PresetStorageMeta, ArraysAreNotObjects)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Arrays.orlpreset");
    writeSidecar (stateFile, R"({"name": "N", "tags": [["Pad"]], "analysis": [1, 2],
        "macroSnapshot": [["Cut", 1]], "generated": ["OrluneIntentEngine"]})");

    const auto entry = PresetStorage::loadMeta (stateFile);
    EXPECT_EQ (entry.name, "N");
    EXPECT_TRUE (entry.tags.flattenAll().empty());
    EXPECT_TRUE (entry.analysis.isAllDefault());
    EXPECT_TRUE (entry.macroSnapshot.empty());
    EXPECT_FALSE (entry.generated.has_value());
}

// A sidecar's texts of megabytes were taken whole: a 4 MB name was measured and drawn in every
// menu and list row that lists the preset. Each drawn text keeps its first characters up to the
// bound the catalog's texts keep (characters, not bytes); one at the bound is kept whole.
TEST (PresetStorageMeta, DrawnTextsKeepAtMostTheCatalogsLength)
{
    // The pattern has 8 characters, four of which take two bytes in UTF-8, so 12 bytes. Repeated
    // 524288 times it gives 4194304 characters in 6291456 bytes, which makes a bound counted in
    // bytes cut at a different place than one counted in characters.
    const auto huge = juce::String::repeatedString (juce::String::fromUTF8 ("Ünïcödé "), 4 * 1024 * 1024 / 8);
    const auto bounded = huge.substring (0, orlune::kMaxDisplayTextLength);
    ASSERT_GT (huge.getNumBytesAsUTF8(), 4u * 1024 * 1024);
    const TempFolder dir;
    for (const auto& [what, text, kept] : {std::tuple {"megabytes", huge, bounded},
                                           std::tuple {"exactly the bound", bounded, bounded}})
    {
        SCOPED_TRACE (what);
        const auto stateFile = writeStateFile (dir / "Long.orlpreset");
        // The var that wraps each of these objects holds a counted reference to it, so nothing
        // here deletes them by hand.
        auto* sidecar = new juce::DynamicObject();
        for (const char* member : {"name", "author", "description", "packId"})
            sidecar->setProperty (member, text);
        auto* tags = new juce::DynamicObject();
        tags->setProperty ("freeform", juce::Array<juce::var> {text, "short"});
        sidecar->setProperty ("tags", tags);
        writeSidecar (stateFile, juce::JSON::toString (juce::var (sidecar), true));

        const auto entry = PresetStorage::loadMeta (stateFile);
        EXPECT_EQ (entry.name, kept);
        EXPECT_EQ (entry.author, kept);
        EXPECT_EQ (entry.description, kept);
        EXPECT_EQ (entry.packId, kept);
        // Tags are trimmed as well as bounded. The pattern ends in a blank, so the cut may leave
        // one at the end, which a tag loses but the four texts above keep. The short tag shows
        // that a long neighbour does not affect it.
        EXPECT_EQ (entry.tags.freeform, (std::vector<juce::String> {kept.trim(), "short"}));
    }
}

TEST (PresetStorageMeta, IntegerMembersTruncateTowardZeroAndSaturate)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Counts.orlpreset");
    // The huge values lie far outside int, where a plain cast would be undefined behaviour, so
    // they must stop at the nearest limit. A bool and a quoted number are not numbers and give 0.
    const std::pair<const char*, int> cases[] = {
        { "3.9", 3 }, { "-2.5", -2 }, { "12", 12 }, { "1e300", std::numeric_limits<int>::max() },
        { "-1e300", std::numeric_limits<int>::min() }, { "true", 0 }, { "\"4\"", 0 },
    };
    for (const auto& [json, expected] : cases)
    {
        writeSidecar (stateFile, juce::String ("{\"usageCount\": ") + json + "}");
        EXPECT_EQ (PresetStorage::loadMeta (stateFile).usageCount, expected) << json;
    }
}

// Builds an entry whose values mostly differ from the fallbacks of loadMeta, so that a field lost
// on the way to disk or back shows up as a mismatch. Only the fields are filled in; the caller
// must have created the state file before it can save the entry.
PresetInfo makeFullEntry (const juce::File& stateFile)
{
    PresetInfo entry;
    entry.stateFile = stateFile;
    entry.metaFile = PresetStorage::metaFileFor (stateFile);
    entry.source = PresetSourceType::Pack;
    entry.packId = "Nebula Pack";
    // The quotes and the letter outside ASCII, like the line break in the description, must pass
    // through JSON escaping and UTF-8 unchanged.
    entry.name = "Nebula \"Choir\" ü";
    entry.author = "A. Writer";
    entry.description = "Line one\nline two";
    // The braces here and in the analysis below fill the members by position. Reordering the
    // members of those types would move values to other fields, without a compile error where the
    // types still fit.
    entry.tags = { { "Pad" }, { "Ambient", "Cinematic" }, { "Dark" }, { "Wavetable" }, { "evolving" } };
    entry.analysis = { 0.1f, 0.75f, 0.333333f, 1.5f, 8.0f, 3, 2, { 1, 4, 8 }, true, { "Glass", "Vox" } };
    entry.macroSnapshot = { { "Cutoff", 0.25f }, { "Space", 1.0f } };
    entry.favorite = true;
    // So many digits show whether the number is written with the full precision of a double; a
    // shorter text would read back as another value.
    entry.rating = 3.141592653589793;
    entry.usageCount = 17;
    // Both times end in odd milliseconds, so a format that stores whole seconds would fail the
    // round trip.
    entry.createdUtc = juce::Time (1700000000123);
    entry.modifiedUtc = juce::Time (1710000000999);

    orlune::GeneratedPresetInfo generated;
    generated.generatorVersion = "1.2";
    generated.intentSchemaVersion = "3";
    generated.recipeSchemaVersion = "4";
    generated.compilerVersion = "5";
    generated.sourcePromptHash = "abc123";
    generated.sourcePromptRedacted = "a [redacted] pad";
    generated.sourcePresetIds = juce::StringArray { "seed-1", "seed-2" };
    generated.candidateReportJson = R"({"score": 0.9})";
    generated.createdUtc = "2024-01-02T03:04:05.678Z";
    entry.generated = generated;

    entry.requiredCapabilities = { "orlune.matrix.synapse", "orlune.wt.phi_supersaw" };
    entry.requiredRuntimeCapabilities = { "orlune.wt.phi_supersaw" };
    return entry;
}

// Numbers, floats included, are compared exactly, so their text form must identify the same value
// again. The times must come back from the sidecar too: a save that stamped the present moment, or
// a load that preferred the file's own time, would fail.
TEST (PresetStorageMeta, SaveThenLoadKeepsEveryStoredField)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Nebula.orlpreset");
    const auto saved = makeFullEntry (stateFile);
    ASSERT_TRUE (PresetStorage::saveMeta (saved));

    const auto loaded = PresetStorage::loadMeta (stateFile);
    EXPECT_EQ (loaded.name, saved.name);
    EXPECT_EQ (loaded.author, saved.author);
    EXPECT_EQ (loaded.description, saved.description);
    EXPECT_EQ (loaded.source, saved.source);
    EXPECT_EQ (loaded.packId, saved.packId);
    EXPECT_EQ (loaded.favorite, saved.favorite);
    EXPECT_EQ (loaded.rating, saved.rating);
    EXPECT_EQ (loaded.usageCount, saved.usageCount);
    EXPECT_EQ (loaded.createdUtc, saved.createdUtc);
    EXPECT_EQ (loaded.modifiedUtc, saved.modifiedUtc);
    EXPECT_EQ (loaded.tags.type, saved.tags.type);
    EXPECT_EQ (loaded.tags.genre, saved.tags.genre);
    EXPECT_EQ (loaded.tags.character, saved.tags.character);
    EXPECT_EQ (loaded.tags.engine, saved.tags.engine);
    EXPECT_EQ (loaded.tags.freeform, saved.tags.freeform);

    const auto& a = loaded.analysis;
    const auto& b = saved.analysis;
    EXPECT_EQ (a.brightness, b.brightness);
    EXPECT_EQ (a.movement, b.movement);
    EXPECT_EQ (a.noisiness, b.noisiness);
    EXPECT_EQ (a.bassEnergy, b.bassEnergy);
    EXPECT_EQ (a.polyphony, b.polyphony);
    EXPECT_EQ (a.lfoCount, b.lfoCount);
    EXPECT_EQ (a.msegCount, b.msegCount);
    EXPECT_EQ (a.macroUsed, b.macroUsed);
    EXPECT_EQ (a.forgeUsed, b.forgeUsed);
    EXPECT_EQ (a.wtSets, b.wtSets);

    // The sizes must match before the loop, since it indexes both lists by the saved one's size.
    ASSERT_EQ (loaded.macroSnapshot.size(), saved.macroSnapshot.size());
    for (size_t i = 0; i < saved.macroSnapshot.size(); ++i)
    {
        EXPECT_EQ (loaded.macroSnapshot[i].name, saved.macroSnapshot[i].name);
        EXPECT_EQ (loaded.macroSnapshot[i].value, saved.macroSnapshot[i].value);
    }

    // The assertion has to come first, because the optional is dereferenced right after it.
    ASSERT_TRUE (loaded.generated.has_value());
    const auto& g = *loaded.generated;
    const auto& h = *saved.generated;
    EXPECT_EQ (g.system, h.system);
    EXPECT_EQ (g.generatorVersion, h.generatorVersion);
    EXPECT_EQ (g.intentSchemaVersion, h.intentSchemaVersion);
    EXPECT_EQ (g.recipeSchemaVersion, h.recipeSchemaVersion);
    EXPECT_EQ (g.compilerVersion, h.compilerVersion);
    EXPECT_EQ (g.sourcePromptHash, h.sourcePromptHash);
    EXPECT_EQ (g.sourcePromptRedacted, h.sourcePromptRedacted);
    EXPECT_EQ (g.sourcePresetIds, h.sourcePresetIds);
    EXPECT_EQ (g.candidateReportJson, h.candidateReportJson);
    EXPECT_EQ (g.createdUtc, h.createdUtc);

    EXPECT_EQ (loaded.requiredCapabilities, saved.requiredCapabilities);
    EXPECT_EQ (loaded.requiredRuntimeCapabilities, saved.requiredRuntimeCapabilities);

    // Without provenance the sidecar has no "generated" member and reads back absent.
    auto plain = saved;
    plain.generated.reset();
    // The sidecar of the first save still holds provenance at this point, so the second save must
    // replace the file and not merge into it.
    ASSERT_TRUE (PresetStorage::saveMeta (plain));
    EXPECT_FALSE (PresetStorage::loadMeta (stateFile).generated.has_value());
}

TEST (PresetStorageMeta, SidecarIsOneLineOfJsonWithMembersInOrder)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Order.orlpreset");
    auto entry = makeFullEntry (stateFile);
    entry.requiredRuntimeCapabilities.clear();
    ASSERT_TRUE (PresetStorage::saveMeta (entry));

    // The raw bytes are loaded because reading the file as a string would drop a byte-order mark
    // and hide it from the check.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (entry.metaFile.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_NE (static_cast<unsigned char> (bytes[0]), 0xEF) << "no byte-order mark";
    // The entry's description contains a line break, so this also shows that it is written as an
    // escape and not as a real one.
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_FALSE (text.containsChar ('\r'));

    const auto root = juce::JSON::parse (text);
    ASSERT_TRUE (root.isObject());
    const auto& members = root.getDynamicObject()->getProperties();
    const char* expectedOrder[] = { "schemaVersion", "name", "author", "description", "source", "packId",
                                    "favorite", "rating", "usageCount", "createdUtc", "modifiedUtc", "tags",
                                    "analysis", "macroSnapshot", "preview", "generated",
                                    "requiredCapabilities", "requiredRuntimeCapabilities" };
    // Stops the test on a different count, so the loop can't read past the end of expectedOrder. A
    // new sidecar member has to be added to that list at its place.
    ASSERT_EQ (members.size(), static_cast<int> (std::size (expectedOrder)));
    for (int i = 0; i < members.size(); ++i)
        EXPECT_EQ (members.getName (i).toString(), expectedOrder[i]);

    EXPECT_EQ (static_cast<int> (root["schemaVersion"]), 3);
    EXPECT_EQ (root["source"].toString(), "Pack");
    // A var parsed from a whole number without a decimal point is an int, so this fails if the
    // loudness is written as one. The entry sets nothing for the preview; the block is written all
    // the same.
    EXPECT_TRUE (root["preview"]["lufs"].isDouble());
    EXPECT_EQ (root["preview"]["audioPath"].toString(), "");
    EXPECT_EQ (static_cast<int> (root["preview"]["lengthMs"]), 0);

    // An empty runtime list is written as the general list.
    EXPECT_EQ (juce::JSON::toString (root["requiredRuntimeCapabilities"]),
               juce::JSON::toString (root["requiredCapabilities"]));
}

// A sidecar is never written on its own here: with no state file the save reports failure and
// creates nothing.
TEST (PresetStorageMeta, SaveMetaNeedsAnExistingStateFile)
{
    const TempFolder dir;
    PresetInfo entry;
    entry.stateFile = dir / "Missing.orlpreset";
    entry.metaFile = PresetStorage::metaFileFor (entry.stateFile);
    EXPECT_FALSE (PresetStorage::saveMeta (entry));
    EXPECT_FALSE (entry.metaFile.exists());
}

TEST (PresetStorageState, ValidationCodesAndMessages)
{
    using orlune::test::makeState;
    const auto keySealState = [] (const juce::ValueTree& keySeal) { return orlune::test::keyseal::sound (keySeal); };

    // A bare PARAM without an id property, placed after a valid one.
    auto withEmptyId = makeState ({ "A" });
    withEmptyId.appendChild (juce::ValueTree ("PARAM"), nullptr);

    // Passes for two reasons: "A" and "a" are different ids, and only direct children of the root
    // are checked. Child 2 is the SampleAssets node, after the two parameters, so the second "A"
    // below it is no duplicate.
    auto withOtherChildren = makeState ({ "A", "a" });
    withOtherChildren.appendChild (juce::ValueTree ("SampleAssets"), nullptr);
    withOtherChildren.getChild (2).appendChild (makeState ({ "A" }, "PARAM"), nullptr);

    // Each row gives a state with its expected code and exact message. Code 1 means no tree, 2 a
    // wrong root, 3 a missing or repeated parameter id, 4 a Key Seal subtree that does not
    // compile, and 0 a valid state with an empty message.
    const struct
    {
        const char* label;
        juce::ValueTree state;
        int code;
        juce::String message;
    } cases[] = {
        { "no tree", juce::ValueTree(), 1, "Preset state is not a valid ValueTree." },
        { "wrong root", makeState ({ "A" }, "SOUND"), 2, "Preset state root is 'SOUND', expected 'PARAMS_V2'." },
        { "empty id", withEmptyId, 3, "Preset contains a PARAM without an id." },
        { "duplicate", makeState ({ "A", "a", "A" }), 3, "Preset contains duplicate PARAM id 'A'." },
        { "case-distinct ids, deeper levels ignored", withOtherChildren, 0, "" },
        { "no Key Seal subtree", makeState ({ "A" }), 0, "" },
        { "lock tree that compiles", keySealState (orlune::test::keyseal::keySeal ({})), 0, "" },
        { "lock tree that does not compile", keySealState (orlune::test::keyseal::keySeal ({}, 2)), 4,
          "Key Seal compile: unsupported schema version 2." },
    };

    for (const auto& c : cases)
    {
        const auto result = PresetStorage::validateStateTree (c.state);
        EXPECT_EQ (result.code, c.code) << c.label;
        EXPECT_EQ (result.message, c.message) << c.label;

        // The library scan checks the parsed file instead of a tree, with the same verdicts.
        if (const auto xml = c.state.createXml())
        {
            // A tree that is not valid has no XML form, so the first row is checked as a tree
            // only.
            const auto fromXml = PresetStorage::validateStateXml (*xml);
            EXPECT_EQ (fromXml.code, c.code) << c.label << " (as XML)";
            EXPECT_EQ (fromXml.message, c.message) << c.label << " (as XML)";
        }
    }
}

TEST (PresetStorageState, SaveCreatesFoldersAndWritesVerifiedXml)
{
    const TempFolder dir;
    // Neither "new" nor "deeper" exists yet, so the save has to create both levels.
    const auto target = dir / "new/deeper/Bass One.orlpreset";
    const auto state = orlune::test::makeState ({ "OSC1_FINE", "MASTER_LEVEL" });

    // Starts with old text to show that a successful save clears the message instead of leaving it
    // alone.
    juce::String error = "stale";
    ASSERT_TRUE (PresetStorage::saveStateTree (target, state, &error)) << error;
    EXPECT_TRUE (error.isEmpty());

    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Reads the file back and compares whole trees, so a parameter or property lost in the XML
    // would be noticed.
    EXPECT_TRUE (PresetStorage::loadStateTree (target).isEquivalentTo (state));

    // Overwriting replaces the content and leaves no staging file behind.
    const auto second = orlune::test::makeState ({ "FILTER1_CUTOFF" });
    ASSERT_TRUE (PresetStorage::saveStateTree (target, second, &error)) << error;
    EXPECT_TRUE (PresetStorage::loadStateTree (target).isEquivalentTo (second));
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (PresetStorageState, RefusedSavesWriteNothing)
{
    const TempFolder dir;
    const auto existing = writeStateFile (dir / "Keep.orlpreset");
    const auto before = existing.loadFileAsString();

    // The rows are an empty path, a bad state for a new folder and a bad state for an existing
    // file. All three must be turned down before the disk is touched.
    const struct
    {
        juce::File target;
        juce::ValueTree state;
        juce::String error;
    } cases[] = {
        { juce::File(), orlune::test::makeState(), "Preset destination path is empty." },
        { dir / "fresh/Wrong.orlpreset", orlune::test::makeState ({ "A" }, "SOUND"),
          "Preset state failed pre-save validation: Preset state root is 'SOUND', expected 'PARAMS_V2'." },
        { existing, orlune::test::makeState ({ "A", "A" }),
          "Preset state failed pre-save validation: Preset contains duplicate PARAM id 'A'." },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (PresetStorage::saveStateTree (c.target, c.state, &error));
        EXPECT_EQ (error, c.error);
    }

    // The folder's absence proves the order of steps: the state is validated before missing
    // folders are created.
    EXPECT_FALSE ((dir / "fresh").exists());
    EXPECT_EQ (existing.loadFileAsString(), before);
    EXPECT_EQ (dir.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

// A save the file system refuses says which file or folder and why, after the step's own
// words, also where permissions do not hold a writer back (root); nothing is left behind and
// a file it would have replaced is kept.
TEST (PresetStorageState, AFailedWriteNamesTheFileOrFolderAndTheSystemsReason)
{
    const TempFolder dir;
    const auto blocker = dir / "a file";
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));
    // A folder with the target's own name, with something in it so that its survival can be
    // checked at the end.
    ASSERT_TRUE ((dir / "Taken.orlpreset/inside").createDirectory());
    // The target's name fits the file system, its hidden staging file's does not.
    const auto longName = juce::String::repeatedString ("n", 240) + ".orlpreset";
    ASSERT_TRUE ((dir / "read-only").createDirectory());

    struct Case
    {
        const char* what;
        juce::File target;
        juce::String error;
        // Set for the row that relies on folder permissions. The other rows fail because of what
        // is on the disk or the length of a name, whoever runs the test.
        bool needsNonRoot = false;
    };
    // The first two rows differ in depth but must both name the blocking file, not the folder that
    // was asked for. The long name has 240 + 10 = 250 characters, within the usual limit of 255
    // bytes; the staging name is longer and goes over it. Messages name the target even when the
    // staging file is what failed.
    const Case cases[] = {
        {"a file in the way of the folder", blocker.getChildFile ("sub/Pad.orlpreset"),
         "Could not create preset directory: " + blocker.getFullPathName() + " is a file, not a folder."},
        {"a file in the place of the folder", blocker.getChildFile ("Pad.orlpreset"),
         "Could not create preset directory: " + blocker.getFullPathName() + " is a file, not a folder."},
        {"a staging name too long", dir / longName,
         "Could not write staged preset state. " + (dir / longName).getFullPathName() + ": File name too long."},
        {"a folder where the file goes", dir / "Taken.orlpreset",
         "Could not atomically replace the preset state file. " + (dir / "Taken.orlpreset").getFullPathName()
             + ": Is a directory."},
        {"a read-only folder", dir / "read-only/Pad.orlpreset",
         "Could not write staged preset state. " + (dir / "read-only/Pad.orlpreset").getFullPathName()
             + ": Permission denied.",
         true},
    };
    // The folder becomes read-only only now and is made writable again after the loop.
    ASSERT_TRUE ((dir / "read-only").setReadOnly (true));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.needsNonRoot && ::geteuid() == 0)
            continue; // permissions do not hold back root
        juce::String error;
        EXPECT_FALSE (PresetStorage::saveStateTree (c.target, orlune::test::makeState(), &error));
        EXPECT_EQ (error, c.error);
    }
    (dir / "read-only").setReadOnly (false);

    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
    EXPECT_TRUE ((dir / "Taken.orlpreset/inside").isDirectory());
    // The three are the blocking file, the taken folder and the read-only folder.
    EXPECT_EQ (dir.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3) << "no staging file";
    EXPECT_EQ ((dir / "read-only").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

TEST (PresetStorageState, LoadStateTreeRejectsBrokenFilesAndNeverReadsReferencedFiles)
{
    const TempFolder dir;
    EXPECT_FALSE (PresetStorage::loadStateTree (dir / "missing.orlpreset").isValid());
    // A path that exists but is a folder is no more loadable than a missing one.
    EXPECT_FALSE (PresetStorage::loadStateTree (dir.get()).isValid());

    const auto broken = dir / "broken.orlpreset";
    // The text ends inside a tag, so there is no complete element to fall back on.
    broken.replaceWithText ("<PARAMS_V2><PARAM id=\"A\"");
    EXPECT_FALSE (PresetStorage::loadStateTree (broken).isValid());

    // A preset file must not be able to pull another local file's content into the
    // sound state through an external entity.
    (dir / "secret.ent").replaceWithText ("<!ENTITY leak \"TOPSECRET\">");
    const auto sneaky = dir / "sneaky.orlpreset";
    // The DOCTYPE asks for the neighbouring file, which would define the entity "leak", and the
    // root's name would then expand to its text.
    sneaky.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE PARAMS_V2 [<!ENTITY % ext SYSTEM \"secret.ent\"> %ext;]>\n"
                            "<PARAMS_V2 name=\"&leak;\"/>");
    const auto state = PresetStorage::loadStateTree (sneaky);
    // Both outcomes pass, a refused file and one loaded without the text, since a property of an
    // invalid tree reads as empty.
    EXPECT_FALSE (state.getProperty ("name").toString().contains ("TOPSECRET"));
}
} // namespace

namespace
{
// Damages a text at a few random places: flips, deletions and duplications of bytes.
juce::String damage (const juce::String& text, juce::Random& random)
{
    // Works on bytes rather than characters, so an edit can split a multi-byte character and leave
    // invalid UTF-8, which the readers must cope with as well.
    auto bytes = text.toStdString();
    const int edits = 1 + random.nextInt (4);
    // Deletions can use up the text, and nextInt needs a range above zero, so the loop also ends
    // when no bytes are left.
    for (int e = 0; e < edits && ! bytes.empty(); ++e)
    {
        const auto at = static_cast<size_t> (random.nextInt (static_cast<int> (bytes.size())));
        switch (random.nextInt (3))
        {
            case 0: bytes[at] = static_cast<char> (random.nextInt (256)); break;
            // Takes out 1 to 8 bytes. Near the end the count may run past the text; std::string
            // shortens it, and does the same for the copy below.
            case 1: bytes.erase (at, 1 + static_cast<size_t> (random.nextInt (8))); break;
            default: bytes.insert (at, bytes.substr (at, 1 + static_cast<size_t> (random.nextInt (8)))); break;
        }
    }
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

// Nesting deep enough to overflow the stack of a recursive parser makes a file unreadable:
// the state file does not load and the sidecar gives the minimal entry.
TEST (PresetStorageFuzz, DeeplyNestedFilesAreUnreadable)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Deep.orlpreset", orlune::test::makeState ({ "A" }));
    // One sidecar nests arrays and the other objects, the latter within a member that is otherwise
    // expected, so the depth has to be noticed wherever it occurs.
    for (const auto& sidecar : { "{\"name\": " + juce::String::repeatedString ("[", 200000),
                                 "{\"tags\": {\"type\": " + juce::String::repeatedString ("{\"a\": ", 200000) })
    {
        writeSidecar (stateFile, sidecar);
        expectMinimalEntry (PresetStorage::loadMeta (stateFile), stateFile);
    }

    // In the second text each Lock stays open, because its "/>" is inside a quoted attribute. A
    // depth count that took this for the end of an empty element would see no nesting at all.
    for (const auto& xml : { "<PARAMS_V2>" + juce::String::repeatedString ("<PARAM>", 200000),
                             "<PARAMS_V2><KeySeal version=\"1\"><Note midi=\"60\">"
                                 + juce::String::repeatedString ("<Lock target='/>'>", 200000) })
    {
        const auto damaged = dir / "Damaged.orlpreset";
        damaged.replaceWithText (xml);
        EXPECT_FALSE (PresetStorage::loadStateTree (damaged).isValid());
    }
}

TEST (PresetStorageFuzz, DamagedSidecarsAndStateFilesNeverBreakTheReaders)
{
    const TempFolder dir;
    const auto stateFile = writeStateFile (dir / "Fuzz.orlpreset", orlune::test::makeState ({ "A", "B", "C" }));
    // Saves a full entry, so the random edits have lists, objects, numbers and escapes to hit.
    ASSERT_TRUE (PresetStorage::saveMeta (makeFullEntry (stateFile)));
    const auto sidecar = PresetStorage::metaFileFor (stateFile).loadFileAsString();
    const auto xml = stateFile.loadFileAsString();

    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    juce::Random random (20240611);
    for (int round = 0; round < 400; ++round)
    {
        // Damage is applied to the intact text each time and does not add up over the rounds.
        writeSidecar (stateFile, damage (sidecar, random));
        const auto entry = PresetStorage::loadMeta (stateFile);
        // The path comes from the argument of loadMeta, so no sidecar text can change it.
        EXPECT_EQ (entry.stateFile, stateFile);
        for (const auto& tag : entry.tags.flattenAll())
            EXPECT_FALSE (tag.trim().isEmpty()) << "tags are normalised whatever the sidecar holds";

        const auto damagedState = dir / "Damaged.orlpreset";
        damagedState.replaceWithText (damage (xml, random));
        const auto tree = PresetStorage::loadStateTree (damagedState);
        // The tree may well be invalid here. The validator must take it anyway, and its code is 0
        // exactly when its message is empty.
        const auto check = PresetStorage::validateStateTree (tree);
        EXPECT_EQ (check.code == 0, check.message.isEmpty());
    }
}
} // namespace
