#pragma once

#include <juce_core/juce_core.h>

namespace ORLUNE::Perception
{
// The behaviour document of the built-in wavetables that ships inside the app, as written by
// the developer precompute. Any thread.
juce::String getEmbeddedWavetableBehaviorJson();
} // namespace ORLUNE::Perception
