#pragma once

#include "keyseal/LockMode.h"
#include "keyseal/TargetDefinition.h"

#include <juce_core/juce_core.h>

namespace juce
{
class AudioProcessorParameter;
} // namespace juce

namespace ORLUNE::KeySeal
{
// Converts between the three value domains of a lock: the native value of a target (its
// parameter's plain value, or a choice index as a float), the unit position 0..1 along its
// range, and the stored value the lock tree keeps (Absolute: the unit position; Relative: a
// signed fraction -1..1 of the way from the sound's own value to the end it moves towards,
// measured on the perceptual curve for frequency targets; discrete: the index position,
// whatever the mode). decodeNative (encodeStored (n)) gives n back once snapped, unless a
// relative base already sits at the end n lies towards. Static and stateless; any thread
// (discreteIndexLabel asks the parameter for its text: message thread).
class ValueCodec
{
public:
    ValueCodec() = delete;

    // The stored value that makes the note play `native`, where the sound's own value is
    // `base`.
    static float encodeStored (const TargetDefinition& definition, float base, LockMode mode, float native) noexcept;
    // The native value a lock with `stored` gives where the sound's own value is `base`.
    static float decodeNative (const TargetDefinition& definition, float base, LockMode mode, float stored) noexcept;
    // The native value's unit position 0..1 (an index position for discrete targets).
    static float nativeToUnit (const TargetDefinition& definition, float native) noexcept;
    // The index nearest to a unit position; the minimum index for a continuous target.
    static int unitToDiscreteIndex (const TargetDefinition& definition, float unit) noexcept;
    // The name of a choice: the unison modes and the filter characters of the given filter
    // type (0..12, -1 for none) by their own tables, others by the parameter's text (may be
    // null), else the index in digits. The index is clamped into the target's bounds first.
    static juce::String discreteIndexLabel (const TargetDefinition& definition, int index,
                                            const juce::AudioProcessorParameter* parameter, int filterTypeIndex);

    // The two integer conversions: nearest integer with halves to the even neighbour (index
    // conversion: 2.5 gives 2), and with halves away from zero (step conversion: -2.5 gives -3).
    static int roundIndex (double value) noexcept;
    static int roundStep (double value) noexcept;
};
} // namespace ORLUNE::KeySeal
