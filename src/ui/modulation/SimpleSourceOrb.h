#pragma once

#include "ui/modulation/SourceOrb.h"

// The orb of a source without settings (velocity, note, arpeggiator position, mod wheel): a
// drag handle with a white dot, no value, no menu and no editor. Message thread.
class SimpleSourceOrb : public SourceOrb
{
public:
    SimpleSourceOrb (juce::AudioProcessorValueTreeState& parameters, int sourceId, juce::Colour colour,
                     juce::String label);

    void onMacroChanged (float) override {}
    void paintPreview (juce::Graphics&, juce::Rectangle<float> area) override;
};
