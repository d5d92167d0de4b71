#pragma once

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/synth/KeyboardColours.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class KeysealInteractionService;
class OrlunePlainSliderReadoutAdapter;

// The playable keyboard band under the pages: 61 keys (notes 24..84) right of a control
// column with the Glide knob, a spring-loaded pitch-bend strip and a modulation strip. It is
// one more MIDI source on channel 1: everything it plays goes to the processor's UI MIDI
// queue for the next audio block. While a key is held, dragging up or down moves an
// expression value 0..1 that can drive one of the eight macros (its target is a property of
// the sound state); what a press moves the macro by, up to its release, is one undo step, and
// so is a choice of the target. Its 16 ms tick lights what the engine plays: notes held from any
// source, arpeggiator steps, and the held key breathing with the amplitude envelope; with none of
// that it sleeps, and every frame of the window looks for a note or a step to light. With Key Seal
// WRITE armed (or the Key Seal page showing) a key click chooses the note to lock.
// Message thread only.
class OrluneKeyboard : public juce::Component, public OrluneUI::ShowingTimer, public juce::ChangeListener
{
public:
    static constexpr int numKeys = 61;
    static constexpr int lowestNote = 24;
    static constexpr int numWhiteKeys = 36;
    // Bit n set: pitch class n is a black key.
    static constexpr int blackKeyMask = 0x54a;
    static constexpr int timerIntervalMs = 16;
    static constexpr int controlColumnWidth = 60;
    // A glissando moves on only this far (px) from where the last note was triggered.
    static constexpr float glissandoDistance = 9.0f;
    // 100 px of vertical travel cover the whole expression range.
    static constexpr float expressionTravel = 100.0f;
    // Arpeggiator steps fired at most this long ago (ms) light their note.
    static constexpr double arpLightMs = 260.0;
    static constexpr double pulsePeriodMs = 1850.0;
    static constexpr const char* expressionTargetProperty = "orluneKeyboardExpressionTargetMacro";

    struct KeyState
    {
        juce::Rectangle<float> bounds;    // as drawn
        juce::Rectangle<float> hitBounds; // for hit testing; black keys 2 px wider each side
        juce::Path shape;                 // non-zero winding
        bool isBlack = false;
        int noteNumber = 0;
        float pressGlow = 0.0f;  // flash of a press by this keyboard
        float arpGlow = 0.0f;    // flash of an arpeggiator step playing this note
        float heldGlow = 0.0f;   // note held by any source
        float expression = 0.0f; // shown on the key while it is held
        bool inScale = true;     // playable
        bool isRoot = false;     // pitch class of the scale root
    };

    explicit OrluneKeyboard (MirewhelpAudioProcessor&);
    // Releases what the keyboard still plays: the held key's note-off and, when the bend is
    // off centre, a bend of 8192, so closing the editor mid-press leaves nothing hanging.
    ~OrluneKeyboard() override;

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Every change message of the processor (a restore, undo or redo of the sound): reads the
    // expression target and the scale again.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // The animation tick: flashes fade, held notes and arpeggiator steps light their keys,
    // the held key follows the amplitude envelope. Repaints only while something moves or
    // WRITE waits for a note, and stops once nothing is left to follow.
    void timerCallback() override;
    // Whether a tick would change anything: a glow still fading, a note held (from any source),
    // an arpeggiator step lighting its key, a key pressed here, or WRITE waiting for a note.
    bool timerHasWork() const;

    // The target from the sound state: -1 (off) or 0..7, -1 without a valid state.
    void loadExpressionTargetFromState();
    // Which keys are in the scale and which are its root; chromatic with root C without scale
    // parameters.
    void updateScaleData();
    void showExpressionTargetMenu();
    // "Keyboard Expression" with the submenu "Expression Target": 1 "Off", 100..107 "Macro 1"
    // .. "Macro 8", the current target ticked.
    juce::PopupMenu createExpressionTargetMenu() const;
    // A menu result: 1 is off, 100..107 Macro 1..8, anything else changes nothing.
    void expressionTargetChosen (int result);
    void triggerNoteOn (int note);
    void triggerNoteOff (int note);

    // The key under a point (black keys first), or -1.
    int keyIndexAt (juce::Point<float> position) const noexcept;

    // Set by the editor after construction; may stay null.
    KeysealInteractionService* keysealService = nullptr;

    MirewhelpAudioProcessor& processor;
    std::array<KeyState, numKeys> keys;
    KeyboardColours colours;
    OrluneKeysealPlainSlider glideSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> glideAttachment;
    std::unique_ptr<OrlunePlainSliderReadoutAdapter> glideReadout;
    juce::Rectangle<float> glideLabelArea, pitchStripArea, modStripArea;
    float pitchStripValue = 0.5f; // drawn position, 0 bottom .. 1 top
    float modStripValue = 0.0f;
    int lastPitchBendSent = 8192;
    int lastModWheelSent = 0;
    int activeKeyIndex = -1;
    bool pitchStripDragging = false, modStripDragging = false;
    juce::Point<float> lastTriggerPosition;
    int expressionTargetMacro = -1; // -1 drives nothing, 0..7 MACRO1..MACRO8
    float dragStartY = 0.0f;
    float expressionBase = 0.0f;
    float expressionValue = 0.0f;
    // The edit of a press's expression drag: opened by its first write of the macro, closed
    // at the release.
    std::optional<orlune::ui::SoundEdit> expressionEdit;
    // The high-resolution millisecond clock of the arpeggiator lights and the Key Seal pulse;
    // tests replace it.
    std::function<double()> millisecondClock;

protected:
    bool workArrived() override { return timerHasWork(); }

private:
    void wakeTimer();
    // The key the step lights at `now` (it is on and fired its note, in the scale and on the
    // keyboard, at most arpLightMs ago), or -1.
    int keyLitByArpStep (int step, double now) const;
    void pressKey (int index, juce::Point<float> position);
    void releaseActiveKey();
    void selectKeysealNote (int note);
    bool keysealChoosesNotes() const noexcept;
    // The target macro's value (clamped to 0..1), or `fallback` without a target.
    float targetMacroValue (float fallback) const;
    juce::RangedAudioParameter* targetMacro() const;
    void queue (const juce::MidiMessage& message);
    void dragStrip (bool pitch, float y);
    void layoutKeys (float keyWidth, float height);

    // The glows as paint draws them (a glow at or below 0.01 draws nothing): a key whose look
    // is unchanged after a tick is not repainted.
    struct KeyLook
    {
        float press = 0.0f, arp = 0.0f, held = 0.0f;
        bool operator!= (const KeyLook& other) const noexcept
        {
            return press != other.press || arp != other.arp || held != other.held;
        }
    };
    static KeyLook lookOf (const KeyState&) noexcept;
    // Where a key draws: its bounds, and for a black key its halo and shadow around them.
    static juce::Rectangle<float> paintArea (const KeyState&) noexcept;

    void paintWhiteKey (juce::Graphics&, const KeyState&) const;
    void paintBlackKey (juce::Graphics&, const KeyState&) const;
    void paintKeysealPulse (juce::Graphics&) const;
    void paintKeysealMarkers (juce::Graphics&) const;
    void drawTouchStrip (juce::Graphics&, juce::Rectangle<float> area, float value, bool bipolar) const;

    std::array<std::atomic<float>*, 16> arpStepOn{};
    juce::Font captionFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeyboard)
};
