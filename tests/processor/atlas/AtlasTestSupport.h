#pragma once

#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"

#include <gtest/gtest.h>

#include <functional>

namespace orlune::test::atlas
{
using namespace ORLUNE::Visualization::Atlas;
using orlune::ui::WavetableAtlasDataProvider;

using orlune::test::setRaw;

// A table of `frames` frames of 2048 samples, sample j of frame f being value (f, j).
inline std::shared_ptr<const WavetableSet> makeTable (int frames, const std::function<float (int, int)>& value)
{
    auto table = std::make_shared<WavetableSet>();
    for (int f = 0; f < frames; ++f)
    {
        std::vector<float> frame ((size_t)WavetableSet::kFrameSize);
        for (int j = 0; j < WavetableSet::kFrameSize; ++j)
            frame[(size_t)j] = value (f, j);
        table->frames.push_back (std::move (frame));
    }
    return table;
}

// A real, fresh preview as the provider hands it to the classifier.
inline WavetableAtlasPreview makeRealPreview (int frames, int samplesPerFrame, uint64_t revision,
                                              const std::function<float (int, int)>& value)
{
    WavetableAtlasPreview p;
    p.previewRevision = p.sourceRevision = p.tableRevision = revision;
    p.frameCount = frames;
    p.samplesPerFrame = p.sourceSamplesPerFrame = samplesPerFrame;
    for (int f = 0; f < frames; ++f)
        for (int j = 0; j < samplesPerFrame; ++j)
            p.samples.push_back (value (f, j));
    p.truth = WavetableAtlasPreviewTruth::RealPreview;
    p.truthConfidence = 1.0f;
    p.fresh = p.sourceValid = p.realFrameStack = p.hasRealSamples = true;
    return p;
}

// A processor and an oscillator-1 atlas provider on a clock the test sets.
class AtlasProviderTest : public ::testing::Test
{
protected:
    // Shows `table` on oscillator `osc` as its Dedav table.
    void showDedavTable (int osc, std::shared_ptr<const WavetableSet> table)
    {
        setRaw (processor, osc == 1 ? "osc1_forge_mode" : "osc2_forge_mode", 1.0f);
        processor.updateForgeWavetable (std::move (table), osc);
    }

    double nowMs = 1000.0;
    double tickMs = 0.0; // added at every read of the clock
    MirewhelpAudioProcessor processor;
    WavetableAtlasDataProvider provider{processor, processor.getValueTreeState(), 1, "OSC1_WT_POSITION",
                                        [this] { return nowMs += tickMs; }};
};
} // namespace orlune::test::atlas
