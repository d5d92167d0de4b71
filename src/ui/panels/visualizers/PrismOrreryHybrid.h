#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The host of an oscillator's live visualizer (the orrery view and the wavetable atlas). It
// keeps the display context it is shown in (0 the synth page, 1 the mutation page) and hands
// an Alt-click to the handler its page installs, the content its oscillator's engine asks
// for (host mode 0 wavetable or Dedav, 1 virtual analogue, 2 sample) and whether the atlas
// is shown in it. For now it draws nothing; the views come with the oscillator visualizers.
// Message thread.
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

    // Switches the content for the engine; a repeated mode changes nothing.
    void setHostMode (int mode)
    {
        if (mode == hostMode)
            return;
        hostMode = mode;
        repaint();
    }
    int getHostMode() const noexcept { return hostMode; }

    // Whether the oscillator plays the Dedav engine.
    void setForgeActive (bool active) noexcept { forgeActive = active; }
    bool isForgeActive() const noexcept { return forgeActive; }

    void setWavetableAtlasEnabled (bool enabled) noexcept { atlasEnabled = enabled; }
    bool isWavetableAtlasEnabled() const noexcept { return atlasEnabled; }

    void setWavetableAtlasAltClickHandler (std::function<void()> handler) { altClickHandler = std::move (handler); }

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isAltDown() && altClickHandler)
            altClickHandler();
    }

private:
    int displayContext = 0;
    int hostMode = 0;
    bool runtimeEnabled = true;
    bool forgeActive = false;
    bool atlasEnabled = true;
    std::function<void()> altClickHandler;
};
