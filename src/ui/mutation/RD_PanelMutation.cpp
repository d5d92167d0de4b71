// The lanes' MUTATE, ZOZ and AUTO actions and the automatic re-mutation.
#include "processor/mutation/ZOZFlux.h"
#include "ui/mutation/RD_Panel.h"

#include "processor/PluginProcessor.h"
#include "processor/mutation/WavetableMutation.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/mutation/RDLocalPalette.h"
#include "ui/mutation/RebakeSignature.h"

namespace
{
using SeedPolicy = MirewhelpAudioProcessor::MutationSeedPolicy;

void setButtonTextIfDifferent (juce::TextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace

// The switch parameter decides, with its 0..1 value counting as on above 0.5; the flux object is
// asked only when that parameter doesn't exist. An oscillator other than 1 or 2 is never on.
bool RD_Panel::isZOZFluxRequestedForOsc (int osc) const
{
    if (osc != 1 && osc != 2)
        return false;
    if (auto* flux = processor.getValueTreeState().getParameter ("OSC" + juce::String (osc) + "_DNAFLUX_ENABLE"))
        return flux->getValue() > 0.5f;
    return processor.zozFlux().isZOZFluxActive (osc);
}

// Reads the unnormalised value, and a missing parameter counts as off.
bool RD_Panel::forgeModeOn (int osc) const
{
    const auto* forge = processor.getValueTreeState().getRawParameterValue ("osc" + juce::String (osc) + "_forge_mode");
    return forge != nullptr && forge->load() > 0.5f;
}

void RD_Panel::scheduleAutoMutateForOsc (int osc, int delayMs)
{
    // A refused request leaves the generation alone, so a call already waiting still fires and
    // meets the same conditions in runAutoMutate.
    if ((osc != 1 && osc != 2) || !processor.isAutoMutateEnabled (osc) || isZOZFluxRequestedForOsc (osc))
        return;
    auto& controls = laneOf (osc);
    // This counter is the debounce: every accepted request outdates the ones before it. Three
    // quick changes may take generations 5, 6 and 7; the calls holding 5 and 6 then find 7 in the
    // lane and do nothing, and only the last one mutates.
    const int generation = ++controls.autoMutateGeneration;
    // The page is held weakly because a replaced deferredCall may run the callback after the page
    // is gone.
    auto fire = [safe = juce::Component::SafePointer<RD_Panel> (this), osc, generation]
    {
        auto* page = safe.getComponent();
        if (page != nullptr && page->laneOf (osc).autoMutateGeneration == generation)
            page->runAutoMutate (osc);
    };
    deferredCall (delayMs, std::move (fire));
}

void RD_Panel::runAutoMutate (int osc)
{
    // Asked again because ZOZ or AUTO may have been switched during the delay.
    if (isZOZFluxRequestedForOsc (osc) || !processor.isAutoMutateEnabled (osc))
        return;
    auto& controls = laneOf (osc);
    const auto signature =
        orlune::ui::buildRebakeSignature (processor.getValueTreeState(), osc, isZOZFluxRequestedForOsc (osc));
    // An unchanged signature means the last successful automatic run already used these settings,
    // so a control moved away and back within the delay costs no new mutation.
    if (signature.isEmpty() || signature == controls.lastAutoMutateSignature)
        return;
    const bool ok = forgeModeOn (osc) ? processor.applyForgeWavetableMutation (osc, SeedPolicy::StableSeed)
                                      : processor.applyWavetableMutation (osc, SeedPolicy::StableSeed);
    // After a failure the old signature stays, so the next request with the same settings tries
    // again.
    if (!ok)
        return;
    controls.lastAutoMutateSignature = signature;
    // Starts the pulse that the visuals update below shows at once; a later update, once kPulseMs
    // has passed, ends it.
    controls.lastAutoMutateMs = nowMs();
    updateAutoMutateButtonVisuals (controls);
}

void RD_Panel::onMutateClicked (int osc)
{
    if (isZOZFluxRequestedForOsc (osc))
        return;
    if (forgeModeOn (osc))
        processor.applyForgeWavetableMutation (osc, SeedPolicy::FreshRandom);
    else
        processor.applyWavetableMutation (osc, SeedPolicy::FreshRandom);
    if (const auto* amount = processor.getValueTreeState().getRawParameterValue ("OSC" + juce::String (osc) + "_MUTATE_AMOUNT"))
        amountHint.showIfSilent (laneOf (osc).amountSlider, amount->load());
}

void RD_Panel::onZozClicked (int osc)
{
    auto& controls = laneOf (osc);
    // Forgetting the signature lets the next automatic run go ahead even if the settings are the
    // same as before ZOZ.
    controls.lastAutoMutateSignature.clear();
    // The button's state is taken as the wanted one, so it must have toggled before this handler
    // runs.
    const bool on = controls.zozButton.getToggleState();
    auto& tree = processor.getValueTreeState();
    orlune::ui::writeNormalised (tree, "DNA Flux", tree.getParameter ("OSC" + juce::String (osc) + "_DNAFLUX_ENABLE"),
                                 on ? 1.0f : 0.0f);
    if (const auto* fluxAmount = tree.getRawParameterValue ("OSC" + juce::String (osc) + "_DNAFLUX_AMOUNT");
        on && fluxAmount != nullptr)
        amountHint.showIfSilent (controls.amountSlider, fluxAmount->load());
    triggerAsyncUpdate();
}

void RD_Panel::onAutoClicked (int osc)
{
    auto& controls = laneOf (osc);
    if (isZOZFluxRequestedForOsc (osc))
    {
        // While ZOZ rules, the click is undone: the button goes back to the processor's state,
        // without a notification that would bring control back here.
        controls.autoButton.setToggleState (processor.isAutoMutateEnabled (osc), juce::dontSendNotification);
        updateAutoMutateButtonVisuals (controls);
        return;
    }
    const bool on = controls.autoButton.getToggleState();
    processor.setAutoMutateEnabled (osc, on);
    // Without this, switching AUTO on with settings it has already run for would be skipped as a
    // repeat.
    controls.lastAutoMutateSignature.clear();
    updateAutoMutateButtonVisuals (controls);
    if (on)
        scheduleAutoMutateForOsc (osc, 20);
}

// Colours, texts and states change (and repaint) only when they differ, so the page's ticks
// repaint a button only when its look moves.
void RD_Panel::updateZOZFluxButtonVisuals (LaneControls& controls)
{
    const auto palette = makeRDLocalPalette (resolveRDThemeMaterials (*this));
    const bool requested = isZOZFluxRequestedForOsc (oscillatorOf (controls));
    controls.zozButton.setToggleState (requested, juce::dontSendNotification);
    setButtonTextIfDifferent (controls.zozButton, "ZOZ");
    setRDButtonColours (controls.zozButton, requested ? palette.buttonOn : palette.buttonOff,
                      requested ? palette.zozActiveText : palette.buttonTextOff);
    controls.mutateButton.setEnabled (!requested);
}

void RD_Panel::updateAutoMutateButtonVisuals (LaneControls& controls)
{
    const auto& materials = resolveRDThemeMaterials (*this);
    const auto palette = makeRDLocalPalette (materials);
    const bool light = isRDLightTheme (materials);
    const int osc = oscillatorOf (controls);
    const bool autoOn = processor.isAutoMutateEnabled (osc);
    const bool zoz = isZOZFluxRequestedForOsc (osc);

    auto& button = controls.autoButton;
    button.setToggleState (autoOn, juce::dontSendNotification);
    // Both themes refuse clicks during ZOZ, by different means: the light one keeps the button
    // enabled but deaf to the mouse, the dark one disables it. Each branch sets both properties,
    // so a theme change leaves nothing over from the other.
    if (light)
    {
        button.setEnabled (true);
        button.setInterceptsMouseClicks (!zoz, !zoz);
    }
    else
    {
        button.setEnabled (!zoz);
        button.setInterceptsMouseClicks (true, true);
    }

    // A negative time means no automatic run yet. After a run at 1000 ms the button is still lit
    // at 1359 and back to its plain colour at 1360.
    const bool pulsing = controls.lastAutoMutateMs >= 0.0 && nowMs() - controls.lastAutoMutateMs < kPulseMs;
    const auto lit = pulsing ? palette.buttonPulse : palette.buttonOn;
    setButtonTextIfDifferent (button, "AUTO");
    // ZOZ comes first, then AUTO being off, so a pulse shows only while AUTO is on and ZOZ is off.
    setRDButtonColours (button, zoz ? palette.buttonDormant : (autoOn ? lit : palette.buttonOff),
                      zoz ? palette.buttonTextDormant : (autoOn ? palette.buttonTextOn : palette.buttonTextOff));
}
