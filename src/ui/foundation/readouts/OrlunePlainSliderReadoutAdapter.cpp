/*
 * Connects one slider to a floating readout and a context menu by listening to its mouse and value
 * events. Mouse and drag callbacks end in show, which checks that slider, host and tree are still
 * there, refreshes the cached texts at a limited rate and hands them to an overlay created on
 * first use. The interacting flag, shared by the callbacks, keeps hover and exit events from
 * disturbing a press or drag. attach must come first, and processor is set after it, because
 * attach begins with detach and that clears it.
 */
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"

#include "ui/foundation/readouts/KeysealGestureSource.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// About 83 ms between recomputed texts.
constexpr double textIntervalMs = 1000.0 / 12.0;
constexpr int legacyHoverTimeoutMs = 2000;

// On Linux JUCE counts only the right button as a popup click; Ctrl with the left button
// opens the menu too, and is then never a press.
bool isContextClick (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
}

// The readout text of the slider's value: the parameter's readout rule, else the parameter's
// own text, else a number read against the slider's range (percent on a 0..1 range).
juce::String valueText (const juce::Slider& slider, const juce::String& parameterId,
                        const juce::RangedAudioParameter* parameter, double v)
{
    // The slider goes along so that its range can serve when there is no parameter.
    if (auto [handled, text] =
            OrluneParameterReadouts::formatParameterValue (parameterId, (float)v, parameter, &slider);
        handled)
        return text;

    // getText expects a normalised value, hence the conversion and the clamp. An empty text falls
    // through to the plain number.
    if (parameter != nullptr)
        if (auto text = parameter->getText (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 ((float)v)), 64);
            text.isNotEmpty())
            return text;

    const auto start = slider.getMinimum();
    const auto end = juce::jmax (slider.getMaximum(), start);
    // Any range lying within 0..1 reads as percent, so 0.25 on 0..0.5 is "25%". A wider range
    // gives the number itself.
    if (start < 0.0 || end > 1.0)
        return OrluneParameterReadouts::nearWholeOrFixed (v, 2);
    return OrluneParameterReadouts::formatPercent01 ((float)v, 0);
}

} // namespace

OrlunePlainSliderReadoutAdapter::OrlunePlainSliderReadoutAdapter() = default;

OrlunePlainSliderReadoutAdapter::~OrlunePlainSliderReadoutAdapter()
{
    // Listeners are removed and the readout hidden while the overlay still exists.
    detach();
    overlay.reset();
}

void OrlunePlainSliderReadoutAdapter::attach (juce::Slider& sliderToUse, juce::Component& hostToUse,
                                              juce::AudioProcessorValueTreeState& stateToUse,
                                              const juce::String& idToUse, const juce::String& titleToUse,
                                              juce::Colour accentToUse)
{
    // Removes the listeners of an earlier slider first, so attaching the same slider twice does
    // not register twice. It also empties the stored id and title, so the arguments must not be
    // references obtained from this adapter's own getters.
    detach();
    slider = &sliderToUse;
    host = &hostToUse;
    state = &stateToUse;
    parameterId = idToUse;
    title = titleToUse;
    accent = accentToUse;
    // Needs slider and host already stored, since it reads both.
    applyPopupDisplaySetting();
    sliderToUse.addMouseListener (this, false);
    sliderToUse.addListener (this);
}

void OrlunePlainSliderReadoutAdapter::detach()
{
    hideReadout();
    // The slider may already be gone, in which case there is nothing to unregister from. This must
    // run before the pointer is cleared.
    if (auto* s = slider.getComponent())
    {
        s->removeListener (this);
        s->removeMouseListener (this);
    }
    slider = nullptr;
    host = nullptr;
    // The tree is a raw pointer, unlike slider and host, so it must outlive the attachment.
    state = nullptr;
    parameterId = {};
    title = {};
    cachedValueText = {};
    cachedNoteText = {};
    lastTextTimeMs = -100000.0;
    interacting = false;
    hasCachedText = false;
    processor = nullptr;
}

juce::RangedAudioParameter* OrlunePlainSliderReadoutAdapter::getParameter() const
{
    return state != nullptr ? state->getParameter (parameterId) : nullptr;
}

// In Legacy mode the slider's own value bubble shows (on drag and on hover, in the host);
// in the other modes it stays off.
void OrlunePlainSliderReadoutAdapter::applyPopupDisplaySetting()
{
    if (auto* s = slider.getComponent())
    {
        // The mode is read anew on each call, so a change made elsewhere takes effect with the
        // next event that comes through here.
        const bool legacy = OrluneReadouts::modeStorage() == OrluneReadouts::legacy;
        s->setPopupDisplayEnabled (legacy, legacy, legacy ? host.getComponent() : nullptr, legacyHoverTimeoutMs);
    }
}

void OrlunePlainSliderReadoutAdapter::show (Trigger trigger, bool forceRefresh)
{
    // Runs ahead of the early returns, so the slider's own bubble follows the mode even when no
    // overlay is shown.
    applyPopupDisplaySetting();

    auto* s = slider.getComponent();
    auto* h = host.getComponent();
    // One missing partner is enough to let go of the others; a slider that outlives its host is
    // unregistered here as well.
    if (s == nullptr || h == nullptr || state == nullptr)
    {
        detach();
        return;
    }

    if (OrluneReadouts::modeStorage() != OrluneReadouts::native || !s->isVisible())
        return;

    const auto now = OrluneNativeReadoutOverlay::nowMs();
    // Between refreshes the overlay is still updated, but with the cached texts. With a refresh at
    // 0 ms, a call at 50 ms reuses the text and one at 90 ms computes it again.
    if (forceRefresh || !hasCachedText || now - lastTextTimeMs >= textIntervalMs)
    {
        computeTexts();
        lastTextTimeMs = now;
    }

    if (cachedValueText.isEmpty())
        return;

    // Created only once there is a text to show, then kept and reused, also across detach.
    if (overlay == nullptr)
        overlay = std::make_unique<OrluneNativeReadoutOverlay>();

    const auto bounds = s->getLocalBounds().toFloat();
    overlay->showFor (*s, *h, bounds.getCentre(), bounds, title.isNotEmpty() ? title : parameterId, cachedValueText,
                      cachedNoteText, "BASE", accent, false, trigger, forceRefresh);
}

