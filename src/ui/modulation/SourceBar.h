#pragma once

#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/modulation/SourceDetailRequest.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MirewhelpAudioProcessor;
class SourceOrb;

// The rail of modulation sources above the matrix and the FX rack: a two-line caption
// "MODULATION / SOURCES" at the left, the sixteen compact source orbs (source ids 1..15 and
// 25) in a row, and the add-route button "+ ROUTE" at the right. The page that hosts it
// decides what the button does. The bar keeps the detail-request handler it is given but
// hands it to no orb, so no request comes from the bar. No timer, no mouse handling of its
// own. Message thread.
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

    // The rail's gradient, its top edge and the caption.
    void paint (juce::Graphics&) override;
    // Caption column c = min(w / 5, 116); the button min(w / 6, 92) x min(h - 8, 40), a
    // min(w / 30, 12) margin from the right, centred on the height; the orbs as squares of
    // at most 44 px (and at most h - 12) centred in equal cells of the band between.
    void resized() override;

    // The add-route button's face for its state: fill, outline opacity and text alpha.
    struct DockButtonLook
    {
        juce::Colour fill;
        float edgeOpacity = 0.0f;
        juce::uint8 textAlpha = 0;
    };
    // `emphasised`: under the mouse or holding the keyboard focus.
    static DockButtonLook dockButtonLook (juce::Colour accent, juce::Colour idleFill, bool emphasised, bool down);

    // The largest side of an orb.
    static constexpr int maximumOrbSize = 44;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::function<void (const SourceDetailRequest&)> onDetailRequest;
    const Presentation presentation = Presentation::Compact;
    ForgeLookAndFeel barLookAndFeel;
    std::unique_ptr<ForgeLookAndFeel> dockButtonLookAndFeel;
    juce::OwnedArray<SourceOrb> orbs;
    juce::TextButton addRouteButton{"+ ROUTE"}; // calls the creator's add-route callback

private:
    const juce::Font captionFont;
};
