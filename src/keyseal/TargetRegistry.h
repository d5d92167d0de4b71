#pragma once

#include "keyseal/LockMode.h"
#include "keyseal/TargetDefinition.h"

#include <array>

namespace ORLUNE::KeySeal
{
inline constexpr int kTargetCount = 296;

// The fixed table of lockable targets in TargetId order. Built during static
// initialisation, never changed afterwards; any thread may read it.
extern const std::array<TargetDefinition, kTargetCount> kDefinitions;

// Rows that other code addresses by position.
namespace KnownTargets
{
inline constexpr TargetId firstRouteDepth = 124;            // MOD1_DEPTH .. MOD32_DEPTH
inline constexpr TargetId osc1GrainfieldEnable = 173;       // OSC1_GRAINFIELD_ENABLE
inline constexpr TargetId osc2GrainfieldEnable = 179;       // OSC2_GRAINFIELD_ENABLE
inline constexpr TargetId firstEnvelopeMode = 187;          // AMP_, FILTER_, MOD1_, MOD2_MODE_SWITCH
inline constexpr TargetId firstRouteSource = 200;           // MOD1_SRC .. MOD32_SRC
inline constexpr TargetId firstRouteDestination = 232;      // MOD1_DST .. MOD32_DST
inline constexpr TargetId firstRouteGrainDestination = 264; // MOD1_GRAIN_DST .. MOD32_GRAIN_DST
inline constexpr int routeCount = 32;
inline constexpr int envelopeCount = 4;
} // namespace KnownTargets

// Look-ups and conversions over the target table. Pure functions; any thread.
namespace TargetRegistry
{
// The row of the given id; row 0 for an id outside the table. Audio-thread safe.
const TargetDefinition& definitionFor (TargetId id) noexcept;

// The row whose persistentId equals parameterId exactly (case-sensitive, untrimmed),
// or null. A hash lookup in an index built on first use: keep it off the audio thread.
const TargetDefinition* findByPersistentId (const juce::String& parameterId);

// The value clamped into the target's range and, for a stepped target with an interval,
// snapped to the interval grid counted from the start (halves away from zero). NaN reads as
// the range start. Audio-thread safe.
float snapToTarget (const TargetDefinition& definition, float value) noexcept;

// The native value a note plays for a continuous target that carries a lock, given the
// value the target has without the lock. A discrete row returns the base clamped to its
// range. Audio-thread safe.
float resolveBase (const TargetDefinition& definition, float baseValue, LockMode mode, float storedValue) noexcept;

// The relative lock value that makes a note play `wantedValue` where the target's value
// without the lock is `baseValue`: resolveBase's Relative mode run backwards, through the
// same normalisation (the frequency curve for frequency targets). For writers of relative
// locks; 0 for a discrete row. Audio-thread safe.
float relativeTravelFor (const TargetDefinition& definition, float baseValue, float wantedValue) noexcept;

// Unit position 0..1 of a native index of a discrete target (indices above the maximum
// count as the maximum); 0 when the index range is empty.
double unitPositionOfIndex (const TargetDefinition& definition, int nativeIndex) noexcept;

// Native index nearest to a unit position (clamped to 0..1, halves to the even
// neighbour), always inside the target's index range; a NaN position gives the minimum.
int nativeIndexOfUnit (const TargetDefinition& definition, float unitPosition) noexcept;

// Caption the lock page shows for a group: "OSC 1" .. "MACROS", "TARGET" for any other code.
juce::String groupCaption (TargetGroup group);
} // namespace TargetRegistry
} // namespace ORLUNE::KeySeal
