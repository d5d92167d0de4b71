#pragma once

#include "ui/modulation/SourceDetailRequest.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;
class SourceOrb;

// The bar of modulation sources above the matrix and the FX rack: the sixteen compact source
// orbs in a row, then the add-route button. The page that hosts it decides what the button
// does. The bar keeps the detail-request handler it is given but hands it to no orb, so no
// request comes from the bar. Message thread.
class SourceBar : public juce::Component
{
public:
    enum class Presentation
    {
        Full = 0,
        Compact = 1,
    };

    // The presentation argument is not consulted: the bar always shows the compact orbs.
    SourceBar (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&,
               std::function<void (const SourceDetailRequest&)> detailRequest, std::function<void()> addRoute,
               Presentation shownAs = Presentation::Compact);
    ~SourceBar() override;

    // The button at the right; the orbs as squares of at most 44 px in equal cells of the
    // band left of it, centred on the bar's height.
    void resized() override;

    // The largest side of an orb.
    static constexpr int maximumOrbSize = 44;

    std::function<void (const SourceDetailRequest&)> onDetailRequest;
    std::function<void()> onAddRoute;
    const Presentation presentation = Presentation::Compact;
    juce::OwnedArray<SourceOrb> orbs;
    juce::TextButton addRouteButton;
};
