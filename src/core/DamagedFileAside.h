#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace orlune
{
// Moves a file that could not be read out of the way, so that a fresh one can take its place
// and nothing of the old one is lost: to "<name>.damaged" beside it, or the first free of
// "<name>.damaged.2", ".3" ... so an older damaged copy is never overwritten. The new place, or
// nothing when the file could not be moved (it is then left as it is). Any thread.
std::optional<juce::File> keepAsideAsDamaged (const juce::File& file, juce::String* failure = nullptr);
} // namespace orlune
