/*
 * Fills a preview buffer with a synthetic curve picked by matching text in the source name. The
 * checks run in order, so a name containing both "LFO" and "Env" gets the sine.
 */
#include "ui/editor/EditorModSourceProvider.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;

// Rises to 1 over the first tenth, falls to 0.8 by t = 0.4 and holds there.
float envelopeShape (float t) noexcept
{
    if (t < 0.1f)
        return t / 0.1f;
    // At t = 0.25 this gives 1 - 0.2 * 0.15 / 0.3 = 0.9.
    if (t < 0.4f)
        return 1.0f - 0.2f * (t - 0.1f) / 0.3f;
    return 0.8f;
}
} // namespace

bool EditorModSourceProvider::getPreviewWaveform (const juce::String& sourceName, juce::AudioBuffer<float>& buffer)
{
    // Comes before every return, so a false result leaves silence and not old samples.
    buffer.clear();
    if (buffer.getNumChannels() == 0)
        return false; // no channel to draw into
    const int numSamples = buffer.getNumSamples();
    const auto n = (float)numSamples;

    if (sourceName.containsIgnoreCase ("LFO"))
    {
        auto* out = buffer.getWritePointer (0);
        // With zero samples the loop does not run, so the division by `n` is not reached.
        for (int i = 0; i < numSamples; ++i)
            out[i] = std::sin (2.0f * kTwoPi * ((float)i / n));
        return true;
    }

    if (sourceName.containsIgnoreCase ("Env"))
    {
        auto* out = buffer.getWritePointer (0);
        for (int i = 0; i < numSamples; ++i)
            out[i] = envelopeShape ((float)i / n);
        return true;
    }

    if (sourceName.isEmpty() || sourceName == "Off")
        return false;

    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, numSamples);
    return true;
}
