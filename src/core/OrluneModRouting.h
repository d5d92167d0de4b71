#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Destination ids of the modulation matrix: the values stored in the MODn_DST parameters.
namespace ModDestinations
{
using ID = int;
}

// The catalogs of modulation sources and destinations. Their ids are what the route-slot
// parameters MODn_SRC and MODn_DST store, so an id never changes meaning. All tables are
// constant and readable from any thread.
namespace OrluneModRouting
{
using ModSourceID = int;

struct ModSourceEntry
{
    ModSourceID id;
    const char* name;
    std::uint32_t colour; // ARGB, for cables, arcs and row accents
    int reserved;         // 0 in every row
    int category;         // 0 none, 1 LFO, 2 envelope, 3 performance, 4 macro, 5 Delta
};

struct ModDestinationEntry
{
    ModDestinations::ID id;
    const char* name;
    int reserved; // 0 in every row
    int group;    // menu group 1..11; 0 only for "Off"
};

inline constexpr int kNumModSources = 26;
inline constexpr int kNumModDestinationRows = 244;
// Destination ids run 0..246; 54, 55 and 56 have no row.
inline constexpr int kNumModDestinationIds = 247;
inline constexpr int kNumModDestinationGroups = 11;

// One row per source, in id order: the row index is the id.
extern const std::array<ModSourceEntry, kNumModSources> kModSources;
// One row per destination, in menu (display) order, not in id order.
extern const std::array<ModDestinationEntry, kNumModDestinationRows> kModDestinations;
// Names of destination groups 1..11, at index group - 1.
extern const std::array<const char*, kNumModDestinationGroups> kModDestinationGroupNames;

// The row of a source id, or nullptr for an id outside 0..25. Any thread.
const ModSourceEntry* findSource (ModSourceID id) noexcept;

// The first row with this destination id in table order, or nullptr when no row has it
// (54..56 and anything outside 0..246). Any thread.
const ModDestinationEntry* findDestination (ModDestinations::ID id) noexcept;

// The destination's name, or an empty string when no row has that id. Any thread.
juce::String getDestinationName (ModDestinations::ID id);

// Choice labels of the route-slot parameters: label i is the name of source or destination
// id i. The destination list has 247 labels, with 54..56 left empty. Any thread.
juce::StringArray makeSourceChoices();
juce::StringArray makeDestinationChoices();

// Destinations that address a parameter of one FX-rack lane: 134..182 and 223..246. Any thread.
bool isZuzorudivDestination (ModDestinations::ID id) noexcept;

// The lane destination that replaced an old fixed-FX destination (48 "DelayTime" becomes
// 134 "Mx Delay Time"); every other id is returned unchanged. Any thread.
ModDestinations::ID toZuzorudivDestination (ModDestinations::ID id) noexcept;

// The inverse: the old fixed-FX destination a lane destination replaced (134 "Mx Delay Time"
// gives 48 "DelayTime"); every other id is returned unchanged. Any thread.
ModDestinations::ID toLegacyDestination (ModDestinations::ID id) noexcept;

// Keys of a route slot's properties on the sound state's root, for slot index 0..31:
// "MOD" + (slot + 1) + "_LANE", "_PARAM_ID", "_DISPLAY" and "_OEQ_INSTANCE_ID". The index is
// not range-checked. Any thread.
juce::String makeRouteLanePropertyId (int slot);
juce::String makeRouteParamIdPropertyId (int slot);
juce::String makeRouteDisplayPropertyId (int slot);
juce::String makeRouteOrluneEQInstanceIdPropertyId (int slot);
} // namespace OrluneModRouting
