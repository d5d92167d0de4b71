#pragma once

#include <juce_graphics/juce_graphics.h>

// The parts of a popup menu that the menu looks draw alike: the panel with its frame and
// accent stripe, separators, the section header and the sub-menu arrow. Message thread.
namespace OrluneUI
{
// Fills width x height with the background, frames it with a 1 px line and paints a 2 px
// stripe along the left edge.
void paintPopupMenuPanel (juce::Graphics&, int width, int height, juce::Colour background, juce::Colour frame,
                          juce::Colour stripe);

// A separator row: a 1 px line along the top of its area, 5 px in from either side.
void paintPopupMenuSeparator (juce::Graphics&, const juce::Rectangle<int>& area, juce::Colour colour);

// The section name in capitals, centred-left 8 px in from the sides, over a 1 px underline
// along the area's bottom row, both in `colour`.
void paintPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName,
                                  juce::Colour colour, const juce::Font&);

// The arrow of a row that opens a sub-menu: a small right-pointing triangle centred in the
// rightmost min(width, 18) px of the row's inner rectangle.
juce::Path makeSubMenuArrow (const juce::Rectangle<int>& innerRow);
} // namespace OrluneUI
