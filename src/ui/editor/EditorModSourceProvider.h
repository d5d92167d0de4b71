#pragma once

#include "ui/modulation/ModSourceProvider.h"

class MirewhelpAudioProcessor;

// The editor's source traces for the matrix rows: a fixed, idealised shape per kind of
// source, chosen from the display name alone. It reads no parameter or live modulation, so
// a trace tells what kind of source feeds a route, not how that source is set. Holds no
// state of its own; message thread.
class EditorModSourceProvider final : public ModSourceProvider
{
public:
    explicit EditorModSourceProvider (MirewhelpAudioProcessor& owner)
        : audioProcessor (owner)
    {
    }

    // Clears every channel, then writes channel 0 over t = i / N: two sine cycles for a name
    // containing "LFO", an attack-decay-sustain shape for one containing "Env" (either case),
    // nothing for "" or "Off" (returns false), a flat 0.5 for anything else. A buffer
    // without channels gets nothing and false.
    bool getPreviewWaveform (const juce::String& sourceName, juce::AudioBuffer<float>& buffer) override;

    MirewhelpAudioProcessor& audioProcessor; // the previews do not read it
};
