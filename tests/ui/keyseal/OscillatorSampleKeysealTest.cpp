#include "ui/keyseal/KeysealFixture.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

class OscillatorSampleKeysealTest : public KeysealFixture
{
};

// Under WRITE with a note, the compact waveform's controls lock the note and leave the
// sound's own parameters where they were: the mode steps on from the note's lock, CLASSIC
// locks only the submode, and a marker drag writes the note's start.
TEST_F (OscillatorSampleKeysealTest, WaveformControlsLockOnlyTheSelectedNote)
{
    setPlainValue ("OSC1_ENGINE_TYPE", 2.0f);
    setPlainValue ("OSC1_GRAINFIELD_ENABLE", 1.0f);
    setPlainValue ("OSC1_SAMPLE_MODE", 2.0f);
    setPlainValue ("OSC1_SAMPLE_START", 0.0f);
    auto& panel = *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0];
    panel.setSize (230, 380);
    auto& waveform = *OscillatorPanelTestAccess::sampleWaveform (panel);
    armWithNote (60);

    waveform.onClassicSampleRequested();
    setPlainValue ("OSC1_GRAINFIELD_ENABLE", 0.0f); // the sample modes lock in classic playback
    waveform.onCycleSampleMode();
    waveform.onCycleSampleMode();
    waveform.onMarkerDragStarted (SampleHexWaveformComponent::MarkerKind::start);
    waveform.onMarkerChanged (SampleHexWaveformComponent::MarkerKind::start, 0.25f);
    waveform.onMarkerDragEnded (SampleHexWaveformComponent::MarkerKind::start);

    const auto locks = controller().listLocks (60);
    const auto* submode = lockOf (locks, "OSC1_GRAINFIELD_ENABLE");
    const auto* mode = lockOf (locks, "OSC1_SAMPLE_MODE");
    const auto* start = lockOf (locks, "OSC1_SAMPLE_START");
    ASSERT_NE (submode, nullptr);
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (start, nullptr);
    EXPECT_EQ (submode->nativeIndex, 0);
    EXPECT_EQ (mode->nativeIndex, 1) << "Loop, then One-Shot, then Gate";
    EXPECT_FALSE (service->isGestureInProgress());
    EXPECT_EQ (plainValue ("OSC1_ENGINE_TYPE"), 2.0f);
    EXPECT_EQ (plainValue ("OSC1_SAMPLE_MODE"), 2.0f);
    EXPECT_EQ (plainValue ("OSC1_SAMPLE_START"), 0.0f);
    EXPECT_EQ (waveform.getSlotState().mode, 2) << "the waveform shows the sound's own mode";
    setPlainValue ("OSC1_ENGINE_TYPE", 0.0f);
    setPlainValue ("OSC1_SAMPLE_MODE", 1.0f);
}
