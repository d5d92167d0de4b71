#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;

// What a click on a source of the bar asks to see in detail.
struct SourceDetailRequest
{
    juce::String sourceId;
};

// The bar of modulation sources above the matrix and the FX rack, with its add-route button.
// The page that hosts it decides what the button does. For now it holds the button; the
// source tiles come with the modulation sources. Message thread.
class SourceBar : public juce::Component
{
public:
    enum class Presentation
    {
        Full = 0,
        Compact = 1,
    };

    SourceBar (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&,
               std::function<void (const SourceDetailRequest&)> detailRequest, std::function<void()> addRoute,
               Presentation shownAs = Presentation::Full)
        : onDetailRequest (std::move (detailRequest))
        , onAddRoute (std::move (addRoute))
        , presentation (shownAs)
    {
        addRouteButton.setButtonText ("+ ROUTE");
        addRouteButton.onClick = [this]
        {
            if (onAddRoute)
                onAddRoute();
        };
        addAndMakeVisible (addRouteButton);
    }

    void resized() override { addRouteButton.setBounds (getLocalBounds().removeFromRight (120).reduced (4)); }

    std::function<void (const SourceDetailRequest&)> onDetailRequest;
    std::function<void()> onAddRoute;
    const Presentation presentation;
    juce::TextButton addRouteButton;
};
