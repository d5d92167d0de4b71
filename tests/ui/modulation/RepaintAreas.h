#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace orlune::test::ui
{
// Given to a component as its cached image: every area the component was asked to repaint,
// its children's included (they reach it as parts of its own area; a whole repaint shows as
// its local bounds), kept from going further. Taking the image repaints once: clear `areas`
// after setCachedComponentImage, and take the image away again before the component goes.
struct RepaintAreas final : juce::CachedComponentImage
{
    explicit RepaintAreas (juce::Component& owner)
        : component (owner)
    {
    }

    std::vector<juce::Rectangle<int>> areas;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return areas.push_back (component.getLocalBounds()), false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.push_back (area), false; }
    void releaseResources() override {}

private:
    juce::Component& component;
};
} // namespace orlune::test::ui
