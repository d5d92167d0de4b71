// The bay's GRAINFIELD side: the CLASSIC/GRAIN switch, the presentation that follows the
// oscillator's stored engine and GRAINFIELD flag, the feed of the grain field (telemetry,
// sample, grain parameters) and its position drag.

#include "ui/sample/SampleEditorBay.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/sample/GrainParameterId.h"
#include "ui/sample/GrainPositionGesture.h"

#include <cmath>

namespace
{
// Position of the sample engine in the ENGINE_TYPE choice list. It is both compared with the
// stored index and written as the new value, so it must follow any reordering of that list.
constexpr int sampleEngine = 2;
const juce::Identifier grainPrimaryProperty ("orlunePrimary");

// Repaints only on a real change, because the presentation refresh calls this each time it runs. A
// button without the property counts as not primary.
void setPrimary (juce::Button& button, bool primary)
{
    if ((bool)button.getProperties().getWithDefault (grainPrimaryProperty, false) == primary)
        return;
    button.getProperties().set (grainPrimaryProperty, primary);
    button.repaint();
}
} // namespace

juce::String SampleEditorBay::grainParamId (const char* suffix) const
{
    return grainParameterId (slot, suffix);
}

// Returns -1 when the parameter is missing or is not a choice, which no engine comparison can
// match.
int SampleEditorBay::engineIndex() const
{
    auto* engine = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId ("ENGINE_TYPE")));
    return engine != nullptr ? engine->getIndex() : -1;
}

// True only when the oscillator is on the sample engine and the flag is above 0.5. A flag left on
// under another engine therefore does not count.
bool SampleEditorBay::isGrainStoredApplicable() const
{
    const auto* enable = state.getRawParameterValue (parameterId ("GRAINFIELD_ENABLE"));
    return engineIndex() == sampleEngine && enable != nullptr && enable->load() > 0.5f;
}

// Offers the press to the key seal bridge first and writes the parameters itself only if the
// bridge reports it as not handled. Either way the bay is then refreshed and laid out again.
void SampleEditorBay::setGrainMode (bool grain)
{
    const auto enableId = parameterId ("GRAINFIELD_ENABLE");
    auto& pressed = grain ? grainButton : classicButton;
    const int keyseal = OrluneKeysealDiscreteControlBridge::lockIndexOnce (processor, state, enableId, pressed,
                                                                           "Key Seal Grainfield Enable",
                                                                           [grain] (int) { return grain ? 1 : 0; });
    if (keyseal == KeysealGestureAdapter::NotHandled)
    {
        auto* engine = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId ("ENGINE_TYPE")));
        auto* enable = state.getParameter (enableId);
        // Both parameters must exist before anything is written, so the switch is never left half
        // done by a missing one.
        if (engine != nullptr && enable != nullptr)
        {
            // The whole switch is one step: the Dedav flag, the engine and the grain field.
            const orlune::ui::SoundEdit edit (state, grain ? "Grainfield Enable" : "Grainfield Disable");
            orlune::ui::writeNormalised (state, "Forge Mode",
                                         state.getParameter (slot == 2 ? "osc2_forge_mode" : "osc1_forge_mode"), 0.0f);
            // Both buttons leave the oscillator on the sample engine; the gesture is bracketed
            // even when it already is.
            {
                const orlune::ui::SoundEdit engineEdit (state, "Oscillator Engine",
                                                        orlune::ui::SoundEdit::HostGestures{engine});
                // The inner scope ends the engine's gesture before the flag is written, while the
                // outer edit stays open around both.
                if (engineIndex() != sampleEngine)
                    engineEdit.setValue (engine, (float)sampleEngine);
            }
            orlune::ui::writeNormalised (state, "Grainfield Enable", enable, grain ? 1.0f : 0.0f);
        }
    }
    refreshFromProcessor();
    resized();
}

// Brings the buttons, the visible views and the grain feed in line with the stored parameters. On
// an engine other than the sample one neither button is lit and the classic views show.
void SampleEditorBay::refreshGrainPresentation()
{
    const bool grain = isGrainStoredApplicable();
    // Must be read before the visibility changes below, as it decides whether a new layout is
    // needed.
    const bool wasShown = grainFieldView.isVisible();
    const bool onSampleEngine = engineIndex() == sampleEngine;

    classicButton.setToggleState (onSampleEngine && ! grain, juce::dontSendNotification);
    grainButton.setToggleState (grain, juce::dontSendNotification);
    setPrimary (classicButton, onSampleEngine && ! grain);
    setPrimary (grainButton, grain);

    waveformEditor.setVisible (! grain);
    overviewStrip.setVisible (! grain);
    grainFieldView.setVisible (grain);
    grainDeck.setVisible (grain);
    if (grainDeck.isAuthoringEnabled() != grain)
        grainDeck.setAuthoringEnabled (grain);
    grainFieldView.setEnabled (grain);
    if (grain != wasShown)
        resized();

    // Stands before the early return so that leaving grain mode also withdraws the interest. Being
    // off screen withdraws it too.
    ORLUNE::UI::GrainTelemetry::setInterested (processor, slot, this, grain && OrluneUI::isShowingOnScreen (*this));
    if (! grain)
        return;

    // Starting from the idle frame gives the view defined contents even when the read fails.
    auto frame = GrainFieldView::idleTelemetry();
    const bool read = ORLUNE::UI::GrainTelemetry::readCombined (processor, slot, frame);
    grainFieldView.showTelemetry (frame, read);
    grainFieldView.setAsset (currentAsset, slotState.revision);
    // readParameters comes first in the condition so that it runs on each pass. Placed after the
    // live test, it would be skipped while the view is not yet live.
    const bool changed = grainFieldView.readParameters (state, slot) || ! grainFieldView.live;
    grainFieldView.live = true;
    if (changed)
        grainFieldView.repaint();
}

// ---- The grain field's position drag ------------------------------------------------------

void SampleEditorBay::beginGrainPositionGesture()
{
    // The result of begin is kept and handed to move and end, together with the shared grainEdit,
    // so the three calls must come in that order. Ending resets it to 0.
    grainGestureActive =
        GrainPositionGesture::begin (processor, state, grainParamId ("POSITION"), grainFieldView, grainEdit);
}

void SampleEditorBay::moveGrainPosition (float value)
{
    GrainPositionGesture::move (processor, state, grainParamId ("POSITION"), grainGestureActive, value, grainEdit);
}

void SampleEditorBay::endGrainPositionGesture()
{
    GrainPositionGesture::end (processor, grainGestureActive, &grainFieldView, grainEdit);
    grainGestureActive = 0;
}
