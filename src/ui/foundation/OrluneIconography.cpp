/*
 * Implements drawGlyph with an empty body, leaving the graphics context untouched.
 */
#include "ui/foundation/OrluneIconography.h"

namespace OrluneIconography
{
void drawGlyph (juce::Graphics&, const juce::Rectangle<float>&, GlyphArchetype, juce::Colour, float, float) {}
} // namespace OrluneIconography
