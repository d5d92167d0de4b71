/*
 * Holds the catalog of modulation sources and destinations and the names of the state properties
 * that describe a route. Tables private to this file are checked at compile time and then copied
 * to the public arrays, which the lookups and choice lists read. An id is a row's identity and its
 * position in a choice list, while the order of the destination rows is free. Separate helpers
 * translate between the old fixed-FX destinations and their lane counterparts, and build the
 * MOD<n> property names that OrluneEQOwnershipState reads and writes.
 */
#include "core/OrluneModRouting.h"

#include <utility>

namespace OrluneModRouting
{
namespace
{
// Each row's position equals its id, which findSource relies on. The LFO ids are not in one block:
// LFO1 to LFO4 are 1..4, but LFO5 to LFO8 are 9..12, with the four envelopes between them. An
// LFO's id therefore can't be computed by adding a fixed offset to its number. Macros 1 to 8 do
// run on without a gap, as 16..23.
constexpr std::array<ModSourceEntry, kNumModSources> kSourceRows{{
    {0, "Off", 0x00000000, 0, 0},        {1, "LFO1", 0xFFFF4500, 0, 1},       {2, "LFO2", 0xFF00BFFF, 0, 1},
    {3, "LFO3", 0xFF32CD32, 0, 1},       {4, "LFO4", 0xFFFF1493, 0, 1},       {5, "Amp Env", 0xFF4169E1, 0, 2},
    {6, "Filter Env", 0xFFDAA520, 0, 2}, {7, "Mod Env 1", 0xFF9932CC, 0, 2},  {8, "Mod Env 2", 0xFF00CED1, 0, 2},
    {9, "LFO5", 0xFFFFD700, 0, 1},       {10, "LFO6", 0xFF00FFFF, 0, 1},      {11, "LFO7", 0xFF8A2BE2, 0, 1},
    {12, "LFO8", 0xFFFF0055, 0, 1},      {13, "Velocity", 0xFF00FF00, 0, 3},  {14, "Note", 0xFF00FFFF, 0, 3},
    {15, "Arp Pos", 0xFFFFFF00, 0, 3},   {16, "Macro 1", 0xFF00E0FF, 0, 4},   {17, "Macro 2", 0xFF00FF88, 0, 4},
    {18, "Macro 3", 0xFFFF4422, 0, 4},   {19, "Macro 4", 0xFFCC00FF, 0, 4},   {20, "Macro 5", 0xFFFFCC00, 0, 4},
    {21, "Macro 6", 0xFFFF0066, 0, 4},   {22, "Macro 7", 0xFF2288FF, 0, 4},   {23, "Macro 8", 0xFFEEEEFF, 0, 4},
    {24, "Delta Mod", 0xFFFF4500, 0, 5}, {25, "Mod Wheel", 0xFF00AEEF, 0, 3},
}};

// Menu order: rows are grouped for the destination menus, so ids are not ascending.
constexpr std::array<ModDestinationEntry, kNumModDestinationRows> kDestinationRows{{
    {0, "Off", 0, 0},
    {1, "Pitch", 0, 1},
    {2, "Osc1 Pitch", 0, 1},
    {3, "Osc2 Pitch", 0, 1},
    {4, "FineTune", 0, 1},
    {5, "Osc1 Fine", 0, 1},
    {6, "Osc2 Fine", 0, 1},
    {7, "FM Amt", 0, 1},
    {8, "Cutoff 1", 0, 2},
    {9, "Reso 1", 0, 2},
    {10, "Drive 1", 0, 2},
    {11, "Cutoff 2", 0, 2},
    {12, "Reso 2", 0, 2},
    {13, "Drive 2", 0, 2},
    {14, "Filt Bal", 0, 2},
    {15, "Mix", 0, 3},
    {16, "PW1", 0, 3},
    {17, "PW2", 0, 3},
    {18, "Pan", 0, 3},
    {19, "Sub Lvl", 0, 3},
    {20, "Noise Lvl", 0, 3},
    {21, "Osc1 Level", 0, 3},
    {22, "Osc2 Level", 0, 3},
    {23, "Uni1 Detune", 0, 3},
    {24, "Uni1 Spread", 0, 3},
    {25, "Uni2 Detune", 0, 3},
    {26, "Uni2 Spread", 0, 3},
    {27, "Uni1 Blend", 0, 3},
    {28, "Uni1 PhaseRand", 0, 3},
    {29, "Uni1 Drift", 0, 3},
    {30, "Uni2 Blend", 0, 3},
    {31, "Uni2 PhaseRand", 0, 3},
    {32, "Uni2 Drift", 0, 3},
    {33, "WT Pos 1", 0, 3},
    {34, "WT Pos 2", 0, 3},
    {35, "Forge1 Pos", 0, 3},
    {36, "Forge2 Pos", 0, 3},
    {37, "Warp1 Amt", 0, 3},
    {38, "Warp2 Amt", 0, 3},
    {39, "ZOZ Flux 1", 0, 3},
    {40, "ZOZ Flux 2", 0, 3},
    {41, "DistDrive", 0, 4},
    {42, "DistMix", 0, 4},
    {43, "DistTone", 0, 4},
    {44, "EQLow", 0, 4},
    {45, "EQMidF", 0, 4},
    {46, "EQMidG", 0, 4},
    {47, "EQHigh", 0, 4},
    {48, "DelayTime", 0, 5},
    {49, "DelayFdbk", 0, 5},
    {50, "DelayMix", 0, 5},
    {51, "DelayTone", 0, 5},
    {52, "DelayModRate", 0, 5},
    {53, "DelayModDepth", 0, 5},
    {57, "LFO1 Rate", 0, 5},
    {58, "LFO2 Rate", 0, 5},
    {59, "LFO3 Rate", 0, 5},
    {60, "LFO4 Rate", 0, 5},
    {61, "LFO5 Rate", 0, 5},
    {62, "LFO6 Rate", 0, 5},
    {63, "LFO7 Rate", 0, 5},
    {64, "LFO8 Rate", 0, 5},
    {65, "ReverbSize", 0, 6},
    {66, "ReverbMix", 0, 6},
    {129, "ReverbTone", 0, 6},
    {130, "ReverbPreDelay", 0, 6},
    {131, "ReverbWidth", 0, 6},
    {132, "ReverbLowDecay", 0, 6},
    {133, "ReverbCharacter", 0, 6},
    {67, "ChorusRate", 0, 6},
    {68, "ChorusDepth", 0, 6},
    {69, "ChorusMix", 0, 6},
    {70, "PhaserRate", 0, 6},
    {71, "PhaserDepth", 0, 6},
    {72, "PhaserMix", 0, 6},
    {73, "PhaseFilt1 Swp", 0, 6},
    {74, "PhaseFilt2 Swp", 0, 6},
    {75, "MSEG Time", 0, 7},
    {76, "Amp MSEG Time", 0, 7},
    {77, "Filt MSEG Time", 0, 7},
    {78, "Mod1 MSEG Time", 0, 7},
    {79, "Mod2 MSEG Time", 0, 7},
    {80, "Amp MSEG Rel", 0, 7},
    {81, "Filt MSEG Rel", 0, 7},
    {82, "Mod1 MSEG Rel", 0, 7},
    {83, "Mod2 MSEG Rel", 0, 7},
    {84, "Amp Dly", 0, 7},
    {85, "Amp Atk", 0, 7},
    {86, "Amp Hld", 0, 7},
    {87, "Amp Dec", 0, 7},
    {88, "Amp Sus", 0, 7},
    {89, "Amp Rel", 0, 7},
    {90, "Amp Crv", 0, 7},
    {91, "Filt Dly", 0, 7},
    {92, "Filt Atk", 0, 7},
    {93, "Filt Hld", 0, 7},
    {94, "Filt Dec", 0, 7},
    {95, "Filt Sus", 0, 7},
    {96, "Filt Rel", 0, 7},
    {97, "Filt Crv", 0, 7},
    {98, "Mod1 Dly", 0, 7},
    {99, "Mod1 Atk", 0, 7},
    {100, "Mod1 Hld", 0, 7},
    {101, "Mod1 Dec", 0, 7},
    {102, "Mod1 Sus", 0, 7},
    {103, "Mod1 Rel", 0, 7},
    {104, "Mod1 Crv", 0, 7},
    {105, "Mod2 Dly", 0, 7},
    {106, "Mod2 Atk", 0, 7},
    {107, "Mod2 Hld", 0, 7},
    {108, "Mod2 Dec", 0, 7},
    {109, "Mod2 Sus", 0, 7},
    {110, "Mod2 Rel", 0, 7},
    {111, "Mod2 Crv", 0, 7},
    {112, "Macro1 Value", 0, 8},
    {113, "Macro2 Value", 0, 8},
    {114, "Macro3 Value", 0, 8},
    {115, "Macro4 Value", 0, 8},
    {116, "Macro5 Value", 0, 8},
    {117, "Macro6 Value", 0, 8},
    {118, "Macro7 Value", 0, 8},
    {119, "Macro8 Value", 0, 8},
    {134, "Mx Delay Time", 0, 10},
    {135, "Mx Delay Fdbk", 0, 10},
    {136, "Mx Delay Mix", 0, 10},
    {137, "Mx Delay Tone", 0, 10},
    {138, "Mx Delay ModRate", 0, 10},
    {139, "Mx Delay ModDepth", 0, 10},
    {244, "Mx Delay Rhythm", 0, 10},
    {245, "Mx Delay Spread", 0, 10},
    {246, "Mx Delay Character", 0, 10},
    {140, "Mx Reverb Size", 0, 10},
    {141, "Mx Reverb Mix", 0, 10},
    {142, "Mx Reverb Tone", 0, 10},
    {143, "Mx Reverb Pre", 0, 10},
    {144, "Mx Reverb Width", 0, 10},
    {145, "Mx Reverb LowDecay", 0, 10},
    {146, "Mx Reverb Char", 0, 10},
    {147, "Mx Chorus Rate", 0, 10},
    {148, "Mx Chorus Depth", 0, 10},
    {235, "Mx Chorus Fdbk", 0, 10},
    {236, "Mx Chorus Delay", 0, 10},
    {149, "Mx Chorus Mix", 0, 10},
    {150, "Mx Phaser Rate", 0, 10},
    {151, "Mx Phaser Depth", 0, 10},
    {237, "Mx Phaser Fdbk", 0, 10},
    {238, "Mx Phaser Centre", 0, 10},
    {152, "Mx Phaser Mix", 0, 10},
    {153, "Mx Parallax Width", 0, 10},
    {154, "Mx Parallax Depth", 0, 10},
    {155, "Mx Parallax Bloom", 0, 10},
    {239, "Mx Parallax Center", 0, 10},
    {156, "Mx Parallax Skew", 0, 10},
    {240, "Mx Parallax Prec", 0, 10},
    {157, "Mx Parallax Air", 0, 10},
    {241, "Mx Parallax Anchor", 0, 10},
    {158, "Mx Parallax Mix", 0, 10},
    {159, "Mx Dist Drive", 0, 10},
    {160, "Mx Dist Mix", 0, 10},
    {161, "Mx Dist Tone", 0, 10},
    {162, "Mx EQ Low", 0, 10},
    {163, "Mx EQ Mid Freq", 0, 10},
    {164, "Mx EQ Mid Gain", 0, 10},
    {234, "Mx EQ Mid Q", 0, 10},
    {165, "Mx EQ High", 0, 10},
    {166, "Mx Rerarera Rate", 0, 10},
    {167, "Mx Rerarera Swing", 0, 10},
    {168, "Mx Rerarera Slice", 0, 10},
    {169, "Mx Rerarera Gate", 0, 10},
    {170, "Mx Rerarera Chance", 0, 10},
    {171, "Mx Rerarera Jitter", 0, 10},
    {172, "Mx Rerarera Reverse", 0, 10},
    {173, "Mx Rerarera Spread", 0, 10},
    {174, "Mx Rerarera Mix", 0, 10},
    {175, "Mx Prism Focus", 0, 10},
    {176, "Mx Prism Span", 0, 10},
    {177, "Mx Duvev Aver", 0, 10},
    {178, "Mx Prism Diffuse", 0, 10},
    {179, "Mx Prism Memory", 0, 10},
    {180, "Mx Prism Tilt", 0, 10},
    {181, "Mx Prism Split", 0, 10},
    {182, "Mx Prism Mix", 0, 10},
    {223, "Mx Dyn Drive", 0, 10},
    {224, "Mx Dyn Threshold", 0, 10},
    {225, "Mx Dyn Ratio", 0, 10},
    {226, "Mx Dyn Amount", 0, 10},
    {227, "Mx Dyn Attack", 0, 10},
    {228, "Mx Dyn Release", 0, 10},
    {229, "Mx Dyn Knee", 0, 10},
    {243, "Mx Dyn Makeup", 0, 10},
    {230, "Mx Dyn Output", 0, 10},
    {242, "Mx Dyn Ceiling", 0, 10},
    {231, "Mx Dyn Mix", 0, 10},
    {232, "Mx Dyn Up/Down", 0, 10},
    {233, "Mx Dyn SC HPF", 0, 10},
    {120, "Delta Ratio", 0, 9},
    {121, "Delta Fdbk", 0, 9},
    {122, "Delta Level", 0, 9},
    {124, "FM A->B", 0, 9},
    {125, "FM D->A", 0, 9},
    {126, "FM D->B", 0, 9},
    {127, "FM B->A", 0, 9},
    {123, "Delta Amt", 0, 9},
    {128, "Sync Amt", 0, 9},
    {183, "Sample1 Start", 0, 3},
    {184, "Sample1 Gain", 0, 3},
    {185, "Sample2 Start", 0, 3},
    {186, "Sample2 Gain", 0, 3},
    {187, "Sample1 XFade", 0, 3},
    {188, "Sample2 XFade", 0, 3},
    {189, "Sample1 Var", 0, 3},
    {190, "Sample2 Var", 0, 3},
    {191, "Route 1 Depth", 0, 11},
    {192, "Route 2 Depth", 0, 11},
    {193, "Route 3 Depth", 0, 11},
    {194, "Route 4 Depth", 0, 11},
    {195, "Route 5 Depth", 0, 11},
    {196, "Route 6 Depth", 0, 11},
    {197, "Route 7 Depth", 0, 11},
    {198, "Route 8 Depth", 0, 11},
    {199, "Route 9 Depth", 0, 11},
    {200, "Route 10 Depth", 0, 11},
    {201, "Route 11 Depth", 0, 11},
    {202, "Route 12 Depth", 0, 11},
    {203, "Route 13 Depth", 0, 11},
    {204, "Route 14 Depth", 0, 11},
    {205, "Route 15 Depth", 0, 11},
    {206, "Route 16 Depth", 0, 11},
    {207, "Route 17 Depth", 0, 11},
    {208, "Route 18 Depth", 0, 11},
    {209, "Route 19 Depth", 0, 11},
    {210, "Route 20 Depth", 0, 11},
    {211, "Route 21 Depth", 0, 11},
    {212, "Route 22 Depth", 0, 11},
    {213, "Route 23 Depth", 0, 11},
    {214, "Route 24 Depth", 0, 11},
    {215, "Route 25 Depth", 0, 11},
    {216, "Route 26 Depth", 0, 11},
    {217, "Route 27 Depth", 0, 11},
    {218, "Route 28 Depth", 0, 11},
    {219, "Route 29 Depth", 0, 11},
    {220, "Route 30 Depth", 0, 11},
    {221, "Route 31 Depth", 0, 11},
    {222, "Route 32 Depth", 0, 11},
}};

// Runs at compile time for the assertion below. A row inserted or moved without matching its id to
// its index stops the build instead of making findSource return the wrong source.
constexpr bool sourceRowsAreInIdOrder()
{
    for (int i = 0; i < kNumModSources; ++i)
        if (kSourceRows[(size_t)i].id != i)
            return false;
    return true;
}

// Every id 0..246 except 54..56 appears exactly once.
constexpr bool destinationIdsAreComplete()
{
    // Counts how often each id occurs. The range test in the loop comes before the count, because
    // the id is used as an index into this array.
    std::array<int, kNumModDestinationIds> seen{};
    for (const auto& row : kDestinationRows)
    {
        if (row.id < 0 || row.id >= kNumModDestinationIds)
            return false;
        ++seen[(size_t)row.id];
    }
    // A duplicate shows up as 2 and a forgotten row as 0, and both fail. Ids 54..56 must have no
    // row, so 247 ids leave 244 rows.
    for (int id = 0; id < kNumModDestinationIds; ++id)
        if (seen[(size_t)id] != ((id >= 54 && id <= 56) ? 0 : 1))
            return false;
    return true;
}

// Old fixed-FX destinations and the lane destinations that replaced them.
constexpr std::pair<ModDestinations::ID, ModDestinations::ID> kFixedFxToLane[] = {
    {41, 159},  {42, 160},  {43, 161},  {44, 162},  {45, 163},  {46, 164},  {47, 165},  {48, 134},  {49, 135},
    {50, 136},  {51, 137},  {52, 138},  {53, 139},  {65, 140},  {66, 141},  {129, 142}, {130, 143}, {131, 144},
    {132, 145}, {133, 146}, {67, 147},  {68, 148},  {69, 149},  {70, 150},  {71, 151},  {72, 152},
};

// Slots count from 0 but the stored names from 1: slot 0 with _LANE gives MOD1_LANE and slot 31
// gives MOD32_LANE. The four public name builders all come through here, so the numbering is
// decided in one place. The slot is not range-checked.
juce::String routePropertyId (int slot, const char* suffix)
{
    return "MOD" + juce::String (slot + 1) + suffix;
}

// Guards the direct indexing in findSource.
static_assert (sourceRowsAreInIdOrder());
// Guarantees one row per used id, so the first hit in findDestination is the sole one and no label
// in makeChoicesById is overwritten by a second row.
static_assert (destinationIdsAreComplete());

// Labels indexed by catalog id: rows whose id lies outside the list are skipped, and an
// empty label 0 becomes "Off".
template <typename Rows> juce::StringArray makeChoicesById (const Rows& rows, int count)
{
    juce::StringArray labels;
    // The list is filled to its full length first because StringArray::set appends when the index
    // is past the end. The destination rows are not in id order (129 comes right after 66), so
    // without this labels would land at the wrong positions. Ids without a row, 54..56, stay as
    // empty labels, which keeps LFO1 Rate at index 57.
    for (int i = 0; i < count; ++i)
        labels.add ({});

    for (const auto& row : rows)
        if (row.id >= 0 && row.id < count && row.name != nullptr)
            labels.set (row.id, juce::String::fromUTF8 (row.name));

    // A fallback for a table without a named row 0; both tables here name theirs Off already. The
    // emptiness test covers a count of 0, where there is no label 0 to look at.
    if (!labels.isEmpty() && labels[0].isEmpty())
        labels.set (0, "Off");

    return labels;
}
} // namespace

// The public arrays are copies of the checked tables above, so what the assertions prove holds for
// them as well. To change a row, edit the private table.
const std::array<ModSourceEntry, kNumModSources> kModSources = kSourceRows;
const std::array<ModDestinationEntry, kNumModDestinationRows> kModDestinations = kDestinationRows;
// The last number in a destination row is one higher than the index of its name here: Cutoff 1
// carries 2, and Filter is at index 1. Off carries 0 and has no name in this list. A new group
// therefore needs its name at the matching place, and reordering the names would relabel existing
// rows.
const std::array<const char*, kNumModDestinationGroups> kModDestinationGroupNames{
    "Pitch & Osc",      "Filter", "Mix & Voice", "Distortion & EQ", "Delay & LFO", "Reverb & Mod FX",
    "Envelopes & MSEG", "Macros", "Ridud",       "Zuzorudiv",       "Route Depth",
};

// Constant time, as the id is the index. The pointer refers to the static table, so it stays valid
// and must not be freed. An id outside the table gives null.
const ModSourceEntry* findSource (ModSourceID id) noexcept
{
    if (id < 0 || id >= kNumModSources)
        return nullptr;
    return &kModSources[(size_t)id];
}

// Searches row by row because the rows are in menu order and the position says nothing about the
// id. Returns null for the unused ids 54..56 as well as for ids out of range.
const ModDestinationEntry* findDestination (ModDestinations::ID id) noexcept
{
    for (const auto& row : kModDestinations)
        if (row.id == id)
            return &row;
    return nullptr;
}

// An unknown id gives empty text, the same as the label makeDestinationChoices has for the unused
// ids.
juce::String getDestinationName (ModDestinations::ID id)
{
    if (const auto* row = findDestination (id))
        return juce::String::fromUTF8 (row->name);
    return {};
}

// The index of a choice is the source id, so a selected index can go to findSource as it is.
juce::StringArray makeSourceChoices()
{
    return makeChoicesById (kModSources, kNumModSources);
}

juce::StringArray makeDestinationChoices()
{
    // The count is the number of ids, not of rows. With the 244 rows as the count, ids 244..246
    // (Mx Delay Rhythm, Spread and Character) would fall outside the list and be dropped.
    return makeChoicesById (kModDestinations, kNumModDestinationIds);
}
bool isZuzorudivDestination (ModDestinations::ID id) noexcept
{
    // The two ranges cover exactly the rows whose names start with Mx. Between them lie the sample
    // destinations 183..190 and the route depths 191..222. The assertions don't check these
    // bounds, so a lane destination added with a new id needs them extended by hand.
    return (id >= 134 && id <= 182) || (id >= 223 && id <= 246);
}

// DelayTime (48) becomes Mx Delay Time (134). An id without a pair comes back unchanged, such as
// PhaseFilt1 Swp (73) or one that is a lane destination already. Applying it twice is therefore
// the same as applying it once.
ModDestinations::ID toZuzorudivDestination (ModDestinations::ID id) noexcept
{
    for (const auto& [fixedFx, lane] : kFixedFxToLane)
        if (fixedFx == id)
            return lane;
    return id;
}

// The reverse lookup in the same table: 134 gives 48 again. No id occurs twice on either side, so
// a translated fixed-FX id survives the round trip. Many lane destinations have no older
// counterpart, for example Mx Parallax Width (153), and are returned as they are, so the result
// can still be a lane id; isZuzorudivDestination tells the two apart.
ModDestinations::ID toLegacyDestination (ModDestinations::ID id) noexcept
{
    for (const auto& [fixedFx, lane] : kFixedFxToLane)
        if (lane == id)
            return fixedFx;
    return id;
}

// Slot 4 gives MOD5_LANE, which bindRoute fills with the lane of the EQ that owns the route.
juce::String makeRouteLanePropertyId (int slot)
{
    return routePropertyId (slot, "_LANE");
}

// Together with the display name this describes the route's target; deleteLogicalOwner reads both
// to decide whether they belong to an EQ field.
juce::String makeRouteParamIdPropertyId (int slot)
{
    return routePropertyId (slot, "_PARAM_ID");
}

juce::String makeRouteDisplayPropertyId (int slot)
{
    return routePropertyId (slot, "_DISPLAY");
}

// The link from a route to its EQ instance. deleteLogicalOwner compares this property in all 32
// slots with the id being removed, so a changed suffix would leave routes in existing states
// unrecognised.
juce::String makeRouteOrluneEQInstanceIdPropertyId (int slot)
{
    return routePropertyId (slot, "_OEQ_INSTANCE_ID");
}
} // namespace OrluneModRouting
