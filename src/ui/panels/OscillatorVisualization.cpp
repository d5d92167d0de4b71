/*
 * Chooses which visualization an oscillator panel shows and feeds the visible ones with the
 * processor's current data. The choice has two parts: a mode parameter from 0 to 5, and an atlas
 * flag in the state tree that decides which of two views mode 3 means. Toggle clicks and menu
 * picks change these two, and applyVisualizationMode() turns a mode into visible layers.
 * feedVisualizers() then fetches waveform and telemetry once per call and hands the same data to
 * each view that needs it. The sample engine overrides the mode's layers and shows the orrery host
 * behind its waveform.
 */
#include "ui/panels/OscillatorPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"
#include "ui/sample/SampleHexWaveformComponent.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int visVaEngine = 0;
constexpr int visWavetableEngine = 1;
constexpr int visSampleEngine = 2;
constexpr int visOrreryMode = 3;
constexpr int overlayFadeMs = 200;
// Names of the properties that hold the atlas choices in the plugin's state tree, beside the
// parameters. Renaming one would lose the value in states already saved.
const juce::Identifier atlasEnabledKey ("ui.atlasPrototypeEnabled");
const juce::Identifier atlasCameraKey ("ui.atlasCameraOverride");

// What each visualization mode is called on the toggle, in its tooltip and in the menu.
struct ModeNames
{
    const char* toggle;
    const char* tooltip;
};

ModeNames modeNames (int mode, bool atlas)
{
    switch (mode)
    {
        case 1: return {"AD", "Advanced HUD"};
        case 2: return {"CK", "Clockwork"};
        case 3: return atlas ? ModeNames{"AT", "Atlas WT"} : ModeNames{"OR", "Orrery"};
        case 4: return {"AL", "Alien Compass"};
        case 5: return {"HY", "Hyper Core"};
        default: return {"CL", "Classic"};
    }
}
} // namespace

// ---- The toggle ------------------------------------------------------------------------

void OscillatorPanel::PrototypeAwareAdvancedVisButton::mouseDown (const juce::MouseEvent& e)
{
    // Remembered at the press because the click is handled on release, when the user may already
    // have let go of the key.
    shiftHeldAtPress = e.mods.isShiftDown();
    altHeldAtPress = e.mods.isAltDown();
    juce::ToggleButton::mouseDown (e);
}

int OscillatorPanel::visualizationMode() const
{
    // Counts as mode 0 when the parameter's value isn't available.
    return visualizationModeValue != nullptr ? (int)visualizationModeValue->load() : 0;
}

void OscillatorPanel::setVisualizationModeInGesture (int mode)
{
    orlune::ui::writeValue (valueTreeState, "Visualization Mode", parameter ("VISUALIZATION_MODE"), (float)mode);
}

void OscillatorPanel::refreshAdvancedVisTogglePresentation()
{
    const auto text = juce::String (modeNames (visualizationMode(), atlasPrototypeEnabled).toggle);
    // Compared first so that unchanged text costs no repaint. The tooltip is refreshed either way,
    // because it also shows the camera, which the button text doesn't reflect.
    if (advancedVisToggle.getButtonText() != text)
    {
        advancedVisToggle.setButtonText (text);
        advancedVisToggle.repaint();
    }
    refreshAdvancedVisToggleTooltip();
}

void OscillatorPanel::refreshAdvancedVisToggleTooltip()
{
    advancedVisToggle.setTooltip (
        juce::String ("Select Visualization Mode. Current: ") + modeNames (visualizationMode(), atlasPrototypeEnabled).tooltip
        + ". "
        + (atlasPrototypeEnabled ? "Atlas WT is active in premium host mode." : "Atlas WT available from the visualization menu.")
        + " Camera=" + (atlasCameraOverride == 1 ? "True Isometric" : "Auto")
        + ". Option+Click toggles ATLAS isometric QA view.");
}

