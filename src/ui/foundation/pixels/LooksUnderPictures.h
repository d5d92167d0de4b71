#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// A picture that steps on every frame repaints its whole box, and with it every control of its
// parent that reaches into the box, though nothing of theirs changes. Each direct child of
// `parent` that is a label, a slider or a button and reaches into `pictureArea` (in `parent`'s
// space) keeps its look as an image, drawn again only where it repaints itself (as
// setBufferedToImage does, but laid row by row where it can be); the others
// that kept one before paint as usual again. The ones that keep a look are added to `keeping`:
// a change of look that repaints only their parents (a theme's colours changed in place)
// repaints them too with repaintKeptLooks. Message thread.
void keepLooksUnderPicture (juce::Component& parent, juce::Rectangle<int> pictureArea,
                            juce::Array<juce::Component::SafePointer<juce::Component>>& keeping);

// Draws each kept look again on its next paint.
void repaintKeptLooks (const juce::Array<juce::Component::SafePointer<juce::Component>>& keeping);
} // namespace OrluneUI
