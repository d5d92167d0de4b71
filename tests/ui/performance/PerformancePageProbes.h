#pragma once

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
} // namespace orlune::test::performance
