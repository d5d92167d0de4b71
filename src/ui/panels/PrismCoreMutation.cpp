// The Prism core's mutation actions: Reforge, following ZOZ flux, automatic re-mutation and
// the audition preview with its colours.
#include "ui/panels/PrismCoreComponent.h"

#include "processor/feeds/VisualizerFeedCalls.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/WavetableMutationCalls.h"
#include "processor/mutation/ZOZFluxCalls.h"
#include "ui/mutation/RebakeSignature.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

namespace
{
// A parameter's value in its own units; 0 for none.
float valueOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    // An id the tree does not know yields null and so also reads as 0. The value is atomic, so
    // reading it may overlap a write from another thread.
    const auto* raw = id.isEmpty() ? nullptr : tree.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : 0.0f;
}

bool flagOn (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (id.isEmpty())
        return false;
    // An unknown id counts as off, and so does a value of exactly 0.5.
    const auto* raw = tree.getRawParameterValue (id);
    return raw != nullptr && raw->load() > 0.5f;
}
} // namespace

bool PrismCoreComponent::isZOZFluxOn() const
{
    // Asks the parameter itself. zozFluxViewActive is the editor's copy from the last sync and can
    // lag behind it, which is why several callers test both.
    return flagOn (tree(), zozFluxEnableParamID);
}

bool PrismCoreComponent::isForgeModeOn() const
{
    // Any index other than 1 reads the second oscillator's parameter.
    return flagOn (tree(), oscIndex == 1 ? "osc1_forge_mode" : "osc2_forge_mode");
}

// ---- Reforge --------------------------------------------------------------------------------

void PrismCoreComponent::triggerReforge()
{
    using Policy = ORLUNE::WavetableMutationCalls::MutationSeedPolicy;
    // With ZOZ flux on, a press never reaches the wavetable mutation below; both ways through this
    // block return.
    if (isZOZFluxOn())
    {
        // The parameter may have changed since the last sync, so the view is brought up to date
        // before anything is decided from it.
        syncZOZFluxViewFromAPVTS();
        if (currentAspect != Aspect::Mutate)
        {
            // From the other aspect the press only flips the editor to Mutate; rerolling takes
            // another press once it is there.
            triggerFlipToAspect (Aspect::Mutate);
            return;
        }
        // A negative result skips the pulse and the audition refresh, but the hint, the control
        // mapping and the mode selector are still brought up to date.
        if (zozFluxCalls.ensureZOZFluxReadyForOsc (oscIndex, true) >= 0)
        {
            startReforgePulse();
            if (auditionEnabled)
                deferAuditionRefresh (100);
        }
        if (zozFluxAmountKnob != nullptr)
            amountHint.showIfSilent (*zozFluxAmountKnob, valueOf (tree(), zozFluxAmountParamID));
        updateControlMapping();
        syncZOZFluxModeSelectorFromAPVTS();
        repaint();
        return;
    }

    // A fresh seed each press; a failed mutation changes nothing and still pulses.
    if (isForgeModeOn())
        mutationCalls.applyForgeWavetableMutation (oscIndex, Policy::FreshRandom);
    else
        mutationCalls.applyWavetableMutation (oscIndex, Policy::FreshRandom);
    startReforgePulse();
    if (auditionEnabled)
        deferAuditionRefresh (100);
    amountHint.showIfSilent (mutationAmountSlider, valueOf (tree(), mutateAmountParamID));
}

void PrismCoreComponent::startReforgePulse()
{
    // Pressing again during a pulse restarts it from the beginning, since only this one start time
    // is kept.
    reforgePulseActive = true;
    // The counter is in milliseconds; the factor turns it into seconds, the unit of the duration
    // below.
    reforgePulseStart = (float)(juce::Time::getMillisecondCounterHiRes() * 0.001);
    reforgePulseDuration = 1.0f;
    wakeTimer();
    repaint (coreRepaintArea());
}

void PrismCoreComponent::deferAuditionRefresh (int delayMs)
{
    // The editor may be deleted before the delay ends; the safe pointer then reads as null and the
    // call does nothing. auditionEnabled is tested again inside because the audition can be
    // switched off in the meantime.
    juce::Component::SafePointer<PrismCoreComponent> safe (this);
    deferredCall (delayMs, [safe] {
        if (safe != nullptr && safe->auditionEnabled)
            safe->updateAuditionPreview();
    });
}

// ---- ZOZ flux ---------------------------------------------------------------------------------

