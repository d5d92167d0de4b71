#pragma once

#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace orlune::test::performance
{
// Counts the change gestures of the macro parameters "MACRO1".."MACRO8" as "begin <macro>" and
// "end <macro>" (macros 0..7).
struct MacroGestureLog final : juce::AudioProcessorParameter::Listener
{
    explicit MacroGestureLog (juce::AudioProcessorValueTreeState& macroTree) : tree (macroTree)
    {
        for (int i = 0; i < 8; ++i)
            tree.getParameter ("MACRO" + juce::String (i + 1))->addListener (this);
    }
    ~MacroGestureLog() override
    {
        for (int i = 0; i < 8; ++i)
            tree.getParameter ("MACRO" + juce::String (i + 1))->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        for (int i = 0; i < 8; ++i)
            if (tree.getParameter ("MACRO" + juce::String (i + 1))->getParameterIndex() == index)
                events.add ((starting ? "begin " : "end ") + juce::String (i));
    }

    juce::AudioProcessorValueTreeState& tree;
    juce::StringArray events;
};

// Installed as a page's cached image: records what the page asks to repaint instead of
// painting it.
struct RepaintLog final : juce::CachedComponentImage
{
    std::vector<juce::Rectangle<int>> areas;
    int whole = 0;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++whole;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}
    void clear()
    {
        areas.clear();
        whole = 0;
    }
};

// Publishes a pick frame of the page's size, seen by an identity camera, with one rung at page
// point (x, y) and view depth `depth` (on the ray through that point), as the helix renderer
// would after drawing it.
inline void publishRungAt (PerformancePagePanel& page, const juce::Identifier& rung, float x, float y, float depth)
{
    auto frame = std::make_shared<orlune::performance::GenomePickFrame>();
    frame->snapshotIdentity = PerformancePagePanelTestAccess::genomeModel (page).snapshot.revision;
    frame->sequence = 1;
    frame->viewportWidth = page.getWidth();
    frame->viewportHeight = page.getHeight();
    frame->modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    frame->projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.1f, 0};
    orlune::performance::GenomePickEntry entry;
    entry.parameterId = rung.toString();
    const float nx = 2.0f * x / (float)page.getWidth() - 1.0f, ny = 1.0f - 2.0f * y / (float)page.getHeight();
    entry.centre = {nx * depth, ny * depth, -depth};
    entry.pickRadius = 0.05f;
    entry.screenX = x;
    entry.screenY = y;
    entry.screenRadius = 20.0f;
    entry.depth = depth;
    frame->entries.push_back (entry);
    PerformancePagePanelTestAccess::renderEngine (page).publishSemanticPickFrameForTesting (frame);
}
} // namespace orlune::test::performance
