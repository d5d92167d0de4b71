// The oscillator panel's grain field front panel: the CLASSIC and GRAINFIELD submode buttons,
// the direction and freeze buttons and the position drag of the compact waveform, and the feed
// of its grain view with the sample, the grain parameters and the voices' live telemetry.

#include "ui/panels/OscillatorPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/sample/GrainParameterId.h"
#include "ui/sample/GrainPositionGesture.h"
#include "ui/sample/SampleHexWaveformComponent.h"

#include <cmath>

// Wires the compact waveform's callbacks to this panel and pushes grain state back into its view.
// Clicks on submode, direction and freeze first go through lockDiscreteClick; if that declines,
// the handler writes the parameter itself and refreshes the display. The position drag is a begin,
// move, end sequence sharing grainGestureMode and grainEdit. sampleWaveform has to exist before
// the callbacks are installed, because it is dereferenced here without a check, while the other
// methods that use it test for null.
void OscillatorPanel::installGrainFieldCallbacks()
{
    // The waveform stores these closures, so they hold a SafePointer rather than a bare this. Once
    // the panel is deleted the pointer reads null and a late callback does nothing.
    const juce::Component::SafePointer<OscillatorPanel> safe (this);
    // Turns a member function without arguments into a callback. The inner lambda copies both
    // captures, so it stays valid after this function returns. The position callback carries a
    // float and therefore needs its own lambda below.
    const auto call = [safe] (void (OscillatorPanel::*action)())
    {
        return [safe, action]
        {
            if (auto* panel = safe.getComponent())
                (panel->*action)();
        };
    };
    sampleWaveform->onClassicSampleRequested = call (&OscillatorPanel::chooseClassicSample);
    sampleWaveform->onGrainFieldRequested = call (&OscillatorPanel::chooseGrainField);
    sampleWaveform->onCycleGrainDirection = call (&OscillatorPanel::cycleGrainDirection);
    sampleWaveform->onToggleGrainFreeze = call (&OscillatorPanel::toggleGrainFreeze);
    sampleWaveform->onGrainPositionGestureStart = call (&OscillatorPanel::beginGrainPositionDrag);
    sampleWaveform->onGrainPositionGestureEnd = call (&OscillatorPanel::endGrainPositionDrag);
    sampleWaveform->onGrainPositionChanged = [safe] (float value)
    {
        if (auto* panel = safe.getComponent())
            panel->moveGrainPosition (value);
    };
}

// ---- Feed ------------------------------------------------------------------------------

void OscillatorPanel::refreshGrainFrontPanelState()
{
    if (sampleWaveform == nullptr)
        return;
    const int number = oscillatorNumber();
    const bool grain = playsGrainField();
    // Runs before the early return so that leaving grain mode also reaches the telemetry: the last
    // argument becomes false when the panel is off screen or another engine plays. Moving it below
    // the return would leave the old interest standing.
    ORLUNE::UI::GrainTelemetry::setInterested (audioProcessor, number, this, OrluneUI::isShowingOnScreen (*this) && grain);
    if (! grain)
        return;

    auto& view = sampleWaveform->grainView;
    view.setAsset (audioProcessor.sampleSlots().publication (number).snapshot(),
                   audioProcessor.getSampleSlotUIState (number).revision);

    // The frame starts with idle values, so the view receives a defined frame whatever the read
    // returns. The result is kept separately in telemetryValid.
    auto frame = GrainFieldView::idleTelemetry();
    view.telemetryValid = ORLUNE::UI::GrainTelemetry::readCombined (audioProcessor, number, frame);
    view.telemetry = frame;
    view.setEnabled (true);

    readGrainSnapshot (valueTreeState, number, view);
    view.live = true;
    // Copied after the parameter read, so that the waveform's direction and freeze state match the
    // view repainted with them.
    sampleWaveform->grainDirection = view.direction;
    sampleWaveform->grainFrozen = view.freeze;
    view.repaint();
    sampleWaveform->repaint();
}

void OscillatorPanel::readGrainSnapshot (const juce::AudioProcessorValueTreeState& parameters, int oscillator,
                                         GrainFieldView& view)
{
    view.readParameters (parameters, oscillator);
}

// ---- Submode, direction and freeze -----------------------------------------------------

