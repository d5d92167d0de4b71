#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

// The Prism core's audition picture: a short, fixed approximation of what the shown warp or
// mutation setting does to a waveform. A picture only; it never touches the sound. The
// result depends on the inputs alone (the seed fixes every random choice); the object only
// keeps its scratch buffers between calls. Message thread.
class PrismAuditionPreview
{
public:
    struct Settings
    {
        bool warpAspect = true;
        int itemIndex = 0; // the mutate dropdown's item (0 "Spectral FM" ... 7 "Harmonic Manifold")
        float amount = 0.0f;
        std::array<std::optional<float>, 3> satellites; // a missing one takes the mode's default
        juce::int64 seed = 0;
    };

    // Writes the preview of channel 0 of `waveform` into `result` (1 channel, the same length),
    // normalised to a peak of 0.98 unless silent. False, with `result` untouched, for an empty
    // waveform.
    bool render (const juce::AudioBuffer<float>& waveform, const Settings&, juce::AudioBuffer<float>& result);

private:
    void renderRecipe (int itemIndex, float amount, const Settings&, int numSamples);

    juce::AudioBuffer<float> dry, wet, recipeFrame;
};
