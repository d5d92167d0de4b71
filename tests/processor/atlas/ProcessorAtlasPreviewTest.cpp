/*
 * Checks the processor's side of the atlas previews and its display reads. A preview is rebuilt
 * for a table and an oscillator while the table lock is held, and is then read from that
 * oscillator's own cache. The display reads must give a usable answer for an index or oscillator
 * that does not exist.
 */
#include "processor/ProcessorTestSupport.h"
#include "processor/atlas/AtlasPreviewCache.h"
#include "processor/atlas/AtlasPreviews.h"
#include "processor/forge/ForgeTables.h"

#include <gtest/gtest.h>

using orlune::test::setRaw;

// The atlas asks under the processor's table lock; the label tells where the table comes from.
TEST (ProcessorAtlasPreview, PreviewsTheTableTheCallerNames)
{
    MirewhelpAudioProcessor processor;
    const auto table = processor.getWavetableSet (0);
    ASSERT_NE (table, nullptr);

    const juce::ScopedLock lock (processor.getWavetableSetsMutex());
    ASSERT_TRUE (processor.rebuildAtlasPreviewCache_NoLock (1, table));
    const auto& cache = processor.atlasPreviews().getAtlasPreviewCache_NoLock (1);
    EXPECT_EQ (cache.getPreview().sourceLabel, "Library");
    EXPECT_EQ (cache.getPreview().frameCount, (int)table->frames.size());
    const auto revision = cache.getRevision();
    // A repeated request for the same table still returns true but does no work, which the
    // unchanged revision shows.
    EXPECT_TRUE (processor.rebuildAtlasPreviewCache_NoLock (1, table));
    EXPECT_EQ (cache.getRevision(), revision);

    // Oscillator 2's cache is its own; in Dedav mode the label says so.
    setRaw (processor, "osc2_forge_mode", 1.0f);
    const auto forge = processor.forgeTables().getForgeWavetableForOsc (2);
    ASSERT_TRUE (processor.rebuildAtlasPreviewCache_NoLock (2, forge));
    EXPECT_EQ (processor.atlasPreviews().getAtlasPreviewCache_NoLock (2).getPreview().sourceLabel, "Dedav");
    EXPECT_FALSE (processor.atlasPreviews().getAtlasPreviewCache_NoLock (2).getPreview().multiFrameSource);
    // Rebuilding oscillator 2 must leave the cache of oscillator 1 alone.
    EXPECT_EQ (cache.getRevision(), revision);

    EXPECT_FALSE (processor.rebuildAtlasPreviewCache_NoLock (2, nullptr));
}

TEST (ProcessorAtlasPreview, DisplayReads)
{
    MirewhelpAudioProcessor processor;
    EXPECT_EQ (processor.getWavetableSetName (-1), "Unknown");
    EXPECT_EQ (processor.getWavetableSetName (0), "Basic Shapes");
    int count = 0;
    // The name "Unknown" marks the end of the list, so the loop counts tables without needing
    // their number.
    while (processor.getWavetableSetName (count) != "Unknown")
        ++count;
    EXPECT_GE (count, 34);
    EXPECT_EQ (processor.getWavetableSetName (std::numeric_limits<int>::max()), "Unknown");

    // Starts with the wrong shape and a stray sample: oscillator 1 must resize it to one channel
    // of 256 and clear it. The unknown oscillator 3 below clears the buffer but keeps its 4
    // samples.
    juce::AudioBuffer<float> waveform (2, 10);
    waveform.setSample (1, 3, 0.5f);
    processor.getVisualizerWaveformForOsc (1, waveform);
    EXPECT_EQ (waveform.getNumChannels(), 1);
    EXPECT_EQ (waveform.getNumSamples(), 256);
    EXPECT_EQ (waveform.getMagnitude (0, 0, 256), 0.0f);

    juce::AudioBuffer<float> other (1, 4);
    other.setSample (0, 1, 0.25f);
    processor.getVisualizerWaveformForOsc (3, other);
    EXPECT_EQ (other.getNumSamples(), 4);
    EXPECT_EQ (other.getMagnitude (0, 0, 4), 0.0f);
}
