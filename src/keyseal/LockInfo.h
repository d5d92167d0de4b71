#pragma once

#include "keyseal/LockMode.h"
#include "keyseal/TargetDefinition.h"

#include <juce_core/juce_core.h>

namespace ORLUNE::KeySeal
{
// One lock of a note as stored in the lock tree, for the lock page. Nothing here has
// been validated: `value` is the stored number as it is (it may be NaN or out of range
// in a tree that would not compile), and a stored "nativeIndex" is reported as stored.
struct LockInfo
{
    juce::String persistentTargetId; // the "target" string as stored
    bool targetKnown = false;        // the string names a registry row
    TargetId targetId = 0;           // that row's id; 0 when unknown
    LockMode mode = LockMode::Relative;
    float value = 0.0f;
    bool hasNativeIndex = false;  // a readable "nativeIndex" is stored
    std::int32_t nativeIndex = 0; // the stored index; for a known discrete target without one,
                                  // the index derived from `value` (always within the target's range)
};
} // namespace ORLUNE::KeySeal
