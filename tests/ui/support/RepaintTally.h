#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::test::ui
{
// Given to a component as its cached image, counts the component's repaints (whole or in
// part) into `counter` and keeps them from travelling further. Take it away again
// (setCachedComponentImage (nullptr)) before the counter goes out of scope.
struct RepaintTally final : juce::CachedComponentImage
{
    explicit RepaintTally (int& counter)
        : repaints (counter)
    {
    }
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++repaints, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++repaints, false; }
    void releaseResources() override {}
    int& repaints;
};
} // namespace orlune::test::ui