void OscillatorPanel::handleAdvancedVisToggleClick()
{
    const auto now = juce::ModifierKeys::getCurrentModifiersRealtime();
    // A modifier counts if it was held at the press or is held now, so neither an early release
    // nor a late press loses it.
    const bool alt = advancedVisToggle.altHeldAtPress || now.isAltDown();
    const bool shift = advancedVisToggle.shiftHeldAtPress || now.isShiftDown();
    // Cleared once used, so a later click that didn't come through mouseDown() can't inherit old
    // modifiers.
    advancedVisToggle.altHeldAtPress = advancedVisToggle.shiftHeldAtPress = false;

    // Alt is tested first and wins when both keys are held.
    if (alt)
    {
        // Refused only when the atlas is off and the engine can't show it; with the atlas already
        // on, the camera can be switched under any engine.
        if (! atlasPrototypeEnabled && ! isAtlasSelectableInCurrentHostContext())
            return;
        const bool wasIsometric = atlasCameraOverride == 1;
        atlasCameraOverride = wasIsometric ? 0 : 1;
        // Stored without an undo manager, so the camera choice is saved with the state but makes
        // no undo step.
        valueTreeState.state.setProperty (atlasCameraKey, atlasCameraOverride, nullptr);
        atlasAdapter->setCameraOverride ((orlune::ui::WavetableAtlasCameraOverride)atlasCameraOverride);
        refreshAdvancedVisToggleTooltip();
        // Switching to the isometric view also brings the atlas up, since the camera has no effect
        // elsewhere on the panel. Switching back changes the camera alone and leaves atlas and
        // mode as they are.
        if (! wasIsometric)
        {
            setAtlasPrototypeEnabled (true);
            if (visualizationMode() != visOrreryMode)
                setVisualizationModeInGesture (visOrreryMode);
        }
    }
    else if (shift)
    {
        // Turning the atlas off leaves the mode parameter alone, so a panel in mode 3 falls back
        // to the Orrery.
        if (atlasPrototypeEnabled)
            setAtlasPrototypeEnabled (false);
        else
        {
            if (! isAtlasSelectableInCurrentHostContext())
                return;
            setAtlasPrototypeEnabled (true);
            // Skipped when the mode is 3 already, so no edit is written that changes nothing.
            if (visualizationMode() != visOrreryMode)
                setVisualizationModeInGesture (visOrreryMode);
        }
    }
    else
    {
        showVisualizationModeMenu();
        // The button flips its own toggle state on a click but serves here as a plain push button,
        // so the state is put back. The presentation isn't refreshed on this path: the mode only
        // changes once a menu item is chosen.
        advancedVisToggle.setToggleState (false, juce::dontSendNotification);
        return;
    }
    advancedVisToggle.setToggleState (false, juce::dontSendNotification);
    refreshAdvancedVisTogglePresentation();
}

// ---- Mode menu and the atlas switch ----------------------------------------------------

bool OscillatorPanel::isAtlasSelectableInCurrentHostContext() const
{
    return currentEngine() != visVaEngine;
}

void OscillatorPanel::showVisualizationModeMenu()
{
    auto* mode = parameter ("VISUALIZATION_MODE");
    if (mode == nullptr)
        return;
    // getValue() is normalised to 0..1, so it is converted to the mode number and rounded before
    // the comparisons below.
    const int current = juce::roundToInt (mode->convertFrom0to1 (mode->getValue()));
    const bool atlas = atlasPrototypeEnabled, va = currentEngine() == visVaEngine;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&wavetableMenuLookAndFeel);
    menu.addSectionHeader ("VISUALIZER");
    // Items 10 to 15 carry their mode plus 10. Item 16 is a second entry for mode 3 with the atlas
    // on, so the tick on 13 and 16 depends on the flag too.
    menu.addItem (10, "Classic Mandala", true, current == 0);
    menu.addItem (11, "Advanced HUD", true, current == 1);
    menu.addItem (12, "Clockwork Viz", true, current == 2);
    menu.addItem (13, "Orrery Viz", true, current == visOrreryMode && ! atlas);
    menu.addItem (16, juce::String ("Atlas WT") + (va ? " (WT / Dedav only)" : ""), ! va, current == visOrreryMode && atlas);
    menu.addItem (14, "Alien Compass", true, current == 4);
    menu.addItem (15, "Hyper Core", true, current == 5);

    // The menu answers later, when the panel may be gone. The safe pointer is then null and the
    // choice is dropped.
    orlune::ui::showMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&advancedVisToggle),
                          [safe = juce::Component::SafePointer<OscillatorPanel> (this)] (int itemId)
                          {
                              if (auto* panel = safe.getComponent())
                                  panel->applyVisualizationMenuSelection (itemId);
                          });
}

