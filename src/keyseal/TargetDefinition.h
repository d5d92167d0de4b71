#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace ORLUNE::KeySeal
{
// Row index of a lockable target in the registry table. Never stored: the lock tree
// names a target by its parameter ID.
using TargetId = std::uint16_t;

// Value family of a target; decides how a lock turns into a native value and how the
// lock page shows it.
enum class TargetKind : std::uint8_t
{
    Unit = 0,
    Bipolar = 1,
    Linear = 2,
    Frequency = 3,
    Ratio = 4,
    Time = 5,
    Stepped = 6,
    Discrete = 7
};

// Section of the synth a target belongs to; the target picker lists groups in this order.
enum class TargetGroup : std::uint8_t
{
    Osc1 = 0,
    Osc2 = 1,
    VoiceMix = 2,
    Filter = 3,
    DeltaRouting = 4,
    AmpEnv = 5,
    FilterEnv = 6,
    ModEnv1 = 7,
    ModEnv2 = 8,
    MsegGlobal = 9,
    ModRouting = 10,
    Macros = 11
};

// When a lock takes effect. Only NextNote changes behaviour: such a target acts when a
// voice starts a note, so an edited lock is heard from the next note on.
enum class ApplyTiming : std::uint8_t
{
    Live = 0,
    NextNote = 1,
    Structural = 2
};

// The feature that must be active for a lock on the target to take effect.
enum class TargetContext : std::uint8_t
{
    Always = 0,
    Osc1FluxActive = 1, // oscillator 1's ZOZ flux switched on and active
    Osc2FluxActive = 2,
    AmpDahdsr = 3, // envelope mode switch at "DAHDSR"
    FilterDahdsr = 4,
    Mod1Dahdsr = 5,
    Mod2Dahdsr = 6,
    AmpMsegTimes = 7,    // envelope runs as an MSEG
    FilterMsegTimes = 8, // ... as an MSEG with play mode "Envelope"
    Mod1MsegTimes = 9,
    Mod2MsegTimes = 10,
    MsegTimeScale = 11, // any of 7 to 10 in context
    Osc1Sample = 12,    // oscillator runs the sample engine
    Osc2Sample = 13,
    Osc1SamplePlayback = 14, // sample engine without grainfield
    Osc2SamplePlayback = 15,
    Osc1Grainfield = 16, // sample engine with grainfield
    Osc2Grainfield = 17,
    RouteActive = 18, // the route has a source and a destination
    Osc1Wave = 19,    // virtual analogue engine
    Osc2Wave = 20,
    Osc1WarpMode = 21, // wavetable engine
    Osc2WarpMode = 22,
    Unused23 = 23,
    Unused24 = 24,
    AmpMsegLoop = 25, // envelope runs as an MSEG
    FilterMsegLoop = 26,
    Mod1MsegLoop = 27,
    Mod2MsegLoop = 28,
    FilterMsegRateSync = 29, // MSEG whose play mode is not "Envelope"
    Mod1MsegRateSync = 30,
    Mod2MsegRateSync = 31
};

// One lockable target: a constant row of the registry table. Continuous targets accept
// both lock modes and convert through `range`; discrete targets accept Absolute only and
// are locked by native index minNativeIndex..maxNativeIndex (their range is 0..1 and
// unused).
struct TargetDefinition
{
    TargetId id;
    const char* persistentId;
    const char* displayName;
    TargetKind kind;
    TargetGroup group;
    ApplyTiming applyTiming;
    TargetContext context;
    bool allowsRelative;
    bool allowsAbsolute;
    juce::NormalisableRange<float> range;
    bool isDiscrete;
    std::int32_t minNativeIndex;
    std::int32_t maxNativeIndex;
};
} // namespace ORLUNE::KeySeal
