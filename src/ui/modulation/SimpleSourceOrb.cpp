/*
 * Draws a source orb that has no value to turn.
 */
#include "ui/modulation/SimpleSourceOrb.h"

SimpleSourceOrb::SimpleSourceOrb (juce::AudioProcessorValueTreeState& parameters, int id, juce::Colour sourceColour,
                                  juce::String name)
    : SourceOrb (parameters, id, sourceColour, std::move (name), SourceDetailRequest::None, -1, {})
{
    // With this off, the base class draws no value arc and ignores ring drags and the wheel.
    macroEnabled = false;
    repaint();
}

void SimpleSourceOrb::paintPreview (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    g.fillEllipse (area.reduced (area.getWidth() * 0.3f, area.getHeight() * 0.3f));
}
