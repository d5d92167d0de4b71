#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The prompt asks for a drier sound by a degree, not for a dry one: "drier", "a bit dry",
// "dry it up a little", "less wet". "Completely dry", "bone dry" and "dry" alone are no
// degree. Such a prompt turns the space down and takes no effect out. Pure; any thread.
bool promptDriesByDegree (const juce::String& prompt);
} // namespace orlune::intent
