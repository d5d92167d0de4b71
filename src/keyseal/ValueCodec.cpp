/*
 * Turns a target's native values into the positions a lock stores and back again, and names the
 * choices of discrete targets. Encoding and decoding branch first on whether the target is
 * discrete: those work through a clamped index and ignore mode and base, while continuous ones go
 * through snapping and then an absolute or relative position. The curve, snapping and index
 * arithmetic come from TargetRegistry, so both directions must keep using it to stay inverse to
 * one another. Labels are looked up in fixed tables first, then in the parameter's own text, and
 * end as digits.
 */
#include "keyseal/ValueCodec.h"

#include "keyseal/TargetRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace ORLUNE::KeySeal
{
namespace
{
// The place in this table is the native choice index, so reordering the names relabels existing
// choices. An index past the end falls through to the parameter's text.
const char* const kUnisonModes[] = {"Classic", "Hyper", "Diffused", "Binaural", "Chaos", "Shadow", "Fifth"};

// The four characters of each filter type, by type index 0..12.
const char* const kCharactersClean[] = {"Clean", "Soft", "Tube", "Hard"};
const char* const kCharactersDrive[] = {"Classic Drive", "Soft Clip", "Hard Clip", "Aggressive Tube / Diode"};
const char* const kCharactersSaturation[] = {"Clean", "Soft Clip", "Asymmetric Saturation", "Hard Clip"};
const char* const kCharactersDamping[] = {"Damping 18 kHz", "Damping 12.2 kHz", "Damping 6.4 kHz", "Damping 600 Hz"};
const char* const kCharactersNone[] = {"No effect (0)", "No effect (1)", "No effect (2)", "No effect (3)"};
const char* const kCharactersMorph[] = {"Static", "Morph", "Feedback", "Screamer"};
const char* const kCharactersStages[] = {"2 Stages", "4 Stages", "6 Stages", "8 Stages"};
const char* const kCharactersNotch[] = {"Low-Pass", "LP / Notch", "Notch / Band-Pass", "Band-Pass"};
const char* const kCharactersSlope[] = {"6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct"};

// The result carries no length, and the caller indexes it with 0..3, so a table returned here
// needs at least four entries. A type outside 0..12, such as -1, gives nullptr.
const char* const* charactersOfFilterType (int filterType) noexcept
{
    switch (filterType)
    {
    case 0: return kCharactersClean;
    case 1: case 2: case 3: case 4: case 5: return kCharactersDrive;
    case 6: return kCharactersSaturation;
    case 7: return kCharactersDamping;
    case 8: return kCharactersNone;
    case 9: return kCharactersMorph;
    case 10: return kCharactersStages;
    case 11: return kCharactersNotch;
    case 12: return kCharactersSlope;
    default: return nullptr;
    }
}

bool isOneOf (const TargetDefinition& definition, const char* first, const char* second) noexcept
{
    return std::strcmp (definition.persistentId, first) == 0 || std::strcmp (definition.persistentId, second) == 0;
}

// A double as an int, saturating; NaN gives 0.
int saturatingInt (double value) noexcept
{
    // NaN has to be caught before the cast, since a clamp does not remove it and converting it to
    // int is undefined.
    if (std::isnan (value))
        return 0;
    // Clamping happens while the value is still a double, which holds both int limits exactly:
    // 1e12 becomes 2147483647 before the cast.
    return (int)juce::jlimit ((double)std::numeric_limits<int>::min(), (double)std::numeric_limits<int>::max(), value);
}

int clampedIndex (const TargetDefinition& definition, int index) noexcept
{
    return juce::jlimit (definition.minNativeIndex, definition.maxNativeIndex, index);
}

float indexPosition (const TargetDefinition& definition, int index) noexcept
{
    return (float)TargetRegistry::unitPositionOfIndex (definition, clampedIndex (definition, index));
}

float absolutePosition (const TargetDefinition& definition, float snapped) noexcept
{
    return juce::jlimit (0.0f, 1.0f, definition.range.convertTo0to1 (snapped));
}
} // namespace

int ValueCodec::roundIndex (double value) noexcept
{
    // nearbyint follows the current floating-point rounding mode; halves go to the even neighbour
    // (3.5 gives 4) under the default one.
    return saturatingInt (std::nearbyint (value));
}

int ValueCodec::roundStep (double value) noexcept
{
    return saturatingInt (std::round (value));
}

float ValueCodec::encodeStored (const TargetDefinition& definition, float base, LockMode mode, float native) noexcept
{
    // A target with a single choice stores 0 whatever the native value. Otherwise the index is
    // rounded, then clamped to the bounds: 2.5 becomes index 2.
    if (definition.isDiscrete)
        return definition.maxNativeIndex <= definition.minNativeIndex
                   ? 0.0f
                   : indexPosition (definition, roundIndex ((double)native));

    // Snapping comes before either conversion, so the stored position belongs to a value the
    // target can take.
    const auto snapped = TargetRegistry::snapToTarget (definition, native);
    if (mode == LockMode::Absolute)
        return absolutePosition (definition, snapped);

    // The frequency curve for frequency targets, the range's own positions for the others.
    return TargetRegistry::relativeTravelFor (definition, base, snapped);
}

float ValueCodec::decodeNative (const TargetDefinition& definition, float base, LockMode mode, float stored) noexcept
{
    if (definition.isDiscrete)
        return (float)TargetRegistry::nativeIndexOfUnit (definition, stored);

    // Snapping comes last here, because a position applied to the base can land between two steps.
    return TargetRegistry::snapToTarget (definition, TargetRegistry::resolveBase (definition, base, mode, stored));
}

float ValueCodec::nativeToUnit (const TargetDefinition& definition, float native) noexcept
{
    // The base of 0 has no effect: neither the discrete nor the Absolute path reads it.
    return encodeStored (definition, 0.0f, LockMode::Absolute, native);
}

int ValueCodec::unitToDiscreteIndex (const TargetDefinition& definition, float unit) noexcept
{
    if (!definition.isDiscrete)
        return definition.minNativeIndex;
    return TargetRegistry::nativeIndexOfUnit (definition, unit);
}

juce::String ValueCodec::discreteIndexLabel (const TargetDefinition& definition, int index,
                                             const juce::AudioProcessorParameter* parameter, int filterTypeIndex)
{
    const auto lo = definition.minNativeIndex;
    const auto hi = definition.maxNativeIndex;
    // Reversed bounds are not a valid range for the clamp, so they give the minimum index, as a
    // continuous target does.
    const auto i = !definition.isDiscrete || hi < lo ? lo : clampedIndex (definition, index);

    if (isOneOf (definition, "OSC1_UNISON_MODE", "OSC2_UNISON_MODE") && i >= 0 && i < (int)std::size (kUnisonModes))
        return kUnisonModes[i];

    if (isOneOf (definition, "FILTER1_CHARACTER", "FILTER2_CHARACTER") && i >= 0 && i < 4)
        if (const auto* characters = charactersOfFilterType (filterTypeIndex))
            return characters[i];

    if (parameter != nullptr)
    {
        // With bounds 0..4, index 3 gives 0.75. Equal bounds give 0 without dividing by zero, and
        // a continuous target asks for the text at its lower end.
        const auto position = definition.isDiscrete && hi > lo ? juce::jlimit (0.0f, 1.0f, (float)(i - lo) / (float)(hi - lo))
                                                               : 0.0f;
        if (auto text = parameter->getText (position, 128); text.isNotEmpty())
            return text;
    }

    return juce::String (i);
}
} // namespace ORLUNE::KeySeal
