#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The host of an oscillator's live visualizer (the orrery view and the wavetable atlas). It
// keeps the display context it is shown in (0 the synth page, 1 the mutation page) and hands
// an Alt-click to the handler its page installs. For now it draws nothing; the views come
// with the oscillator visualizers. Message thread.
class PrismOrreryHybrid : public juce::Component
{
public:
    // The context the host is shown in; a change repaints.
    void setDisplayContext (int context)
    {
        if (context == displayContext)
            return;
        displayContext = context;
        repaint();
    }
    int getDisplayContext() const noexcept { return displayContext; }

    // Switches the visualizer's animation on or off; the host starts with it on.
    void setRuntimeEnabled (bool enabled) noexcept { runtimeEnabled = enabled; }
    bool isRuntimeEnabled() const noexcept { return runtimeEnabled; }

    void setWavetableAtlasAltClickHandler (std::function<void()> handler) { altClickHandler = std::move (handler); }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isAltDown() && altClickHandler)
            altClickHandler();
    }

private:
    int displayContext = 0;
    bool runtimeEnabled = true;
    std::function<void()> altClickHandler;
};
