#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orlune::intent
{
// The prompt-to-patch surfaces' fonts: the embedded interface faces at a height, each built
// on first use and kept for the life of the application, so painting builds none. Message
// thread.
const juce::Font& velmiraFont (float height, bool bold);
} // namespace orlune::intent
