/*
 * Checks how presets are ranked as starting points for an intent spec. Most tests build a snapshot
 * in memory from short sketches, build a spec, pass both to findSeeds and compare scores, reasons
 * or the order of names. The last test takes the longer way: it writes preset files and metadata
 * to a temporary folder, scans them into an index, captures a snapshot from it and then searches
 * that snapshot. The order of snapshot entries matters, because it settles ties.
 */
#include <gtest/gtest.h>

#include "intent/IntentPresetSearch.h"
#include "intent/PresetSearchSnapshot.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetIndex.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

using namespace orlune::intent;

namespace
{
// Left-out members stay empty or 0, and a sketch with all three analysis values at 0 counts as
// unanalysed, so a case about tags alone gets no points for closeness.
struct EntrySketch
{
    const char* name;
    std::vector<juce::String> type{}, character{};
    float brightness = 0.0f, movement = 0.0f, bassEnergy = 0.0f;
};

// Entries keep the order of the list, which the tie checks depend on; other entry fields stay at
// their defaults.
PresetSearchSnapshot snapshotOf (std::initializer_list<EntrySketch> sketches)
{
    PresetSearchSnapshot snapshot;
    for (const auto& s : sketches)
    {
        auto& e = snapshot.entries.emplace_back();
        e.name = s.name;
        e.tags.type = s.type;
        e.tags.character = s.character;
        e.analysis.brightness = s.brightness;
        e.analysis.movement = s.movement;
        e.analysis.bassEnergy = s.bassEnergy;
    }
    return snapshot;
}

OrluneIntentSpec specOf (SoundType type, juce::StringArray descriptors = {}, float b = 0.5f, float m = 0.5f,
                         float e = 0.5f)
{
    OrluneIntentSpec spec;
    spec.soundType = type;
    spec.descriptors = std::move (descriptors);
    spec.brightness = b;
    spec.movement = m;
    spec.bassEnergy = e;
    return spec;
}

std::vector<std::string> namesOf (const std::vector<IntentPresetSearchResult>& results)
{
    std::vector<std::string> names;
    for (const auto& r : results)
        names.push_back (r.entry.name.toStdString());
    return names;
}
} // namespace

TEST (IntentPresetSearch, ScoresTypeAndCharacterTagsAndAnalysedCloseness)
{
    // The expected scores add 3 for each matching type tag, 1 for each match of a descriptor with
    // a character tag, and 1 / (1 + distance) for each of the three analysed values. A distance of
    // 1.0 on all three thus gives 3 * 0.5 = 1.5, and 0.001 on one value gives 3 - 0.001 / 1.001.
    // Closeness adds to the score but leaves no reason text.
    const struct
    {
        const char* label;
        OrluneIntentSpec spec;
        EntrySketch entry;
        float score;
        std::vector<std::string> reasons;
    } cases[] = {
        {"each type tag counts, ignoring case",
         specOf (SoundType::pad),
         {"A", {"pad", "Pad", "lead"}},
         6.0f,
         {"type match", "type match"}},
        {"the parser's filler descriptor matches like any other",
         specOf (SoundType::bass, {"generated"}),
         {"A", {}, {"Generated"}},
         1.0f,
         {"character match: generated"}},
        {"every descriptor against every character tag, in order",
         specOf (SoundType::lead, {"warm", "dark"}),
         {"A", {"Lead"}, {"DARK", "warm", "dark"}},
         6.0f,
         {"type match", "character match: warm", "character match: dark", "character match: dark"}},
        {"analysis equal to the targets", specOf (SoundType::pad), {"A", {}, {}, 0.5f, 0.5f, 0.5f}, 3.0f, {}},
        {"analysis 1.0 away on each value",
         specOf (SoundType::pad, {}, 0.0f, 1.0f, 0.0f),
         {"A", {}, {}, 1.0f, 0.0f, 1.0f},
         1.5f,
         {}},
        {"one analysed value is enough",
         specOf (SoundType::pad, {}, 0.0f, 0.0f, 0.0f),
         {"A", {}, {}, 0.0f, 0.0f, 0.001f},
         3.0f - 0.001f / 1.001f,
         {}},
    };
    for (const auto& c : cases)
    {
        const auto results = IntentPresetSearch::findSeeds (c.spec, snapshotOf ({c.entry}), 8);
        ASSERT_EQ (results.size(), 1u) << c.label;
        EXPECT_NEAR (results[0].score, c.score, 1e-5f) << c.label;
        std::vector<std::string> reasons;
        for (const auto& r : results[0].reasons)
            reasons.push_back (r.toStdString());
        EXPECT_EQ (reasons, c.reasons) << c.label;
    }
}

