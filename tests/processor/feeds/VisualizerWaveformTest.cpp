#include "dsp/generators/WavetableSet.h"
#include "processor/feeds/VisualizerWaveform.h"

#include <gtest/gtest.h>

namespace
{
// Frame f holds a ramp 0..1 over its 2048 samples, offset by f.
WavetableSet rampFrames (int count)
{
    WavetableSet set;
    for (int f = 0; f < count; ++f)
    {
        std::vector<float> frame ((size_t)WavetableSet::kFrameSize);
        for (int s = 0; s < WavetableSet::kFrameSize; ++s)
            frame[(size_t)s] = (float)f + (float)s / (float)WavetableSet::kFrameSize;
        set.frames.push_back (std::move (frame));
    }
    return set;
}
} // namespace

// Position 1 of 64 frames draws frame 63 alone; a position between frames crossfades them;
// each display sample reads the frame at i / N of its length.
TEST (VisualizerWaveform, DrawsTheFramesAtThePosition)
{
    const auto set = rampFrames (64);
    juce::AudioBuffer<float> buffer (1, 256);

    drawVisualizerWaveform (&set, 1.0f, buffer);
    for (int i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), 63.0f + (float)i / 256.0f) << i;

    drawVisualizerWaveform (&set, 0.5f, buffer); // x = 31.5
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 31.5f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 128), 32.0f);

    drawVisualizerWaveform (&set, 7.0f, buffer); // limited to 1
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 63.0f);

    // A buffer of another length reads between samples: 100 points over 2048 samples.
    juce::AudioBuffer<float> odd (1, 100);
    drawVisualizerWaveform (&set, 0.0f, odd);
    EXPECT_NEAR (odd.getSample (0, 99), 99.0f / 100.0f, 1e-5f);
}

// Without a table the buffer keeps what it showed; a table without frames clears it.
TEST (VisualizerWaveform, MissingOrEmptyTables)
{
    juce::AudioBuffer<float> buffer (1, 256);
    buffer.clear();
    buffer.setSample (0, 10, 0.75f);
    drawVisualizerWaveform (nullptr, 0.5f, buffer);
    EXPECT_EQ (buffer.getSample (0, 10), 0.75f);

    const WavetableSet empty;
    drawVisualizerWaveform (&empty, 0.5f, buffer);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f);
}
