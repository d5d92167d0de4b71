/*
 * Pins down the mod routing tables, the choice lists built from them, the id lookups and the
 * property keys of the routes. An id, a table row and a list position are kept apart: choice lists
 * are indexed by id with blanks for unused ids, while the destination table follows its own row
 * order. The later tests fix category and group by id range and check that the mapping between
 * fixed-effect and lane destinations works both ways.
 */
#include <gtest/gtest.h>

#include "core/OrluneModRouting.h"

#include <map>

using namespace OrluneModRouting;

TEST (OrluneModRouting, ChoiceListsAreIndexedByCatalogId)
{
    const auto sources = makeSourceChoices();
    ASSERT_EQ (sources.size(), 26);
    EXPECT_EQ (sources[0], "Off");
    EXPECT_EQ (sources[9], "LFO5"); // LFOs 5..8 follow the envelopes
    EXPECT_EQ (sources[25], "Mod Wheel");

    const auto destinations = makeDestinationChoices();
    ASSERT_EQ (destinations.size(), 247);
    EXPECT_EQ (destinations[0], "Off");
    // Ids 54 to 56 have no row, yet their slots stay as blank strings: closing the gap would shift
    // id 57 and all later ids away from their list positions.
    for (int missing : {54, 55, 56})
        EXPECT_TRUE (destinations[missing].isEmpty()) << missing;
    EXPECT_EQ (destinations[57], "LFO1 Rate");
    EXPECT_EQ (destinations[191], "Route 1 Depth");
    EXPECT_EQ (destinations[246], "Mx Delay Character");
}

TEST (OrluneModRouting, LookupsMissWithoutReadingPastTheTables)
{
    for (int id : {54, 55, 56, -1, 247, 100000})
    {
        EXPECT_EQ (findDestination (id), nullptr) << id;
        EXPECT_TRUE (getDestinationName (id).isEmpty()) << id;
    }

    const auto* last = findDestination (246);
    ASSERT_NE (last, nullptr);
    // The subtraction needs the lookup to return a pointer into the table itself, not to a copy.
    // With 244 rows, sorting by id would put 246 at row 243 instead of 130.
    EXPECT_EQ (last - kModDestinations.data(), 130); // rows are in menu order, not id order
    EXPECT_EQ (getDestinationName (120), "Delta Ratio");

    EXPECT_EQ (findSource (-1), nullptr);
    EXPECT_EQ (findSource (26), nullptr);
    ASSERT_NE (findSource (0), nullptr);
    EXPECT_EQ (findSource (0)->colour, 0u); // "Off" is fully transparent
    EXPECT_EQ (findSource (24)->colour, findSource (1)->colour);
}

TEST (OrluneModRouting, SourceCategoriesFollowTheSourceKinds)
{
    for (const auto& row : kModSources)
    {
        // Default for the ids no branch below names: 13, 14, 15 and 25. A source added under a new
        // id is expected here too until it gets a branch.
        int expected = 3; // velocity, note, arp position, mod wheel
        if (row.id == 0)
            expected = 0;
        else if ((row.id >= 1 && row.id <= 4) || (row.id >= 9 && row.id <= 12))
            expected = 1;
        else if (row.id >= 5 && row.id <= 8)
            expected = 2;
        else if (row.id >= 16 && row.id <= 23)
            expected = 4;
        else if (row.id == 24)
            expected = 5;
        EXPECT_EQ (row.category, expected) << row.name;
        EXPECT_EQ (row.reserved, 0);
    }
}