void OscillatorPanel::applyVisualizationMenuSelection (int itemId)
{
    auto* mode = parameter ("VISUALIZATION_MODE");
    // This also catches a menu closed without a choice, for which JUCE reports 0.
    if (itemId < 10 || itemId > 16 || mode == nullptr)
        return;
    int target = itemId - 10;
    bool atlas = false;
    if (itemId == 16)
    {
        // The menu greys this item out, but the engine may have changed while it was open, so it
        // is tested again.
        if (currentEngine() == visVaEngine)
            return;
        target = visOrreryMode;
        atlas = true;
    }
    // The flag goes first, so that code reacting to the mode change finds it already set. Choosing
    // Orrery while the atlas shows changes only the flag, since both are mode 3 and the write
    // below is skipped.
    setAtlasPrototypeEnabled (atlas);
    if (target != juce::roundToInt (mode->convertFrom0to1 (mode->getValue())))
        setVisualizationModeInGesture (target);
    refreshAdvancedVisTogglePresentation();
}

void OscillatorPanel::setAtlasPrototypeEnabled (bool enabled)
{
    // A ValueTree copy is a handle to the same data, so setting the property here changes the real
    // state.
    auto state = valueTreeState.state;
    if ((bool)state.getProperty (atlasEnabledKey, false) != enabled)
        state.setProperty (atlasEnabledKey, enabled, nullptr);
    // Runs even if the stored property already matched, because the panel's own flag and the
    // adapter may not yet agree with it.
    applyAtlasPrototypeEnabledLocal (enabled);
}

void OscillatorPanel::applyAtlasPrototypeEnabledLocal (bool enabled)
{
    // Set before the calls below: the refreshed button text and tooltip are both chosen by this
    // flag.
    atlasPrototypeEnabled = enabled;
    atlasAdapter->setQuality ((orlune::ui::WavetableAtlasQuality)0);
    atlasAdapter->setGuardMode (true);
    atlasAdapter->setPresentationMode ((orlune::ui::WavetableAtlasPresentationMode)atlasPresentationMode);
    atlasAdapter->setPrototypeEnabled (enabled);
    // Follows the setters above, so the adapter syncs with the new settings and not the previous
    // ones.
    atlasAdapter->syncModeState();
    refreshAdvancedVisTogglePresentation();
    updateControlVisibility();
}

// ---- Layers per mode -------------------------------------------------------------------

void OscillatorPanel::applyVisualizationMode (int mode, bool fadeOverlay)
{
    const int engine = currentEngine();
    // With the sample engine the mode doesn't matter: the overlay, compass and core are hidden and
    // the orrery host goes behind the waveform. The early return keeps the mode rules below from
    // undoing this.
    if (engine == visSampleEngine)
    {
        advancedOverlay->setAlpha (0.0f);
        advancedOverlay->setVisible (false);
        orreryHost->setHostMode (PrismOrreryHybrid::HostMode::Sample);
        orreryHost->setVisible (true);
        orreryHost->toBehind (sampleWaveform.get());
        alienCompass->setVisible (false);
        hyperCore->setVisible (false);
        return;
    }

    // Modes 1 and 2 share one overlay and differ only in its style, so a switch between them needs
    // a repaint but no other layer.
    if (mode == 1 || mode == 2)
    {
        if (advancedOverlay->clockworkStyle != (mode == 2))
        {
            advancedOverlay->clockworkStyle = mode == 2;
            advancedOverlay->repaint();
        }
        advancedOverlay->activity = 1.0f;
        advancedOverlay->setVisible (true);
        if (fadeOverlay)
            visualAnimator.animateComponent (advancedOverlay.get(), advancedOverlay->getBounds(), 1.0f, overlayFadeMs,
                                             false, 1.0, 1.0);
        else
            advancedOverlay->setAlpha (1.0f);
    }
    else if (fadeOverlay)
    {
        if (advancedOverlay->isVisible())
            visualAnimator.fadeOut (advancedOverlay.get(), overlayFadeMs);
    }
    else
    {
        advancedOverlay->activity = 0.0f;
        advancedOverlay->setVisible (false);
    }
    orreryHost->setVisible (mode == visOrreryMode);
    // The host's hexagon backdrop is opaque and lies exactly over the engine display.
    wavetableVisualizer->coveredByLayer = mode == visOrreryMode;
    atlasAdapter->syncModeState();
    alienCompass->setVisible (mode == 4);
    hyperCore->setVisible (mode == 5);
}

