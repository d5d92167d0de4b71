#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tooltip of the interface's looks: the text in OrluneFonts::tooltipFont, balanced over
// lines of at most 400 px, on a rounded plate (corner 5) with a hairline outline, placed
// beside the pointer as JUCE's own looks place it. Message thread.
namespace OrluneUI
{
juce::Rectangle<int> tooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                    juce::Rectangle<int> parentArea);
void paintTooltip (juce::Graphics& g, const juce::String& text, int width, int height, juce::Colour background,
                   juce::Colour outline, juce::Colour textColour);
} // namespace OrluneUI