TEST (OrluneModRouting, DestinationGroupsCoverTheirIdRanges)
{
    const auto groupOf = [] (int id)
    {
        const auto in = [id] (int lo, int hi) { return id >= lo && id <= hi; };
        if (id == 0)
            return 0;
        if (in (1, 7))
            return 1;
        if (in (8, 14))
            return 2;
        if (in (15, 40) || in (183, 190))
            return 3;
        if (in (41, 47))
            return 4;
        if (in (48, 53) || in (57, 64))
            return 5;
        if (in (65, 74) || in (129, 133))
            return 6;
        if (in (75, 111))
            return 7;
        if (in (112, 119))
            return 8;
        if (in (120, 128))
            return 9;
        if (in (134, 182) || in (223, 246))
            return 10;
        if (in (191, 222))
            return 11;
        return -1;
    };

    std::map<int, int> rowsPerGroup;
    for (const auto& row : kModDestinations)
    {
        EXPECT_EQ (row.group, groupOf (row.id)) << row.id << " " << row.name;
        EXPECT_EQ (row.reserved, 0);
        ++rowsPerGroup[row.group];
    }

    // The loop above only judges rows that exist, so these counts catch a dropped or repeated one.
    // Group 3 needs 26 rows for ids 15 to 40 and 8 for 183 to 190, 34 together; all groups add up
    // to 244, the 247 ids less the gap of three.
    const std::map<int, int> expected{{0, 1},  {1, 7},  {2, 7}, {3, 34}, {4, 7},   {5, 14},
                                      {6, 15}, {7, 37}, {8, 8}, {9, 9},  {10, 73}, {11, 32}};
    EXPECT_EQ (rowsPerGroup, expected);

    // Names start with group 1, so the index is the group number less one: group 11, the route
    // depths from id 191, reads index 10.
    EXPECT_STREQ (kModDestinationGroupNames[0], "Pitch & Osc");
    EXPECT_STREQ (kModDestinationGroupNames[8], "Ridud");
    EXPECT_STREQ (kModDestinationGroupNames[10], "Route Depth");
}

// Lane destinations are exactly the "Mx " rows; each old fixed-FX destination maps to the
// lane row of the same effect and parameter, and every other id maps to itself.
TEST (OrluneModRouting, LaneDestinationsAndTheFixedFxMap)
{
    for (const auto& row : kModDestinations)
        EXPECT_EQ (isZuzorudivDestination (row.id), juce::String (row.name).startsWith ("Mx ")) << row.id;
    EXPECT_FALSE (isZuzorudivDestination (183));
    EXPECT_FALSE (isZuzorudivDestination (247));

    // The samples move in blocks: 41 and 47 by 118, 48 and 53 by 86, 65 and 66 by 75, 129 and 133
    // by 13, and those from 67 to 72 by 80.
    const std::pair<int, int> pairs[] = {{41, 159}, {47, 165}, {48, 134}, {53, 139}, {65, 140}, {66, 141},
                                         {129, 142}, {133, 146}, {67, 147}, {69, 149}, {70, 150}, {72, 152}};
    for (const auto& [fixedFx, lane] : pairs)
    {
        EXPECT_EQ (toZuzorudivDestination (fixedFx), lane) << fixedFx;
        // Only the first four characters are compared, after dropping the prefix, spaces and case,
        // so the two names may be spelled differently further on.
        EXPECT_EQ (getDestinationName (fixedFx).removeCharacters (" ").toLowerCase().substring (0, 4),
                   getDestinationName (lane).fromFirstOccurrenceOf ("Mx ", false, false).removeCharacters (" ")
                       .toLowerCase().substring (0, 4))
            << fixedFx;
    }

    int mapped = 0, mappedBack = 0;
    for (int id = 0; id < kNumModDestinationIds; ++id)
    {
        mapped += toZuzorudivDestination (id) != id ? 1 : 0;
        // The two directions are inverses on the 26 pairs and leave every other id alone.
        if (const auto legacy = toLegacyDestination (id); legacy != id)
        {
            ++mappedBack;
            EXPECT_TRUE (isZuzorudivDestination (id)) << id;
            EXPECT_EQ (toZuzorudivDestination (legacy), id) << id;
        }
    }
    EXPECT_EQ (mapped, 26);
    EXPECT_EQ (mappedBack, 26);
    EXPECT_EQ (toZuzorudivDestination (134), 134);
    EXPECT_EQ (toZuzorudivDestination (54), 54);
    EXPECT_EQ (toLegacyDestination (134), 48);
    EXPECT_EQ (toLegacyDestination (142), 129);
    EXPECT_EQ (toLegacyDestination (153), 153) << "no fixed effect before the Parallax";
    EXPECT_EQ (toLegacyDestination (48), 48);
}

TEST (OrluneModRouting, RoutePropertyKeys)
{
    // The route index counts from 0 but the number in the key from 1, so index 31 gives MOD32.
    EXPECT_EQ (makeRouteLanePropertyId (0), "MOD1_LANE");
    EXPECT_EQ (makeRouteParamIdPropertyId (9), "MOD10_PARAM_ID");
    EXPECT_EQ (makeRouteDisplayPropertyId (31), "MOD32_DISPLAY");
    EXPECT_EQ (makeRouteOrluneEQInstanceIdPropertyId (4), "MOD5_OEQ_INSTANCE_ID");
}
