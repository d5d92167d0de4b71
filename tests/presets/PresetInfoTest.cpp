/*
 * Pins down how preset metadata behaves as a value: the contents of a default-constructed entry, a
 * copy that carries the optional provenance with it, and a move that leaves the source empty but
 * usable. The source-type test goes both ways between enumerators and names, with User as the
 * fallback in both directions.
 */
#include "presets/PresetInfo.h"

#include <gtest/gtest.h>

namespace
{
using orlune::PresetInfo;
using orlune::PresetSourceType;

TEST (PresetInfo, DefaultEntryIsAUserPresetWithoutProvenance)
{
    const PresetInfo entry;
    EXPECT_EQ (entry.source, PresetSourceType::User);
    EXPECT_EQ (entry.packId, "User");
    EXPECT_EQ (entry.scanStatus, 0);
    EXPECT_FALSE (entry.generated.has_value());
    EXPECT_EQ (entry.rating, 0.0);
    EXPECT_EQ (entry.createdUtc.toMilliseconds(), 0);
    EXPECT_EQ (orlune::GeneratedPresetInfo().system, "OrluneIntentEngine");
}

TEST (PresetInfo, CopyKeepsProvenanceAndMoveLeavesEmptyLists)
{
    PresetInfo original;
    original.name = "Glass Pad";
    original.tags.type = { "Pad" };
    original.macroSnapshot = { { "Cut", 0.25f } };
    original.generated = orlune::GeneratedPresetInfo();
    // Assigning through the arrow needs the optional engaged, which the line before does. Three
    // ids let the size check after the move tell a transferred list from an empty one.
    original.generated->sourcePresetIds = juce::StringArray { "id-1", "id-2", "id-3" };

    const PresetInfo copy (original);
    ASSERT_TRUE (copy.generated.has_value());
    EXPECT_EQ (copy.generated->sourcePresetIds, original.generated->sourcePresetIds);
    EXPECT_EQ (copy.tags.type, original.tags.type);

    PresetInfo moved (std::move (original));
    EXPECT_EQ (moved.generated->sourcePresetIds.size(), 3);
    EXPECT_EQ (moved.name, "Glass Pad");
    EXPECT_TRUE (original.tags.type.empty());   // NOLINT(bugprone-use-after-move): moved-from stays valid
    EXPECT_TRUE (original.macroSnapshot.empty());
    EXPECT_TRUE (original.name.isEmpty());
}

TEST (PresetSourceType, NamesAndAliases)
{
    EXPECT_EQ (orlune::presetSourceName (PresetSourceType::OnlineCatalog), "OnlineCatalog");
    EXPECT_EQ (orlune::presetSourceName (static_cast<PresetSourceType> (42)), "User");

    // Matching ignores case and surrounding blanks, as " Community " and "INSTALLEDCOMMUNITY"
    // show. Several spellings may share one enumerator, so text does not round-trip: "online"
    // gives OnlineCatalog, whose own name is "OnlineCatalog".
    const std::pair<const char*, PresetSourceType> cases[] = {
        { " Community ", PresetSourceType::OnlineCatalog },
        { "online", PresetSourceType::OnlineCatalog },
        { "INSTALLEDCOMMUNITY", PresetSourceType::Installed },
        { "communityInstalled", PresetSourceType::Installed },
        { "Factory", PresetSourceType::Factory },
        { "Favorites", PresetSourceType::Favorites },
        { "Recents", PresetSourceType::Recents },
        { "Pack", PresetSourceType::Pack },
        { "Bogus", PresetSourceType::User },
        { "", PresetSourceType::User },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (orlune::presetSourceFromName (text), expected) << text;
}
} // namespace
