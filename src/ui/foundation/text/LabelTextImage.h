#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// What a label's text looks like: drawn by juce::Graphics::drawText in `area` (one line, an
// ellipsis when it is too long), in the font and colour given. `enabled` is the label's state,
// kept with the rest so that a look which comes to depend on it is told apart.
struct LabelTextLook
{
    juce::String text;
    juce::Font font;
    juce::Colour colour;
    juce::Rectangle<int> area;
    juce::Justification justification{juce::Justification::centredLeft};
    bool enabled = true;
};

// Draws a label's text into g, the context the label paints into, only where g's clip reaches
// the line the text takes (its width, at most the area's, and the font's height, placed as the
// justification places it, with a margin for glyphs reaching past their advance): a caption
// beside a picture is often reached by the picture's repaints only in its empty part.
//
// A label painted twice alike (the same look, landing on the device at the same scale and
// sub-pixel offset) keeps an image of its text from then on, in one of its properties, and
// later paints alike copy it pixel for pixel rather than lay the glyphs out again, with no
// heap call where g draws unscaled at whole pixels. A text that changes from paint to paint
// is drawn directly each time. A context drawing rotated or sheared or through anything but
// JUCE's software renderer itself (not one derived from it), a label that paints unclipped
// and a line of over 64k device pixels are drawn directly. The copy equals the direct drawing up to a step of blending
// round-off where glyphs overlap. One image per label, freed with the label. Message thread.
void drawLabelText (juce::Graphics&, juce::Label&, const LabelTextLook&);
} // namespace OrluneUI
