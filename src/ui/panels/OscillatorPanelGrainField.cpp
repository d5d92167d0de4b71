// The oscillator panel's grain field front panel: the CLASSIC and GRAINFIELD submode buttons,
// the direction and freeze buttons and the position drag of the compact waveform, and the feed
// of its grain view with the sample, the grain parameters and the voices' live telemetry.

#include "ui/panels/OscillatorPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/sample/SampleHexWaveformComponent.h"

#include <cmath>

namespace
{
juce::String grainParamId (int oscillator, const char* suffix)
{
    return "OSC" + juce::String (oscillator) + "_GRAIN_" + suffix;
}
} // namespace

void OscillatorPanel::installGrainFieldCallbacks()
{
    const juce::Component::SafePointer<OscillatorPanel> safe (this);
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
    ORLUNE::UI::GrainTelemetry::setInterested (audioProcessor, number, this, isShowing() && grain);
    if (! grain)
        return;

    auto& view = sampleWaveform->grainView;
    view.setAsset (audioProcessor.getSamplePublication (number).snapshot(),
                   audioProcessor.getSampleSlotUIState (number).revision);

    auto frame = GrainFieldView::idleTelemetry();
    view.telemetryValid = ORLUNE::UI::GrainTelemetry::readCombined (audioProcessor, number, frame);
    view.telemetry = frame;
    view.setEnabled (true);

    readGrainSnapshot (valueTreeState, number, view);
    view.live = true;
    sampleWaveform->grainDirection = view.direction;
    sampleWaveform->grainFrozen = view.freeze;
    view.repaint();
    sampleWaveform->repaint();
}

void OscillatorPanel::readGrainSnapshot (const juce::AudioProcessorValueTreeState& parameters, int oscillator,
                                         GrainFieldView& view)
{
    const auto raw = [&] (const char* suffix, float fallback)
    {
        const auto* value = parameters.getRawParameterValue (grainParamId (oscillator, suffix));
        return value != nullptr ? value->load() : fallback;
    };
    view.position = juce::jlimit (0.0f, 1.0f, raw ("POSITION", 0.5f));
    view.spray = juce::jlimit (0.0f, 1.0f, raw ("SPRAY", 0.08f));
    view.sizeMs = juce::jlimit (5.0f, 500.0f, raw ("SIZE_MS", 90.0f));
    view.scanRate = juce::jlimit (-4.0f, 4.0f, raw ("SCAN_RATE", 0.0f));
    view.coherence = juce::jlimit (0.0f, 1.0f, raw ("COHERENCE", 0.72f));
    view.anchor = juce::jlimit (0.0f, 1.0f, raw ("ANCHOR", 0.0f));
    view.direction = juce::jlimit (0, 3, (int)raw ("DIRECTION", 0.0f));
    view.freeze = raw ("FREEZE", 0.0f) > 0.5f;
}

// ---- Submode, direction and freeze -----------------------------------------------------

void OscillatorPanel::chooseClassicSample()
{
    if (lockDiscreteClick (grainFieldParamId, *this, "Key Seal Grainfield Enable", [] (int) { return 0; }))
    {
        updateButtonStates();
        updateControlVisibility();
        return refreshGrainFrontPanelState();
    }
    setCurrentEngineToSample();
    writeInGesture (grainFieldParamId, 0.0f);
    updateButtonStates();
    updateControlVisibility();
}

void OscillatorPanel::chooseGrainField()
{
    if (! lockDiscreteClick (grainFieldParamId, *this, "Key Seal Grainfield Enable", [] (int) { return 1; }))
        setCurrentEngineToGrain();
    updateButtonStates();
    updateControlVisibility();
    refreshGrainFrontPanelState();
}

int OscillatorPanel::nextGrainDirection (float raw)
{
    return (juce::jlimit (0, 3, (int)std::round (raw)) + 1) % 4;
}

float OscillatorPanel::nextGrainFreeze (float raw)
{
    return raw <= 0.5f ? 1.0f : 0.0f;
}

void OscillatorPanel::cycleGrainDirection()
{
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParamId (oscillatorNumber(), "DIRECTION");
    if (lockDiscreteClick (id, *sampleWaveform, "Key Seal Grain Direction", [] (int index) { return (index + 1) % 4; }))
        return refreshGrainFrontPanelState();
    if (auto* p = parameter (id))
    {
        writeInGesture (id, p->convertTo0to1 ((float)nextGrainDirection (p->convertFrom0to1 (p->getValue()))));
        refreshGrainFrontPanelState();
    }
}

void OscillatorPanel::toggleGrainFreeze()
{
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParamId (oscillatorNumber(), "FREEZE");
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
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParamId (oscillatorNumber(), "POSITION");
    auto* service = KeysealInteractionService::findFor (audioProcessor);
    const int result = service != nullptr ? service->gestureAdapter->beginGesture (*sampleWaveform, juce::StringArray (id),
                                                                                  "Key Seal Grain Position")
                                          : KeysealGestureAdapter::NotHandled;
    grainGestureMode = result == KeysealGestureAdapter::NotHandled ? 0 : (result == KeysealGestureAdapter::Began ? 1 : 2);
    // A missing parameter skips the plain writes: begin, value and end alike.
    if (grainGestureMode == 0)
        if (auto* p = parameter (id))
            p->beginChangeGesture();
}

void OscillatorPanel::moveGrainPosition (float value)
{
    if (sampleWaveform == nullptr)
        return;
    const auto id = grainParamId (oscillatorNumber(), "POSITION");
    if (grainGestureMode == 1)
    {
        if (auto* service = KeysealInteractionService::findFor (audioProcessor))
            service->gestureAdapter->updateNativeValue (id, value);
    }
    else if (grainGestureMode == 0)
    {
        if (auto* p = parameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
}

void OscillatorPanel::endGrainPositionDrag()
{
    if (sampleWaveform == nullptr)
        return;
    if (grainGestureMode == 0)
    {
        if (auto* p = parameter (grainParamId (oscillatorNumber(), "POSITION")))
            p->endChangeGesture();
    }
    else if (grainGestureMode == 1)
    {
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&audioProcessor, sampleWaveform.get()))
            adapter->endGesture();
    }
    grainGestureMode = 0;
}
