#pragma once

#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
class RangedAudioParameter;
} // namespace juce

// Gives an ordinary slider bound to a parameter the behaviour of the custom controls: the
// floating value readout on hover, press and drag, its value in the readout texts of the
// parameter, and a context menu (right button or Ctrl with the left button) with the
// readout-mode section and, when `processor` is set, the MIDI-learn items.
//
// A panel owns one adapter per slider and calls attach once the slider and its host exist.
// The slider and the host are held as safe pointers: once either is gone, the next request
// detaches the adapter and shows nothing. In the Legacy readout mode the slider's own value
// bubble shows instead (on drag and on hover, in the host). While interacting (from press or
// drag start until release) hovers and exits change nothing. Message thread only.
class OrlunePlainSliderReadoutAdapter : public juce::MouseListener, public juce::Slider::Listener
{
public:
    using Trigger = OrluneNativeReadoutOverlay::Trigger;

    static constexpr juce::uint32 defaultAccent = 0xffff9a2e;

    OrlunePlainSliderReadoutAdapter();
    ~OrlunePlainSliderReadoutAdapter() override;

    // Detaches from any earlier slider, keeps the slider and the host (safe pointers), the
    // tree, the id, the title (empty shows the id) and the accent, sets the slider's own
    // value bubble for the readout mode and listens to the slider's mouse (not its children's)
    // and value changes. Like detach it clears `processor`: the owner sets it afterwards.
    void attach (juce::Slider& slider, juce::Component& host, juce::AudioProcessorValueTreeState& state,
                 const juce::String& parameterId, const juce::String& title,
                 juce::Colour accent = juce::Colour (defaultAccent));

    // Stops listening, hides the readout at once and forgets the slider, host, tree, id,
    // title, cached texts and `processor`. The overlay is kept for a later attach.
    void detach();

    // Asks for a readout of the slider's current value. The texts are recomputed at most
    // twelve times a second unless `forceRefresh` is set.
    void show (Trigger trigger, bool forceRefresh);

    // Optional, set by the owner after attach: with a processor the context menu also offers
    // MIDI learn for the parameter.
    MirewhelpAudioProcessor* processor = nullptr;

    juce::Slider* getSlider() const noexcept { return slider.getComponent(); }
    juce::Component* getHost() const noexcept { return host.getComponent(); }
    juce::AudioProcessorValueTreeState* getValueTreeState() const noexcept { return state; }
    // The parameter of the id in the tree; null when detached or when the tree has none.
    juce::RangedAudioParameter* getParameter() const;
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getTitle() const noexcept { return title; }
    juce::Colour getAccent() const noexcept { return accent; }
    // The readout this adapter shows; null until it first had a text to show.
    OrluneNativeReadoutOverlay* getOverlay() const noexcept { return overlay.get(); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

private:
    void applyPopupDisplaySetting();
    void computeTexts();
    bool pressBelongsToKeyseal() const;
    void hideReadout();
    void hideReadoutWithGrace();
    void openContextMenu();

    juce::Component::SafePointer<juce::Slider> slider;
    juce::Component::SafePointer<juce::Component> host;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::String parameterId;
    juce::String title;
    juce::Colour accent{defaultAccent};
    bool interacting = false;
    bool hasCachedText = false;
    double lastTextTimeMs = -100000.0;
    juce::String cachedValueText;
    juce::String cachedNoteText;
    std::unique_ptr<OrluneNativeReadoutOverlay> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrlunePlainSliderReadoutAdapter)
};
