#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

class PresetManager;

namespace orlune::intent
{
// Builds the neutral sound a Create starts from, as a new tree that belongs to the caller:
// the first factory preset named "INIT" (any letter case) that loads with children, with all
// four envelopes switched to their DAHDSR mode and the envelope shapes dropped; otherwise a
// tree of the processor's parameter defaults, one "PARAM" child ("id", "value") per ranged
// parameter as a preset tree has them. Never touches the live sound.
// Message thread only; built on the spot and used for one call.
class OrluneInitStateProvider
{
public:
    struct Result
    {
        bool success = false;
        juce::ValueTree state;
        juce::String source; // "factory_init_preset_dahdsr" or "processor_parameter_defaults_from_createLayout"
        juce::StringArray warnings;
        juce::String error; // why no state could be built, when success is false
    };

    // The preset manager and the parameter tree of one processor.
    OrluneInitStateProvider (PresetManager& presetsToRead,
                             juce::AudioProcessorValueTreeState& parametersToRead) noexcept
        : presets (presetsToRead)
        , parameters (parametersToRead)
    {
    }

    // Reads the preset manager's entries as they stand (starts no scan) and never throws:
    // a missing or unreadable INIT preset falls back to the defaults.
    Result createInitState() const;

private:
    PresetManager& presets;
    juce::AudioProcessorValueTreeState& parameters;
};
} // namespace orlune::intent