void OscillatorPanel::chooseClassicSample()
{
    // A true result means the click has been dealt with, so the parameter is not written here and
    // only the display is brought up to date. The lambda ignores the current index, since this
    // button has one fixed target.
    if (lockDiscreteClick (grainFieldParamId, *this, "Key Seal Grainfield Enable", [] (int) { return 0; }))
    {
        updateButtonStates();
        updateControlVisibility();
        return refreshGrainFrontPanelState();
    }
    {
        // The engine change and the parameter write both happen while this edit object lives. The
        // block ends it before the buttons and visibility are refreshed.
        const orlune::ui::SoundEdit edit (valueTreeState, "Grainfield Disable");
        setCurrentEngineToSample();
        writeInGesture (grainFieldParamId, 0.0f);
    }
    updateButtonStates();
    updateControlVisibility();
}

void OscillatorPanel::chooseGrainField()
{
    // Here the engine change is the fallback, and all three refreshes run on either path.
    if (! lockDiscreteClick (grainFieldParamId, *this, "Key Seal Grainfield Enable", [] (int) { return 1; }))
        setCurrentEngineToGrain();
    updateButtonStates();
    updateControlVisibility();
    refreshGrainFrontPanelState();
}

// Rounds and clamps before stepping, so the result stays within 0 to 3. A raw 1.6 rounds to 2 and
// gives 3; a raw 3 wraps to 0, and so does a raw 7 after clamping to 3.
int OscillatorPanel::nextGrainDirection (float raw)
{
    return (juce::jlimit (0, 3, (int)std::round (raw)) + 1) % 4;
}

// Exactly 0.5 counts as off, so it switches freeze on; anything above 0.5 switches it off.
float OscillatorPanel::nextGrainFreeze (float raw)
{
    return raw <= 0.5f ? 1.0f : 0.0f;
}

void OscillatorPanel::cycleGrainDirection()
{
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParameterId (oscillatorNumber(), "DIRECTION");
    // This lambda steps a discrete index with the same wrap as nextGrainDirection, so 3 goes to 0
    // on both paths. The two have to agree, or the button would cycle differently depending on
    // which one handles the click.
    if (lockDiscreteClick (id, *sampleWaveform, "Key Seal Grain Direction", [] (int index) { return (index + 1) % 4; }))
        return refreshGrainFrontPanelState();
    if (auto* p = parameter (id))
    {
        // getValue is normalised, so it is converted to the real range before stepping and back to
        // 0 to 1 for the write. If the parameter is not found, nothing is written or refreshed.
        writeInGesture (id, p->convertTo0to1 ((float)nextGrainDirection (p->convertFrom0to1 (p->getValue()))));
        refreshGrainFrontPanelState();
    }
}

void OscillatorPanel::toggleGrainFreeze()
{
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParameterId (oscillatorNumber(), "FREEZE");
    if (lockDiscreteClick (id, *sampleWaveform, "Key Seal Grain Freeze", [] (int index) { return index == 0 ? 1 : 0; }))
        return refreshGrainFrontPanelState();
    if (auto* p = parameter (id))
    {
        writeInGesture (id, p->convertTo0to1 (nextGrainFreeze (p->convertFrom0to1 (p->getValue()))));
        refreshGrainFrontPanelState();
    }
}

// ---- Position drag ---------------------------------------------------------------------

void OscillatorPanel::beginGrainPositionDrag()
{
    // The returned mode is remembered for the whole drag, because move and end need it to continue
    // the gesture that was begun.
    if (sampleWaveform != nullptr)
        grainGestureMode = GrainPositionGesture::begin (audioProcessor, valueTreeState,
                                                        grainParameterId (oscillatorNumber(), "POSITION"), *sampleWaveform,
                                                        grainEdit);
}

void OscillatorPanel::moveGrainPosition (float value)
{
    if (sampleWaveform != nullptr)
        GrainPositionGesture::move (audioProcessor, valueTreeState, grainParameterId (oscillatorNumber(), "POSITION"),
                                    grainGestureMode, value, grainEdit);
}

void OscillatorPanel::endGrainPositionDrag()
{
    if (sampleWaveform == nullptr)
        return;
    GrainPositionGesture::end (audioProcessor, grainGestureMode, sampleWaveform.get(), grainEdit);
    // Cleared only after end has used it, so that the next drag does not inherit this mode.
    grainGestureMode = 0;
}
