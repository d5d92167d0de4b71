#pragma once

#include <juce_core/juce_core.h>

namespace orlune::build
{
// The client version text ("2.3.0"): the installed version the updater compares releases
// with and the one the header's update item shows. Made on first use. Any thread.
const juce::String& getClientVersionString();
} // namespace orlune::build