// ---- The feed --------------------------------------------------------------------------

void OscillatorPanel::feedWavetableDisplay()
{
    // Without a channel the sample count is taken as 0, which ends the method before channel 0 is
    // read.
    const int n = visualizerWaveform.getNumChannels() > 0 ? visualizerWaveform.getNumSamples() : 0;
    if (! wavetableVisualizer->isVisible() || n <= 0)
        return;
    auto& frame = wavetableVisualizer->waveform;
    const int count = frame.getNumSamples();
    const float* w = visualizerWaveform.getReadPointer (0);
    // The frame is written here only: the same samples again resample to what it holds.
    const bool sameWaveform = resampledWaveform.size() == (size_t)n &&
                              std::memcmp (resampledWaveform.data(), w, (size_t)n * sizeof (float)) == 0;
    if (!sameWaveform)
    {
        float* shown = frame.getWritePointer (0);
        for (int i = 0; i < count; ++i)
        {
            // Spreads the display's points evenly over the source so that both ends match. With 5
            // source samples and 9 points, point 3 lies at 3 * 4 / 8 = 1.5, halfway between
            // samples 1 and 2. A display of one point takes sample 0 and avoids a division by
            // zero.
            const float x = count > 1 ? (float)i * (float)(n - 1) / (float)(count - 1) : 0.0f;
            const int k = (int)x;
            // Linear interpolation. The last point falls on n - 1, so its right-hand neighbour is
            // limited to stay inside the buffer.
            shown[i] = w[k] + (w[juce::jmin (k + 1, n - 1)] - w[k]) * (x - (float)k);
        }
        // Keeps the source samples, not the resampled ones, because the next call compares against
        // the source.
        resampledWaveform.assign (w, w + n);
    }
    wavetableVisualizer->hasWaveform.store (true);
    // Its petals turn with time; under the orrery host's opaque hexagon it draws nothing.
    if (! wavetableVisualizer->coveredByLayer)
        wavetableVisualizer->repaint();
}

