#pragma once

#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SourceOrbParameters.h"

class MirewhelpAudioProcessor;
class KeysealGestureAdapter;

// The orb of one envelope (amp, filter, mod 1, mod 2). Its value is the MSEG time scale that
// all four share; while Key Seal WRITE is armed its gestures lock the time scale for the
// selected note instead ("Key Seal MSEG Time"), and at their end the ring shows the parameter
// again. Its preview shows whether the envelope runs as DAHDSR or as MSEG; its menu switches
// the mode and, in MSEG mode, resets the time scale to the middle of its range. It follows the
// time scale and the mode, whoever sets them, and reads the time scale again at the end of
// each of its gestures. Message thread.
class EnvSourceOrb : public SourceOrb
{
public:
    enum MenuItem : int
    {
        openEditorItem = 2000,
        dahdsrItem = 2001,
        msegItem = 2002,
        resetTimeScaleItem = 2003,
    };

    // What the running gesture does with its values.
    enum KeysealMode : int
    {
        plainWrites = 0,     // they go to the parameter
        keysealTakes = 1,    // a Key Seal gesture locks them for the selected note
        keysealRefused = 2,  // Key Seal refused the gesture: they are ignored
    };

    // `processor` finds the Key Seal service; null writes the parameter directly always.
    EnvSourceOrb (juce::AudioProcessorValueTreeState& parameters, int sourceId, juce::Colour colour, juce::String label,
                  int envelopeIndex, juce::String modeSwitchParamId, juce::String timeScaleParamId,
                  MirewhelpAudioProcessor* processor);
    // Cancels this orb's own Key Seal gesture when one runs.
    ~EnvSourceOrb() override;

    void onMacroChanged (float newValue) override;
    void onMacroGestureBegin() override;
    void onMacroGestureEnd() override;
    void paintPreview (juce::Graphics&, juce::Rectangle<float> area) override;
    void buildContextMenu (juce::PopupMenu&) override;
    void handleContextMenuResult (int itemId) override;

    const std::int32_t envelopeIndex;
    const juce::String modeSwitchParamId, timeScaleParamId;
    MirewhelpAudioProcessor* const processor;
    std::int32_t keysealGestureMode = plainWrites;

private:
    juce::AudioParameterChoice* findMode() const;
    juce::AudioParameterFloat* findTimeScale() const;
    // The Key Seal adapter of the processor's service, or null.
    KeysealGestureAdapter* findAdapter() const;
    // The adapter when this orb owns its running gesture, or null.
    KeysealGestureAdapter* findOwnGesture() const;
    void showTimeScale();
    void followParameters();

    SourceOrbParameters::Watches watches;
};
