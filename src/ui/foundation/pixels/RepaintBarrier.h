#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
// Given to a component that a view covers (setCachedComponentImage), keeps the repaints the
// component and its children ask for from reaching the window: their animations go on
// ticking but no longer repaint the view above them. When the window repaints the area for
// another reason (the view's own pictures), the component paints as it always does, so every
// pixel stays as it was. Taking it away (setCachedComponentImage (nullptr)) repaints the
// component whole. Message thread.
class RepaintBarrier final : public juce::CachedComponentImage
{
public:
    explicit RepaintBarrier (juce::Component& coveredComponent) noexcept
        : component (coveredComponent)
    {
    }

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { return false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}

private:
    juce::Component& component;
};
} // namespace OrluneUI
