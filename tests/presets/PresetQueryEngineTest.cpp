/*
 * Checks how PresetQueryEngine filters, sorts and ranks presets, using small libraries built in
 * memory. Each engine is made over a vector of entries, and most answers are reduced to their
 * names, so the order of the results is tested along with their content. Queries combine text,
 * source and tags before sorting; similarity takes a reference entry and a limit, and leaves the
 * reference itself out.
 */
#include "presets/PresetQueryEngine.h"

#include "presets/PresetFixtures.h"

#include <gtest/gtest.h>

namespace
{
using orlune::PresetInfo;
using orlune::PresetQueryEngine;
using orlune::PresetSourceType;
using orlune::QuerySort;
using orlune::QuerySpec;
using orlune::test::namesOf;
using Strings = std::vector<juce::String>;

// The path follows from the name, so entries with different names are different presets.
// Similarity recognises the reference by this path; the files need not exist.
PresetInfo makeEntry (const juce::String& name, PresetSourceType source = PresetSourceType::User)
{
    PresetInfo entry;
    entry.name = name;
    entry.source = source;
    entry.stateFile = juce::File ("/library/" + name + ".orlpreset");
    return entry;
}

// A small library: sources, texts and tags chosen so each query case hits a
// different rule.
std::vector<PresetInfo> makeLibrary()
{
    // The order of insertion is part of the test data: a sort value the engine does not know
    // returns entries in this order.
    std::vector<PresetInfo> entries;

    auto bass = makeEntry ("BASS Mono");
    bass.tags.type = { "Bass" };
    bass.tags.genre = { "Techno" };
    bass.tags.character = { "Dark" };
    bass.rating = 4.0;
    bass.usageCount = 2;
    bass.modifiedUtc = juce::Time (3000);
    entries.push_back (bass);

    // Its name lacks "bass"; only the freeform tag makes it answer that search.
    auto line = makeEntry ("Line");
    line.tags.freeform = { "bassline" };
    line.tags.type = { "Lead" };
    line.tags.genre = { "techno" };
    line.rating = 5.0;
    line.usageCount = 0;
    line.modifiedUtc = juce::Time (1000);
    entries.push_back (line);

    // The lower-case name would sort after the others if case counted. Its rating ties with BASS
    // Mono, which leaves usage to separate them.
    auto pad = makeEntry ("air pad");
    pad.author = "Mira";
    pad.tags.type = { "Pad" };
    pad.tags.genre = { "Ambient" };
    pad.tags.character = { "dark", "Warm" };
    pad.rating = 4.0;
    pad.usageCount = 9;
    pad.modifiedUtc = juce::Time (5000);
    entries.push_back (pad);

    // The one Factory entry, found only when all sources are searched. It has no rating, so it
    // comes last in the rating order.
    auto keys = makeEntry ("Keys", PresetSourceType::Factory);
    keys.packId = "FactoryCore";
    keys.description = "Bright electric piano";
    keys.tags.type = { "Keys" };
    keys.usageCount = 4;
    keys.modifiedUtc = juce::Time (2000);
    entries.push_back (keys);

    return entries;
}

TEST (PresetQuery, TextSourceAndTagFilters)
{
    const auto library = makeLibrary();
    const PresetQueryEngine engine (library);

    const auto spec = [] (const char* text, orlune::TagSet tags = {}, bool all = false)
    {
        QuerySpec q;
        q.text = text;
        q.tags = std::move (tags);
        q.allSources = all;
        q.sort = static_cast<QuerySort> (9); // index order
        return q;
    };

    // Tag lists are given in the order type, genre, character and two more. Alternatives within a
    // list are enough, but each filled list must match: "TECHNO" fits BASS Mono and Line, and
    // "dark" then drops Line, which has no character tag. The last row finds nothing although Line
    // carries "bassline", as tags match whole.
    const struct
    {
        const char* label;
        QuerySpec query;
        Strings expected;
    } cases[] = {
        { "empty text lists the source", spec (""), { "BASS Mono", "Line", "air pad" } },
        { "blank text lists the source", spec ("   "), { "BASS Mono", "Line", "air pad" } },
        { "trimmed, case ignored, tags searched", spec ("  bass "), { "BASS Mono", "Line" } },
        { "author", spec ("MIRA"), { "air pad" } },
        { "other source needs allSources", spec ("piano"), {} },
        { "description over all sources", spec ("piano", {}, true), { "Keys" } },
        { "pack id", spec ("factorycore", {}, true), { "Keys" } },
        { "genre AND character", spec ("", { {}, { "TECHNO" }, { "dark" }, {}, {} }), { "BASS Mono" } },
        { "type OR within a list", spec ("", { { "pad", "lead" }, {}, {}, {}, {} }), { "Line", "air pad" } },
        { "whole tags only", spec ("", { {}, {}, {}, {}, { "bass" } }), {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (namesOf (engine.query (c.query)), c.expected) << c.label;
}

// The second list is the filter: empty, it accepts anything, while an empty first list cannot
// satisfy a filled one. One shared tag is enough, whatever its case.
TEST (PresetQuery, AnyTagMatch)
{
    EXPECT_TRUE (PresetQueryEngine::anyTagMatch ({}, {}));
    EXPECT_TRUE (PresetQueryEngine::anyTagMatch ({ "Dark" }, {}));
    EXPECT_FALSE (PresetQueryEngine::anyTagMatch ({}, { "Dark" }));
    EXPECT_TRUE (PresetQueryEngine::anyTagMatch ({ "Warm", "DARK" }, { "x", "dark" }));
    EXPECT_FALSE (PresetQueryEngine::anyTagMatch ({ "Darkness" }, { "Dark" }));
}

TEST (PresetQuery, SortOrders)
{
    const auto library = makeLibrary();
    const PresetQueryEngine engine (library);

    // Order 1 follows the modified times upwards, 1000, 2000, 3000, 5000, and order 3 the usage
    // counts downwards, 9, 4, 2, 0. Orders 0, 2 and 5 fall out alphabetically here, ignoring case.
    const std::pair<int, Strings> cases[] = {
        { 0, { "air pad", "BASS Mono", "Keys", "Line" } },
        { 1, { "Line", "Keys", "BASS Mono", "air pad" } },
        { 2, { "air pad", "BASS Mono", "Keys", "Line" } },
        { 3, { "air pad", "Keys", "BASS Mono", "Line" } },
        { 4, { "Line", "air pad", "BASS Mono", "Keys" } }, // 5 first; of the two 4s, more used first
        { 5, { "air pad", "BASS Mono", "Keys", "Line" } },
        { 9, { "BASS Mono", "Line", "air pad", "Keys" } },
    };

    for (const auto& [sort, expected] : cases)
    {
        QuerySpec q;
        q.allSources = true;
        q.sort = static_cast<QuerySort> (sort);
        EXPECT_EQ (namesOf (engine.query (q)), expected) << "sort " << sort;
    }
}

TEST (PresetQuery, JaccardSimilarity)
{
    // Duplicates that differ only in case count once: {dark, warm} against {dark} shares one tag
    // of two, giving 0.5.
    EXPECT_FLOAT_EQ (PresetQueryEngine::jaccardSimilarity ({ "Dark", "dark", "Warm" }, { "DARK" }), 0.5f);
    EXPECT_FLOAT_EQ (PresetQueryEngine::jaccardSimilarity ({ "a", "b" }, { "B", "A" }), 1.0f);
    EXPECT_EQ (PresetQueryEngine::jaccardSimilarity ({ "Dark" }, {}), 0.0f);
    // Two empty lists would be 0 divided by 0; the result is defined as 0, so untagged presets do
    // not count as alike.
    EXPECT_EQ (PresetQueryEngine::jaccardSimilarity ({}, {}), 0.0f);
}

TEST (PresetSimilarity, RanksByLikenessAndNeverReturnsTheReference)
{
    auto reference = makeEntry ("Ref");
    reference.tags.type = { "Pad" };
    reference.tags.genre = { "Ambient" };
    reference.analysis.brightness = 0.5f;

    auto sameTags = makeEntry ("Same Tags");
    sameTags.tags = reference.tags;
    sameTags.analysis.brightness = 0.5f;

    auto closeSound = makeEntry ("Close Sound");
    closeSound.analysis.brightness = 0.6f;

    auto unrelated = makeEntry ("Unrelated");
    unrelated.tags.type = { "Bass" };
    unrelated.analysis.brightness = 40.0f;

    auto itself = reference;
    // The library runs from least to most alike, so returning it unsorted would fail. The copy of
    // the reference shares its path and must be missing from the results.
    const std::vector<PresetInfo> library { unrelated, itself, closeSound, sameTags };
    const PresetQueryEngine engine (library);

    EXPECT_EQ (namesOf (engine.similarTo (reference, 200)), (Strings { "Same Tags", "Close Sound", "Unrelated" }));
    EXPECT_EQ (namesOf (engine.similarTo (reference, 1)), (Strings { "Same Tags" }));
    EXPECT_TRUE (engine.similarTo (reference, 0).empty());
}

TEST (PresetSimilarity, ReturnsAtMostTheLimit)
{
    std::vector<PresetInfo> library;
    for (int i = 0; i < 250; ++i)
        library.push_back (makeEntry ("P" + juce::String (i)));

    const PresetQueryEngine engine (library);
    EXPECT_EQ (engine.similarTo (library.front(), 200).size(), 200u);
    // The limit exceeds what is there: 250 entries less the reference leave 249.
    EXPECT_EQ (engine.similarTo (library.front(), 1000).size(), 249u);
}

TEST (PresetSimilarity, PathsCompareExactlyWhereTheFileSystemTellsCaseApart)
{
    auto reference = makeEntry ("Pad");
    auto otherCase = makeEntry ("pad");
    const std::vector<PresetInfo> library { reference, otherCase };
    const PresetQueryEngine engine (library);

    const auto similar = engine.similarTo (reference, 200);
    // Where case is ignored, both paths name the same file, so the second entry counts as the
    // reference and is left out.
    if (juce::File::areFileNamesCaseSensitive())
        EXPECT_EQ (namesOf (similar), (Strings { "pad" }));
    else
        EXPECT_TRUE (similar.empty());
}

TEST (PresetSimilarity, IllFormedDescriptorsDoNotBreakTheRanking)
{
    auto reference = makeEntry ("Ref");
    // Infinity minus infinity is NaN, which compares false with everything. A NaN score would
    // break the strict weak ordering that standard sorting requires.
    reference.analysis.brightness = std::numeric_limits<float>::infinity();

    std::vector<PresetInfo> library;
    for (int i = 0; i < 64; ++i)
    {
        auto entry = makeEntry ("P" + juce::String (i));
        // Even entries are infinite like the reference and odd ones finite, so both kinds meet in
        // one ranking.
        entry.analysis.brightness = (i % 2 == 0) ? std::numeric_limits<float>::infinity() : float (i);
        entry.tags.type = { i % 3 == 0 ? "Pad" : "Bass" };
        library.push_back (entry);
    }
    reference.tags.type = { "Pad" };

    const PresetQueryEngine engine (library);
    const auto similar = engine.similarTo (reference, 200);
    // The reference is not in the library, so all 64 entries must come back, with a matching tag
    // still deciding the first place.
    ASSERT_EQ (similar.size(), 64u);
    EXPECT_EQ (similar.front().tags.type.front(), "Pad");
}
} // namespace