TEST (IntentPresetSearch, PresetsThatScoreNothingAreLeftOut)
{
    // Unanalysed, with tags that match neither the type nor a descriptor.
    const auto snapshot = snapshotOf ({{"Unanalysed", {"lead"}, {"bright"}},
                                       {"Below threshold", {}, {}, 0.00003f, 0.00003f, 0.00003f},
                                       {"Match", {"pad"}}});
    // The second preset's values of 0.00003 are too small to count as analysed; if they did count,
    // targets of 0.5 would give it about 2.0 and it would appear in the list.
    EXPECT_EQ (namesOf (IntentPresetSearch::findSeeds (specOf (SoundType::pad, {"warm"}), snapshot, 8)),
               std::vector<std::string>{"Match"});
    // No descriptors: character tags are not compared at all.
    EXPECT_TRUE (
        IntentPresetSearch::findSeeds (specOf (SoundType::bass), snapshotOf ({{"A", {}, {"warm"}}}), 8).empty());
}

TEST (IntentPresetSearch, ReturnsTheBestUpToTheLimitInStableOrder)
{
    // Ten presets: pad tags score 3.0, analysed ones 3.0 at best; the rest by closeness.
    const auto snapshot = snapshotOf ({{"Far", {}, {}, 1.0f, 1.0f, 1.0f},
                                       {"Pad 1", {"pad"}},
                                       {"Close", {}, {}, 0.4f, 0.5f, 0.5f},
                                       {"Pad 2", {"Pad"}},
                                       {"Exact", {}, {}, 0.5f, 0.5f, 0.5f},
                                       {"Pad pad", {"pad", "pad"}},
                                       {"Farther", {}, {}, 1.0f, 1.0f, 0.9f},
                                       {"Pad 3", {"PAD"}},
                                       {"Near", {}, {}, 0.3f, 0.5f, 0.5f},
                                       {"Pad warm", {"pad"}, {"warm"}}});
    const auto spec = specOf (SoundType::pad, {"warm"});

    // "Pad pad" scores 6.0, "Pad warm" 3 + 1 = 4.0, "Close" 2 + 1 / 1.1 = 2.91 and "Near" 2 + 1 /
    // 1.2 = 2.83. "Farther" at 2.05 and "Far" at 2.0 are the two that the limit of 8 cuts off.
    const auto best = IntentPresetSearch::findSeeds (spec, snapshot, 8);
    // Equal scores (3.0) keep the snapshot's order: "Pad 1", "Pad 2", "Exact", "Pad 3".
    EXPECT_EQ (namesOf (best),
               (std::vector<std::string>{"Pad pad", "Pad warm", "Pad 1", "Pad 2", "Exact", "Pad 3", "Close", "Near"}));
    for (std::size_t i = 1; i < best.size(); ++i)
        EXPECT_GE (best[i - 1].score, best[i].score);

    EXPECT_EQ (IntentPresetSearch::findSeeds (spec, snapshot, 100).size(), 10u);

    // Ties keep index order in a list long enough for an unstable sort to shuffle them.
    PresetSearchSnapshot many;
    // Every fifth entry also matches "warm" and scores 4.0, 13 of them from 0 to 60; the other 51
    // tie at 3.0.
    for (int i = 0; i < 64; ++i)
    {
        auto& e = many.entries.emplace_back();
        e.name = juce::String (i);
        e.tags.type = {"pad"};
        if (i % 5 == 0)
            e.tags.character = {"warm"};
    }
    std::vector<std::string> expected;
    // The first pass collects the multiples of five and the second the rest, each in index order:
    // 0, 5, 10 up to 60, then 1, 2, 3, 4, 6 and so on.
    for (const int step : {0, 1})
        for (int i = 0; i < 64; ++i)
            if ((i % 5 == 0) == (step == 0))
                expected.push_back (std::to_string (i));
    EXPECT_EQ (namesOf (IntentPresetSearch::findSeeds (spec, many, 64)), expected);
    EXPECT_EQ (namesOf (IntentPresetSearch::findSeeds (spec, snapshot, 1)), std::vector<std::string>{"Pad pad"});
    // Zero and negative limits ask for nothing; a negative value turned into an unsigned size
    // would instead let everything through.
    for (const int limit : {0, -1, std::numeric_limits<int>::min()})
        EXPECT_TRUE (IntentPresetSearch::findSeeds (spec, snapshot, limit).empty()) << limit;
    EXPECT_TRUE (IntentPresetSearch::findSeeds (spec, PresetSearchSnapshot{}, 8).empty());
}