bool PrismCoreComponent::syncZOZFluxViewFromAPVTS()
{
    const bool on = isZOZFluxOn();
    // Compares the parameter with both the stored flag and the button, so a button that is out of
    // step counts as a change even when the flag already agrees.
    const bool changed = on != zozFluxViewActive || on != zozFluxToggle.getToggleState();
    // Has to be set before updateZOZFluxVisualIdentity runs, which derives the look's flags from
    // it.
    zozFluxViewActive = on;
    zozFluxToggle.setToggleState (on, juce::dontSendNotification);
    // Runs only when the view turns on or is corrected, so repeated syncs with nothing changed do
    // not ask again.
    if (on && changed)
        zozFluxCalls.ensureZOZFluxReadyForOsc (oscIndex, false);
    if (changed)
    {
        updateZOZFluxVisualIdentity();
        syncZOZFluxModeSelectorFromAPVTS();
    }
    return changed;
}

int PrismCoreComponent::zozFluxModeItemId (float value, int itemCount)
{
    // Rounds to the nearest index, clamps it to the list and adds 1, as combo box ids start at 1.
    // With five items 2.4 gives id 3, 9 gives 5 and -1 gives 1. The caller rules out an empty list
    // first.
    return juce::jmin (juce::jmax ((int)(value + 0.5f), 0), itemCount - 1) + 1;
}

void PrismCoreComponent::syncZOZFluxModeSelectorFromAPVTS()
{
    const int count = mutateModeDropdown.getNumItems();
    if (zozFluxModeParamID.isEmpty() || count == 0)
        return;
    const auto* raw = tree().getRawParameterValue (zozFluxModeParamID);
    if (raw == nullptr)
        return;
    // Sent silently, so that following the parameter does not set off the box's own change
    // handling.
    mutateModeDropdown.setSelectedId (zozFluxModeItemId (raw->load(), count), juce::dontSendNotification);
}

void PrismCoreComponent::updateZOZFluxVisualIdentity()
{
    // Either source is enough for the button to become the reroll button, in both aspects. The
    // look's live flag is stricter: it needs the Mutate aspect and the synced view flag.
    const bool zoz = zozFluxViewActive || isZOZFluxOn();
    const bool mutate = currentAspect == Aspect::Mutate;
    prismLookAndFeel.mutateAspect = mutate ? 1 : 0;
    prismLookAndFeel.zozFluxLive = mutate && zozFluxViewActive;

    // The id is more than a label: the look picks the glyph and the emphasised outline from it.
    reforgeButton.setComponentID (zoz ? "PrismCore.RerollZOZ" : "PrismCore.Reforge");
    reforgeButton.setName (zoz ? "Reroll ZOZ" : "Reforge");
    reforgeButton.setTooltip (zoz ? "Reroll ZOZ variant" : "Reforge");
    // glyphFor prefers a text to the star, so a leftover text would hide it.
    if (reforgeButton.getButtonText().isNotEmpty())
        reforgeButton.setButtonText ({});
    reforgeButton.repaint();

    refreshAuditionVisualizerTheme();
    auditionToggle.repaint();
    zozFluxToggle.repaint();
    repaintAspectStrip();
}

// ---- Automatic re-mutation ----------------------------------------------------------------------

bool PrismCoreComponent::canAutoMutateRebake() const
{
    // Tested when a rebake is scheduled and again when it runs, because the aspect, the flux or
    // the auto setting can change during the delay.
    return !bindingInProgress && currentAspect == Aspect::Mutate && !zozFluxViewActive && !isZOZFluxOn()
           && mutationCalls.isAutoMutateEnabled (oscIndex);
}

void PrismCoreComponent::scheduleAutoMutateRebake (int delayMs)
{
    // A refused request leaves the generation alone: an earlier pending one stays valid.
    if (!canAutoMutateRebake())
        return;
    // Each accepted request outdates the earlier ones. If three arrive within the delay as
    // generations 5, 6 and 7, the first two calls find 7 and do nothing, and only the last
    // rebakes.
    const int generation = ++rebakeGeneration;
    juce::Component::SafePointer<PrismCoreComponent> safe (this);
    deferredCall (delayMs, [safe, generation] {
        if (safe != nullptr && safe->rebakeGeneration.load() == generation)
            safe->requestAutoMutateRebake();
    });
}

