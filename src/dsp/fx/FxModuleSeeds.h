#pragma once

#include <juce_core/juce_core.h>

// The seeds the rack's modules draw when they are prepared: a stream of the whole process,
// started from the system's generator, that any thread may draw from without a lock. Reseeding
// it makes the modules prepared after it draw the same seeds in the same order (an offline
// render that must play the same every time).
namespace FxModuleSeeds
{
juce::int64 next() noexcept;
void reseed (juce::int64 seed) noexcept;
} // namespace FxModuleSeeds
