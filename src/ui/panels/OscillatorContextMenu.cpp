/*
 * Answers popup clicks on the oscillator panel: over the visualizers of the sample engine it hands
 * over to the slot menu, elsewhere it shows display switches and the unison modes. The menu
 * reports a result number later, and applyContextMenuResult maps it to a display flag or a
 * parameter write.
 */
#include "ui/panels/OscillatorPanel.h"

#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/sample/SampleHexWaveformComponent.h"

namespace
{
// The index is the mode's parameter value, so the order must stay that of the parameter.
constexpr const char* unisonModeMenuTexts[OscillatorPanel::UnisonModeStrip::modeCount] = {
    "Classic (Linear)", "Hyper (Super-Saw)", "Diffused (Gaussian)", "Binaural (Wide)",
    "Chaos (Random)",   "Shadow (Octaves)",  "Fifth (Power)"};
// Mode i returns 100 + i, clear of the switch items' ids 1 and 10 to 14.
constexpr int firstModeResult = 100;
} // namespace

void OscillatorPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu() && ! event.mods.isCtrlDown())
        return;
    // The compact sample waveform opens its slot menu on its own popup clicks; answering the
    // forwarded click too would put a second menu up.
    const auto* source = event.eventComponent;
    // The panel also listens to the waveform's child components, so a click on one of those counts
    // as the waveform's own.
    if (source != nullptr && (source == sampleWaveform.get() || sampleWaveform->isParentOf (source)))
        return;
    showOscillatorContextMenu (event);
}

void OscillatorPanel::showOscillatorContextMenu (const juce::MouseEvent& event)
{
    if (currentEngine() == 2 && isEventInsideVisualizerArea (event))
    {
        if (sampleWaveform->onSlotMenuRequested)
            sampleWaveform->onSlotMenuRequested();
        return;
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&wavetableMenuLookAndFeel);
    menu.addSectionHeader ("VISUALIZATION");
    menu.addItem (1, "Boost key flashes", true, boostKeyFlashes);
    menu.addItem (10, "Show FM constellation", true, showFmConstellation);
    menu.addItem (11, "Show warp ring", true, showWarpRing);
    menu.addItem (12, "Show mutate ring", true, showMutateRing);
    menu.addItem (13, "Show unison swarm", true, showUnisonSwarm);
    menu.addItem (14, "Show LFO trails", true, showLfoTrails);
    menu.addSeparator();
    menu.addSectionHeader ("UNISON MODE");

    const auto modeId = unisonModeStrip.parameterId;
    const auto* mode = parameter (modeId);
    // A missing parameter ticks the first mode.
    const int current = mode != nullptr ? (int)mode->convertFrom0to1 (mode->getValue()) : 0;
    juce::PopupMenu modes;
    modes.setLookAndFeel (&wavetableMenuLookAndFeel);
    for (int i = 0; i < UnisonModeStrip::modeCount; ++i)
        modes.addItem (firstModeResult + i, unisonModeMenuTexts[i], true, i == current);
    menu.addSubMenu ("Select Mode", modes, true);

    const auto at = event.getScreenPosition();
    orlune::ui::showMenu (
        std::move (menu),
        juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({at.x, at.y, 1, 1}),
        [safe = juce::Component::SafePointer<OscillatorPanel> (this), modeId] (int result)
        {
            // The menu answers after this function has returned, when the panel may already be
            // deleted. The mode id was copied when the menu opened.
            if (auto* panel = safe.getComponent())
                panel->applyContextMenuResult (result, modeId);
        });
}

void OscillatorPanel::applyContextMenuResult (int result, const juce::String& modeParameterId)
{
    // A menu dismissed without a choice returns 0.
    if (result <= 0)
        return;
    if (result >= firstModeResult)
    {
        // Result 102 writes mode 2, "Diffused (Gaussian)"; results past the last mode are dropped.
        if (result < firstModeResult + UnisonModeStrip::modeCount)
            orlune::ui::writeValue (valueTreeState, "Unison Mode", parameter (modeParameterId),
                                    (float)(result - firstModeResult));
        return;
    }
    switch (result)
    {
        case 1: boostKeyFlashes = ! boostKeyFlashes; break;
        case 10: showFmConstellation = ! showFmConstellation; break;
        case 11: showWarpRing = ! showWarpRing; break;
        case 12: showMutateRing = ! showMutateRing; break;
        case 13: showUnisonSwarm = ! showUnisonSwarm; break;
        case 14: showLfoTrails = ! showLfoTrails; break;
        default: break;
    }
    // A sensitivity of 1.7 lowers the onset threshold from 0.06 to about 0.035 per tick, so softer
    // attacks flash too.
    visualizerHost->keyFlashSensitivity = boostKeyFlashes ? 1.7f : 1.0f;
}
