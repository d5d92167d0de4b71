#pragma once

#include "ui/foundation/edit/SoundEdit.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

namespace orlune::performance
{
// Owns the one parameter edit the performance page runs on a rung: an edit holding the
// parameter's change gesture, or a Key Seal lock gesture while WRITE is on. Message thread.
class GenomeParameterEditCoordinator
{
public:
    struct ActiveEdit
    {
        juce::String pickHandle;  // the rung that was picked
        juce::String parameterId; // the parameter behind it
        juce::String controlType; // the descriptor's: "stepped_enum", "toggle", "bipolar" or continuous
        std::uint64_t snapshotSerial = 0; // the genome snapshot the pick was made on
        float startNormalised = 0.0f;     // 0..1 when the edit began
        float currentNormalised = 0.0f;   // 0..1 last written
        int stepCount = 0;                // the descriptor's number of choices
        bool viaKeySeal = false;          // the processor's Key Seal gesture adapter writes locks
        bool keySealDiscrete = false;     // and takes the rung's step index instead of its value
    };

    GenomeParameterEditCoordinator (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);
    // Cancels a running edit.
    ~GenomeParameterEditCoordinator();

    GenomeParameterEditCoordinator (const GenomeParameterEditCoordinator&) = delete;
    GenomeParameterEditCoordinator& operator= (const GenomeParameterEditCoordinator&) = delete;

    // Closes the running edit: a Key Seal gesture is cancelled or committed, a parameter's
    // edit closed with what it wrote (either way). Nothing without an edit.
    void endActiveGesture (bool cancel);
    // Opens the edit of a plain rung drag on the parameter, holding its change gesture.
    void beginParameterEdit (juce::AudioProcessorParameter* parameter);
    // Writes the rung drag's value (normalised) in its edit, or as an edit of its own.
    void writeNormalised (juce::AudioProcessorParameter* parameter, float normalised);

    bool hasActiveEdit() const noexcept { return activeEdit.has_value(); }

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    std::optional<ActiveEdit> activeEdit;
    std::optional<orlune::ui::SoundEdit> parameterEdit; // a plain rung drag's
};
} // namespace orlune::performance
