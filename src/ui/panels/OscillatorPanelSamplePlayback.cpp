// The oscillator panel's sample playback controls on the compact waveform: the four markers,
// the sample mode and reverse, each a plain edit or a per-note Key Seal lock.

#include "ui/panels/OscillatorPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"
#include "ui/sample/SampleHexWaveformComponent.h"

#include <cmath>

namespace
{
// Counted in normalised units: moveMarker skips a write that would change the parameter by less
// than this. From 0.5, a move to 0.50003 differs by 3e-5 and is dropped, while 0.5001 is written.
constexpr float markerWriteThreshold = 5.0e-5f;

// An empty result means the kind has no parameter, and installSampleControlCallbacks relies on
// that to ignore the call.
juce::String markerSuffix (SampleHexWaveformComponent::MarkerKind kind)
{
    using Kind = SampleHexWaveformComponent::MarkerKind;
    switch (kind)
    {
        case Kind::start: return "SAMPLE_START";
        case Kind::end: return "SAMPLE_END";
        case Kind::loopStart: return "SAMPLE_LOOP_START";
        case Kind::loopEnd: return "SAMPLE_LOOP_END";
        case Kind::none:
        default: return {};
    }
}
} // namespace

// Needs sampleWaveform to exist already. The parameter prefix is built once here and copied into
// the callbacks, so they keep the oscillator number that held at installation.
void OscillatorPanel::installSampleControlCallbacks()
{
    // The callbacks are stored in another component, so they hold a pointer that turns null when
    // the panel is deleted and test it before each use.
    const juce::Component::SafePointer<OscillatorPanel> safe (this);
    const juce::String prefix = "OSC" + juce::String (oscillatorNumber()) + "_";
    // Each marker callback works on the marker's parameter; no marker, nothing.
    const auto onMarker = [safe, prefix] (SampleHexWaveformComponent::MarkerKind kind, auto&& action)
    {
        // For oscillator 1 and the loop start marker, the action receives
        // "OSC1_SAMPLE_LOOP_START".
        const auto suffix = markerSuffix (kind);
        if (safe != nullptr && suffix.isNotEmpty())
            action (*safe.getComponent(), prefix + suffix);
    };
    // A drag runs start, change, end. The start decides between lock and plain edit and stores it
    // in sampleMarkerGestureMode, which the other two read.
    sampleWaveform->onMarkerDragStarted = [onMarker] (SampleHexWaveformComponent::MarkerKind kind)
    { onMarker (kind, [] (OscillatorPanel& panel, const juce::String& id) { panel.beginMarkerDrag (id); }); };
    sampleWaveform->onMarkerChanged = [onMarker] (SampleHexWaveformComponent::MarkerKind kind, float value)
    { onMarker (kind, [value] (OscillatorPanel& panel, const juce::String& id) { panel.moveMarker (id, value); }); };
    sampleWaveform->onMarkerDragEnded = [onMarker] (SampleHexWaveformComponent::MarkerKind kind)
    { onMarker (kind, [] (OscillatorPanel& panel, const juce::String& id) { panel.endMarkerDrag (id); }); };
    sampleWaveform->onCycleSampleMode = [safe]
    {
        if (safe != nullptr)
            safe->cycleSampleMode();
    };
    sampleWaveform->onToggleReverse = [safe]
    {
        if (safe != nullptr)
            safe->toggleSampleReverse();
    };
}

// ---- Markers ---------------------------------------------------------------------------

void OscillatorPanel::beginMarkerDrag (const juce::String& parameterId)
{
    // An edit still open from an earlier drag ends here even when the new drag becomes a lock,
    // which opens no edit of its own.
    markerEdit.reset();
    // The waveform is the component the lock gesture belongs to; without it the drag can only be a
    // plain edit.
    sampleMarkerGestureMode = sampleWaveform != nullptr
                                  ? KeysealGestureStart::begin (audioProcessor, *sampleWaveform,
                                                                juce::StringArray (parameterId), "Key Seal Sample Marker")
                                  : KeysealGestureStart::Plain;
    // The edit stays open from here until endMarkerDrag or cancelCompactWaveformLock resets it, so
    // all moves of one drag go through the same edit.
    if (sampleMarkerGestureMode == KeysealGestureStart::Plain)
        markerEdit.emplace (valueTreeState, "Sample Marker", orlune::ui::SoundEdit::HostGestures{parameter (parameterId)});
}

