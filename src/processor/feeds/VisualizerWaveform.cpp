/*
 * Blends two neighbouring wavetable frames into one display cycle.
 */
#include "processor/feeds/VisualizerWaveform.h"

#include "dsp/generators/WavetableSet.h"

void drawVisualizerWaveform (const WavetableSet* set, float position, juce::AudioBuffer<float>& buffer) noexcept
{
    if (set == nullptr || buffer.getNumChannels() < 1)
        return;

    // Cleared before the frame checks, so an empty set or a frame of the wrong length gives a flat
    // line, not the previous table's picture.
    if (!buffer.hasBeenCleared())
        buffer.clear();
    const int frameCount = (int)set->frames.size();
    if (frameCount == 0)
        return;

    // Position 0.3 in 5 frames gives x = 1.2: frames 1 and 2, with t = 0.2. At position 1 both
    // indices are the last frame.
    const float x = std::clamp (position, 0.0f, 1.0f) * (float)(frameCount - 1);
    const int f0 = std::clamp ((int)std::floor (x), 0, frameCount - 1);
    const int f1 = std::min (f0 + 1, frameCount - 1);
    const float t = x - (float)f0;
    const auto& first = set->frames[(size_t)f0];
    const auto& second = set->frames[(size_t)f1];
    constexpr int size = WavetableSet::kFrameSize;
    if (first.size() != (size_t)size || second.size() != (size_t)size)
        return;

    const int n = buffer.getNumSamples();
    auto* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
    {
        const float u = (float)i / (float)n * (float)size;
        const int j = std::min ((int)u, size - 1);
        // Wraps to sample 0, so the end of the cycle runs into its start.
        const int next = (j + 1) % size;
        const float r = u - (float)j;
        const float a = first[(size_t)j] + (first[(size_t)next] - first[(size_t)j]) * r;
        const float b = second[(size_t)j] + (second[(size_t)next] - second[(size_t)j]) * r;
        out[i] = a + (b - a) * t;
    }
}
