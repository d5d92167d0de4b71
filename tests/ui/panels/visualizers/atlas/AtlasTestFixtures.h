#pragma once

#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Previews, clocks and a shown atlas for the atlas tests.
namespace orlune::test::atlas
{
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using Scan = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;
using orlune::ui::WavetableAtlasVisualizer;

// A real, fresh, classified stack of `frames` sine-to-saw frames as the data provider hands it
// over: revision 7, its profile analysed for that revision.
inline Preview makeRealPreview (Class structureClass = Class::Structured, float confidence = 0.6f,
                                float shellWorthiness = 0.7f, int frames = 8, int samplesPerFrame = 32)
{
    Preview p;
    p.previewRevision = p.sourceRevision = p.tableRevision = 7;
    p.sourceGeneration = 1;
    p.frameCount = frames;
    p.sourceSamplesPerFrame = p.samplesPerFrame = samplesPerFrame;
    p.baseFrameIndex = 0;
    p.activeFrameIndex = frames / 2;
    for (int f = 0; f < frames; ++f)
    {
        const float morph = frames > 1 ? (float)f / (float)(frames - 1) : 0.0f;
        for (int i = 0; i < samplesPerFrame; ++i)
        {
            const float phase = (float)i / (float)samplesPerFrame;
            const float sine = std::sin (juce::MathConstants<float>::twoPi * phase);
            p.samples.push_back ((1.0f - morph) * sine + morph * (2.0f * phase - 1.0f));
        }
        p.frameRms.push_back (0.7f);
        p.frameSlope.push_back (0.1f);
        p.frameCentroid.push_back (0.3f);
    }
    p.truth = Truth::RealPreview;
    p.truthConfidence = 1.0f;
    p.hasRealSamples = true;
    p.oscIndex = 1;
    p.sourceLabel = "Library";
    p.realFrameStack = p.hasActiveFrame = p.multiFrameSource = p.fresh = p.sourceValid = true;
    p.scanSource = Scan::PreviewFrame;

    auto& profile = p.structureProfile;
    profile.structureClass = structureClass;
    profile.confidence = confidence;
    profile.shellWorthiness = shellWorthiness;
    profile.coverage = 1.0f;
    profile.analysisValid = true;
    profile.analysisRevision = 1;
    profile.sourcePreviewRevision = 7;
    profile.reason = "classified";
    return p;
}

// The analytic estimate a provider hands over when it has no real table: the same sine-to-saw
// stack, estimated, from a valid source.
inline Preview makeEstimatedPreview (int frames = 8, int samplesPerFrame = 32)
{
    auto p = makeRealPreview (Class::Structured, 0.6f, 0.7f, frames, samplesPerFrame);
    p.truth = Truth::AnalyticFallback;
    p.isEstimated = true;
    p.hasRealSamples = p.realFrameStack = false;
    p.truthConfidence = 0.4f;
    p.structureProfile.analysisValid = false;
    return p;
}

// The rectangle is (x, y, w, h) to a hundredth.
inline void expectRect (juce::Rectangle<float> actual, float x, float y, float w, float h)
{
    EXPECT_NEAR (actual.getX(), x, 0.01f);
    EXPECT_NEAR (actual.getY(), y, 0.01f);
    EXPECT_NEAR (actual.getWidth(), w, 0.01f);
    EXPECT_NEAR (actual.getHeight(), h, 0.01f);
}

// A clock the test moves: each reading advances it by `stepMs`.
struct SteppingClock
{
    double nowMs = 1000.0;
    double stepMs = 0.0;

    orlune::ui::AtlasMillisecondClock make()
    {
        return [this]
        {
            const double t = nowMs;
            nowMs += stepMs;
            return t;
        };
    }
};

// An atlas shown in a headless window (timer running, repaints counted).
struct ShownAtlas
{
    explicit ShownAtlas (orlune::ui::AtlasMillisecondClock clock = {}, int size = 300)
        : atlas (std::move (clock))
    {
        window.setBounds (0, 0, size, size);
        window.addToDesktop (0);
        window.setVisible (true);
        window.addChildComponent (atlas);
        atlas.setBounds (0, 0, size, size);
        atlas.setVisible (true);
    }

    int repaintsDuring (const std::function<void()>& action)
    {
        const int before = window.getRepaintRequests();
        action();
        return window.getRepaintRequests() - before;
    }

    orlune::test::ui::HeadlessWindow window;
    WavetableAtlasVisualizer atlas;
};
} // namespace orlune::test::atlas