void OscillatorPanel::moveMarker (const juce::String& parameterId, float value)
{
    // In mode 2 the drag changes neither a lock nor the parameter.
    if (sampleMarkerGestureMode == 2)
        return;
    // Clamped before the routes part, so lock and parameter get the same range: 1.2 becomes 1.0
    // for both.
    value = juce::jlimit (0.0f, 1.0f, value);
    if (sampleMarkerGestureMode == 1)
    {
        // The lock takes the value in the parameter's own units; only the parameter route below
        // converts it to 0 to 1.
        if (auto* adapter = KeysealGestureStart::adapterOf (&audioProcessor))
            adapter->updateNativeValue (parameterId, value);
        return;
    }
    if (auto* p = parameter (parameterId))
    {
        // getValue is normalised too, so the comparison with the threshold is made in one unit.
        const float normalised = p->convertTo0to1 (value);
        if (std::abs (normalised - p->getValue()) >= markerWriteThreshold)
        {
            // With no drag edit open, a temporary edit covers just this one write.
            if (markerEdit)
                markerEdit->setNormalised (p, normalised);
            else
                orlune::ui::SoundEdit (valueTreeState, "Sample Marker").setNormalised (p, normalised);
        }
    }
    updateSampleFrontPanelState();
}

void OscillatorPanel::endMarkerDrag (const juce::String&)
{
    // Closes the plain edit; for a lock there is none and this does nothing.
    markerEdit.reset();
    if (sampleMarkerGestureMode == 1)
    {
        // The adapter is looked up by its owner, the waveform, and may be null when no gesture is
        // running for it; then there is nothing to end.
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&audioProcessor, sampleWaveform.get()))
            adapter->endGesture();
    }
    // Clearing the mode last keeps it readable above, and a later move without a new start then
    // takes the parameter route.
    sampleMarkerGestureMode = 0;
}

void OscillatorPanel::cancelCompactWaveformLock()
{
    // Marker and grain gestures share the waveform as owner, so one lookup serves both. The
    // gesture is cancelled here, where endMarkerDrag would end it normally.
    if ((sampleMarkerGestureMode == 1 || grainGestureMode == 1) && sampleWaveform != nullptr)
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&audioProcessor, sampleWaveform.get()))
            adapter->cancelUserGesture();
    sampleMarkerGestureMode = 0;
    grainGestureMode = 0;
    markerEdit.reset();
    grainEdit.reset();
}

// ---- Discrete controls -----------------------------------------------------------------

bool OscillatorPanel::lockDiscreteClick (const juce::String& parameterId, juce::Component& owner,
                                         const juce::String& label, const std::function<int (int)>& nextIndex)
{
    // True for every result except NotHandled, which tells the caller to stop and leave the
    // parameter itself alone. nextIndex turns the current index into the one to lock.
    return OrluneKeysealDiscreteControlBridge::lockIndexOnce (audioProcessor, valueTreeState, parameterId, owner, label,
                                                              nextIndex)
           != KeysealGestureAdapter::NotHandled;
}

void OscillatorPanel::cycleSampleMode()
{
    const auto id = "OSC" + juce::String (oscillatorNumber()) + "_SAMPLE_MODE";
    juce::Component& owner = sampleWaveform != nullptr ? (juce::Component&)*sampleWaveform : *this;
    // The lock is tried first; the parameter is written only if it was not handled. The modes run
    // 0, 1, 2 and back to 0.
    if (lockDiscreteClick (id, owner, "Key Seal Sample Mode", [] (int index) { return (index + 1) % 3; }))
        return updateSampleFrontPanelState();
    // The cast also yields null for a parameter that was not found, so one test covers both a
    // missing and a wrongly typed parameter.
    if (auto* mode = parameter (id); dynamic_cast<juce::AudioParameterChoice*> (mode) != nullptr)
    {
        // Rounding comes before the cast because the conversion works in floats: 1.9999999 must
        // count as index 2, giving (2 + 1) % 3 = 0, and not be cut to 1.
        const int next = ((int)std::nearbyint (mode->convertFrom0to1 (mode->getValue())) + 1) % 3;
        writeInGesture (id, mode->convertTo0to1 ((float)next));
        updateSampleFrontPanelState();
    }
}

void OscillatorPanel::toggleSampleReverse()
{
    const auto id = "OSC" + juce::String (oscillatorNumber()) + "_SAMPLE_REVERSE";
    juce::Component& owner = sampleWaveform != nullptr ? (juce::Component&)*sampleWaveform : *this;
    // Index 0 becomes 1 and anything else becomes 0, the same flip as the parameter route below.
    if (lockDiscreteClick (id, owner, "Key Seal Sample Reverse", [] (int index) { return index == 0 ? 1 : 0; }))
        return updateSampleFrontPanelState();
    if (auto* reverse = parameter (id); dynamic_cast<juce::AudioParameterBool*> (reverse) != nullptr)
    {
        // A bool parameter reads as 0 or 1 in normalised form, so below one half means off and is
        // switched to 1.
        writeInGesture (id, reverse->getValue() < 0.5f ? 1.0f : 0.0f);
        updateSampleFrontPanelState();
    }
}