// Dereferences the slider unchecked; show calls it only after its own checks.
void OrlunePlainSliderReadoutAdapter::computeTexts()
{
    const auto v = slider->getValue();
    cachedValueText = valueText (*slider, parameterId, getParameter(), v);

    // The Q readout stops at 8; the note tells the real value beyond it.
    const auto q = (float)slider->getValue();
    // At 12.5 the value reads "Q 8" and the note "Clamped from Q 12.50"; at exactly 8 there is no
    // note.
    cachedNoteText = OrluneParameterReadouts::idIsOrEndsWith (parameterId.trim().toLowerCase(), "eq_mid_q") && q > 8.0f
                         ? "Clamped from Q " + juce::String (q, 2)
                         : juce::String();
    hasCachedText = true;
}

bool OrlunePlainSliderReadoutAdapter::pressBelongsToKeyseal() const
{
    // The cast gives null for a slider without this interface, or for no slider, and the press
    // then counts as ordinary.
    const auto* source = dynamic_cast<const KeysealGestureSource*> (slider.getComponent());
    return source != nullptr && source->getKeysealGestureState() != 0;
}

void OrlunePlainSliderReadoutAdapter::hideReadout()
{
    if (overlay != nullptr)
        overlay->hideImmediately();
}

void OrlunePlainSliderReadoutAdapter::hideReadoutWithGrace()
{
    if (overlay != nullptr)
        if (auto* s = slider.getComponent())
            overlay->hideWithGrace (*s);
}

void OrlunePlainSliderReadoutAdapter::mouseMove (const juce::MouseEvent&)
{
    // A hover during a drag would otherwise replace the drag's readout.
    if (!interacting)
        show (Trigger::hover, false);
}

void OrlunePlainSliderReadoutAdapter::mouseExit (const juce::MouseEvent&)
{
    // The pointer may leave the slider in mid-drag; the readout stays until release.
    if (!interacting)
        hideReadout();
}

void OrlunePlainSliderReadoutAdapter::mouseDown (const juce::MouseEvent& e)
{
    applyPopupDisplaySetting();

    // Tested before the gesture check, so a context click opens the menu whatever the gesture
    // state.
    if (isContextClick (e))
    {
        interacting = false;
        hideReadout();
        if (slider != nullptr)
            openContextMenu();
        return;
    }

    if (pressBelongsToKeyseal())
    {
        interacting = false;
        hideReadout();
        return;
    }

    interacting = true;
    show (Trigger::press, true);
}

void OrlunePlainSliderReadoutAdapter::mouseDrag (const juce::MouseEvent&)
{
    if (pressBelongsToKeyseal())
        return;
    // Set again because mouseDown may have cleared it for a gesture that has ended since.
    interacting = true;
    show (Trigger::drag, false);
}

void OrlunePlainSliderReadoutAdapter::mouseUp (const juce::MouseEvent&)
{
    if (pressBelongsToKeyseal())
    {
        interacting = false;
        hideReadout();
        return;
    }
    // The forced refresh shows the final value, which the rate limit may have held back during the
    // drag. It comes before the grace period starts.
    show (Trigger::release, true);
    interacting = false;
    hideReadoutWithGrace();
}

void OrlunePlainSliderReadoutAdapter::sliderValueChanged (juce::Slider*)
{
    // A change of value alone never opens a readout; it only updates one already visible, at the
    // limited rate.
    if (overlay != nullptr && overlay->isVisible())
        show (interacting ? Trigger::drag : Trigger::hover, false);
}

void OrlunePlainSliderReadoutAdapter::sliderDragStarted (juce::Slider*)
{
    // An ordinary mouse press can arrive here as well as in mouseDown; both set the flag and force
    // fresh texts.
    interacting = true;
    show (Trigger::press, true);
}

void OrlunePlainSliderReadoutAdapter::sliderDragEnded (juce::Slider*)
{
    // Ends the interaction as mouseUp does, also for drags reported only through the slider.
    show (Trigger::release, true);
    interacting = false;
    hideReadoutWithGrace();
}

// The readout-mode section, then with a processor the MIDI-learn items, whose chosen id is
// acted on only while the slider still exists.
void OrlunePlainSliderReadoutAdapter::openContextMenu()
{
    juce::PopupMenu menu;
    OrluneReadouts::addReadoutModeItems (menu, slider.getComponent());
    // Stays empty without a processor; the menu is then shown with the readout-mode items alone.
    std::function<void (int)> onResult;
    if (processor != nullptr)
    {
        OrluneMidiLearnMenu::addItems (menu, *processor, parameterId, true);
        // The callback captures copies and not the adapter, so a later detach or attach does not
        // change what it acts on. The processor is a raw pointer and has to outlive the open menu.
        onResult = [target = slider, midiProcessor = processor, id = parameterId] (int itemId)
        {
            if (target != nullptr && midiProcessor != nullptr)
                OrluneMidiLearnMenu::performAction (itemId, id, *midiProcessor);
        };
    }
    // Dereferences the slider, which mouseDown has checked before calling.
    orlune::ui::showMenu (std::move (menu), *slider, std::move (onResult));
}