void OscillatorPanel::feedVisualizers()
{
    // Fetched once into a shared member, which the wavetable display, mandala, orrery host and
    // compass all read during this call.
    audioProcessor.getVisualizerWaveformForOsc (oscillatorNumber(), visualizerWaveform);
    const int engine = currentEngine();
    // The flag counts only with the wavetable engine. It decides whether the mandala or the plain
    // display gets the waveform, never both.
    const bool forge = engine == visWavetableEngine && forgeFlagOn();
    if (forge)
    {
        if (forgeMandala->isVisible())
            forgeMandala->setWaveformToDisplay (visualizerWaveform);
    }
    else
        feedWavetableDisplay();

    // Must come before any use of t, a reference into the host, so that all views below show the
    // same moment.
    visualizerHost->updateFromProcessor (audioProcessor);
    const auto& t = visualizerHost->telemetry;
    const int m = visualizationMode();

    auto& overlay = *advancedOverlay;
    // A hidden or fully transparent overlay is left alone, which saves its work in modes that
    // don't show it.
    if (overlay.isVisible() && overlay.getAlpha() > 0.0f)
    {
        overlay.takeTelemetry (t);
        if (m != 0)
        {
            overlay.setVisible (true);
            overlay.activity = 1.0f;
            if (overlay.clockworkStyle != (m == 2))
            {
                overlay.clockworkStyle = m == 2;
                overlay.repaint();
            }
            // Amounts can be negative, so their size is used, limited to 1 to bound the speed and
            // hue below.
            const float wp = juce::jmin (std::abs (t.warpAmount), 1.0f), mu = juce::jmin (std::abs (t.mutateAmount), 1.0f);
            if (m == 1)
                overlay.phase += (0.4f * wp + 1.0f + juce::jlimit (0.0f, 1.0f, t.level)) * 0.000225f;
            else if (m == 2)
                overlay.phase += (0.6f * mu + 0.3f * juce::jmin (std::abs (t.fmAmount), 1.0f) + 1.0f) * 0.0001575f;
            if (overlay.phase > 1.0f)
                overlay.phase -= std::floor (overlay.phase);
            overlay.accentColour =
                juce::Colour (0xFFFF8C00u).withRotatedHue (juce::jlimit (0.0f, 0.3f, 0.25f * mu + 0.15f * wp));
        }
        else
        {
            overlay.activity = 0.0f;
            if (overlay.clockworkStyle)
            {
                overlay.clockworkStyle = false;
                overlay.repaint();
            }
            overlay.setVisible (false);
        }
        overlay.wavetablePosition = wtPositionValue != nullptr ? juce::jlimit (0.0f, 1.0f, wtPositionValue->load()) : 0.0f;
        overlay.ringEnabled = overlay.coreEnabled = overlay.spiralEnabled = overlay.cutoffArcEnabled = true;
        overlay.constellationEnabled = showFmConstellation;
        overlay.warpRingEnabled = showWarpRing;
        overlay.mutateRingEnabled = showMutateRing;
        overlay.swarmEnabled = showUnisonSwarm;
        overlay.lfoTrailsEnabled = showLfoTrails;
        overlay.forgeEnabled = overlay.forgeActive = forge;
        // The overlay's own timer repaints it once its inputs moved.
    }

    // Synced before isRuntimeActive() is asked, so the answer fits the current mode and engine.
    atlasAdapter->syncModeState();
    const bool atlasRuns = atlasAdapter->isRuntimeActive();
    if (atlasRuns)
        atlasAdapter->pushFrame (t);

    // Repeats the arrangement of applyVisualizationMode() on each feed, so the host stays behind
    // the waveform even if something has moved it since.
    if (engine == visSampleEngine)
    {
        orreryHost->setHostMode (PrismOrreryHybrid::HostMode::Sample);
        orreryHost->setVisible (true);
        orreryHost->toBehind (sampleWaveform.get());
    }
    else
    {
        orreryHost->setHostMode (engine == visVaEngine ? PrismOrreryHybrid::HostMode::VirtualAnalog
                                                    : PrismOrreryHybrid::HostMode::Wavetable);
        if (m == visOrreryMode)
        {
            // The host replays its engine caption and re-applies its palette on a change.
            if (orreryHost->getImpl().forgeActive != forge)
                orreryHost->setForgeActive (forge);
            // When the atlas runs and owns the telemetry, it already has this frame from
            // pushFrame(). The host is then only told that its update was skipped, which avoids
            // feeding two views in one place.
            if (atlasRuns && orreryHost->isAtlasTelemetryOwner())
                orreryHost->noteWavetableAtlasHostTelemetrySkipped();
            else if (orreryHost->isRuntimeEnabled()) // paused while a view covers the page
                orreryHost->updateTelemetry (t, visualizerWaveform);
            orreryHost->setVisible (true);
        }
        else
            orreryHost->setVisible (false);
    }

    // The compass draws on the waveform as well as the telemetry, while the core below needs the
    // telemetry alone. Each is fed only in its own mode.
    if (m == 4)
        alienCompass->pushTelemetry (t, visualizerWaveform);
    if (m == 5)
        hyperCore->pushTelemetry (t);
}