TEST (IntentPresetSearch, SnapshotCopiesEveryIndexEntryInOrder)
{
    orlune::test::TempFolder root;
    const auto factoryFile = orlune::test::writeStateFile (root / "FactoryPresets/Glass Pad.orlpreset");
    const auto userFile = orlune::test::writeStateFile (root / "Presets/Sub Bass.orlpreset");

    auto meta = orlune::PresetStorage::makeMinimalMeta (userFile);
    meta.name = "Sub Bass";
    meta.author = "Someone";
    meta.description = "Deep and round";
    meta.tags.type = {"Bass"};
    meta.tags.character = {"warm", "round"};
    meta.tags.genre = {"dub"};
    meta.analysis.brightness = 0.2f;
    meta.analysis.movement = 0.1f;
    meta.analysis.bassEnergy = 0.9f;
    meta.macroSnapshot = {{"Cut", 0.25f}, {"Grit", 0.5f}};
    // The metadata has to be on disk before the scan, which works from the folder and not from
    // this object.
    ASSERT_TRUE (orlune::PresetStorage::saveMeta (meta));

    orlune::PresetIndex index;
    index.useLibraryFolders (root.get());
    ASSERT_TRUE (orlune::test::runFullScan (index));

    const auto snapshot = PresetSearchSnapshot::captureOnMessageThread (index);
    const auto& presets = index.getEntries();
    ASSERT_EQ (snapshot.entries.size(), presets.size());
    ASSERT_EQ (snapshot.entries.size(), 2u);
    for (std::size_t i = 0; i < presets.size(); ++i)
    {
        const auto& e = snapshot.entries[i];
        const auto& p = presets[i];
        EXPECT_EQ (e.stateFile, p.stateFile);
        EXPECT_EQ (e.name, p.name);
        EXPECT_EQ (e.source, p.source);
        EXPECT_EQ (e.packId, p.packId);
    }

    const auto& user = snapshot.entries[1];
    EXPECT_EQ (user.stateFile, userFile);
    EXPECT_EQ (user.author, "Someone");
    EXPECT_EQ (user.description, "Deep and round");
    EXPECT_EQ (user.tags.type, std::vector<juce::String>{"Bass"});
    EXPECT_EQ (user.tags.character, (std::vector<juce::String>{"warm", "round"}));
    EXPECT_EQ (user.tags.genre, std::vector<juce::String>{"dub"});
    EXPECT_FLOAT_EQ (user.analysis.bassEnergy, 0.9f);
    EXPECT_EQ (user.macroNames, (juce::StringArray{"Cut", "Grit"}));
    EXPECT_EQ (snapshot.entries[0].stateFile, factoryFile);

    // The snapshot is detached: the search reads it alone.
    const auto results =
        IntentPresetSearch::findSeeds (specOf (SoundType::bass, {"warm"}, 0.2f, 0.1f, 0.9f), snapshot, 8);
    // The factory preset had no metadata saved by this test and must not score; the user preset
    // gets 3 for its type, 1 for "warm" and the full 3 for analysis equal to the targets, 7 in
    // all.
    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].entry.name, "Sub Bass");
    EXPECT_FLOAT_EQ (results[0].score, 3.0f + 1.0f + 3.0f);
}