void PrismCoreComponent::requestAutoMutateRebake()
{
    using Policy = ORLUNE::WavetableMutationCalls::MutationSeedPolicy;
    if (!canAutoMutateRebake())
        return;
    const auto signature = orlune::ui::buildRebakeSignature (tree(), oscIndex, zozFluxViewActive || isZOZFluxOn());
    // An empty signature is skipped, and so is one equal to that of the last successful rebake, so
    // unchanged inputs do not mutate the table again.
    if (signature.isEmpty() || signature == lastRebakeSignature)
        return;

    // Uses the StableSeed policy, where triggerReforge asks for FreshRandom.
    const bool ok = isForgeModeOn() ? mutationCalls.applyForgeWavetableMutation (oscIndex, Policy::StableSeed)
                                    : mutationCalls.applyWavetableMutation (oscIndex, Policy::StableSeed);
    if (!ok)
        return; // the signature stays, so the same inputs are tried again

    lastRebakeSignature = signature;
    // The start time and the flag are set before the timer is woken, so its first tick already
    // finds the flash running.
    autoMutateButton.rebakeFlashStartMs = juce::Time::getMillisecondCounterHiRes();
    autoFlashShowing = true;
    wakeTimer();
    autoMutateButton.repaint();
    if (auditionEnabled)
        deferAuditionRefresh (80);
}

// ---- Audition -------------------------------------------------------------------------------------

void PrismCoreComponent::updateAuditionPreview()
{
    // Fetched first, as the render below works from this buffer.
    feedCalls.getVisualizerWaveformForOsc (oscIndex, auditionWaveform);

    PrismAuditionPreview::Settings settings;
    settings.warpAspect = currentAspect == Aspect::Warp;
    // The mutation slider is the fallback, so the pointer is never null. The warp aspect without a
    // warp knob drops to the next test and can still take the ZOZ flux knob.
    const juce::Slider* amount = &mutationAmountSlider;
    if (settings.warpAspect && warpAmountKnob != nullptr)
        amount = warpAmountKnob.get();
    else if (zozFluxViewActive && zozFluxAmountKnob != nullptr)
        amount = zozFluxAmountKnob.get();
    settings.amount = (float)amount->getValue();
    // Zero-based, and -1 while nothing is selected.
    settings.itemIndex = mutateModeDropdown.getSelectedItemIndex();
    // A slot without a slider keeps the default from Settings.
    for (size_t i = 0; i < satellites.size(); ++i)
        if (satellites[i].slider != nullptr)
            settings.satellites[i] = (float)satellites[i].slider->getValue();
    // Refreshes share one seed for as long as auditionStartMs stays the same.
    settings.seed = auditionStartMs;

    // When the render reports failure the visualizer keeps the waveform it already shows.
    if (auditionPreview.render (auditionWaveform, settings, previewBuffer))
        auditionVisualizer->setWaveformToDisplay (previewBuffer);
}

void PrismCoreComponent::refreshAuditionVisualizerTheme()
{
    if (auditionVisualizer == nullptr)
        return;
    auto& visualizer = *auditionVisualizer;
    const bool mutate = currentAspect == Aspect::Mutate;
    const bool zoz = mutate && zozFluxViewActive;
    const bool light = materials.shell.tone == 1;
    visualizer.setDisplayPalette (materials.display, MandalaVisualizer::accentsOf (materials.oscillatorVisuals), light);

    juce::Colour primary, secondary;
    if (!light)
    {
        // Outside the light tone the colours are fixed, and warp and plain mutate share one pair.
        primary = juce::Colour (zoz ? 0xff8b7bffu : 0xff20a0e0u);
        secondary = juce::Colour (zoz ? 0xffd08a33u : 0xffd05c00u);
    }
    else
    {
        // In the light tone every colour is mixed from the theme's materials. Plain mutate uses
        // signalBlue as its primary, while warp uses it as its secondary under a darkened primary,
        // which keeps the two apart.
        const auto a = materials.fxDisplays.signalBlue, b = materials.fxDisplays.signalBlueBright;
        const auto g = materials.oscillatorVisuals.forgeTrace;
        const auto d13 = materials.display.trace, d19 = materials.display.highlight;
        if (zoz)
        {
            primary = g.interpolatedWith (b, 0.6f).brighter (0.08f);
            secondary = b.interpolatedWith (d19, 0.22f);
        }
        else if (mutate)
        {
            primary = a;
            secondary = d13.interpolatedWith (b, 0.5f);
        }
        else
        {
            primary = a.darker (0.22f).interpolatedWith (d13, 0.2f);
            secondary = a;
        }
    }
    visualizer.setThemeColours (primary, secondary); // left alone while the visualizer's colours are locked
    visualizer.repaint();
}
