/*
 * Plays the on-screen keyboard with synthetic mouse events and follows the effects into the Key
 * Seal service, the header's WRITE button, the processor's held notes and its MIDI output. The
 * events go straight into the keyboard's mouse handlers, so their results can be checked without
 * running the message loop. Each test makes the editor itself, because one of them has to prepare
 * the processor first.
 */
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/header/HeaderPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/synth/OrluneKeyboard.h"

#include <gtest/gtest.h>

namespace
{
class EditorKeyboardTest : public EditorTestFixture
{
protected:
    void TearDown() override
    {
        // The editor goes first, then the loop runs for 50 ms so that messages still queued are
        // delivered before the next test.
        editor.reset();
        orlune::test::pumpMessagesFor (50);
    }

    void pressKey (int note, juce::ModifierKeys mods)
    {
        auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
        // Keys are indexed from the lowest note: with 24 as the lowest, note 62 is keys[38]. A
        // note below the lowest would wrap to a huge index. The click lands in the middle of the
        // key's width, at a fixed height of 100.
        const auto at = keyboard.keys[(size_t)(note - OrluneKeyboard::lowestNote)].bounds.getCentre().withY (100.0f);
        keyboard.mouseDown (orlune::test::ui::syntheticMouseEvent (keyboard, at, at, mods));
    }
    void releaseKey()
    {
        auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
        // The event carries no useful position: the keyboard releases the key it has down,
        // wherever the mouse is.
        keyboard.mouseUp (orlune::test::ui::syntheticMouseEvent (keyboard, {}, {}, {}));
    }

    static bool held (int note) { return processor->getPerformanceTelemetry().isNoteHeld (note); }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// Armed from the header, a key click chooses the note to lock and plays it; with Alt it only
// chooses it. The header follows through the editor's Key Seal relay.
TEST_F (EditorKeyboardTest, WriteArmedFromTheHeaderTakesTheNoteOfAKeyClick)
{
    editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
    ASSERT_EQ (keyboard.keysealService, &service);
    // Keeps the text before the first " |", or the whole tooltip if there is none.
    const auto tooltip = [&]
    { return header.keysealWriteButton.getTooltip().upToFirstOccurrenceOf (" |", false, false); };

    header.onKeysealWriteToggle();
    ASSERT_EQ (service.writeState, KeysealInteractionService::Armed);
    EXPECT_EQ (tooltip(), "Key Seal WRITE - waiting for note");
    // While WRITE waits for a note the keys pulse: every tick repaints.
    int repaints = 0;
    // The keyboard takes ownership of the tally, which counts into the local variable. The counter
    // is reset afterwards so that only the tick is measured.
    keyboard.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    repaints = 0;
    keyboard.timerCallback();
    EXPECT_EQ (repaints, 1);

    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    pressKey (62, altLeft);
    EXPECT_EQ (service.selectedNote, 62);
    EXPECT_EQ (service.writeState, KeysealInteractionService::NoteSelected);
    EXPECT_EQ (tooltip(), "Key Seal WRITE - note selected");
    EXPECT_TRUE (header.keysealNoteSelected);
    EXPECT_FALSE (held (62)) << "Alt only chooses the note";
    EXPECT_EQ (keyboard.activeKeyIndex, -1);
    EXPECT_FLOAT_EQ (keyboard.keys[62 - 24].pressGlow, 0.15f);
    releaseKey();

    // The glow left by the click is cleared, as a fading key would be a reason of its own to
    // repaint.
    keyboard.keys[62 - 24].pressGlow = 0.0f;
    repaints = 0;
    keyboard.timerCallback();
    EXPECT_EQ (repaints, 0) << "a note is chosen and nothing moves";
    // Deletes the tally while the counter it refers to still exists; the keyboard outlives this
    // test body.
    keyboard.setCachedComponentImage (nullptr);

    // The service already has note 62 chosen, and a further click moves the choice to 65.
    pressKey (65, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (service.selectedNote, 65);
    EXPECT_TRUE (held (65));
    releaseKey();
    EXPECT_FALSE (held (65));

    // WRITE off with the Key Seal page hidden: a click plays and chooses nothing.
    header.onKeysealWriteToggle();
    ASSERT_EQ (service.writeState, KeysealInteractionService::Off);
    pressKey (67, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (service.selectedNote, -1);
    EXPECT_TRUE (held (67));
    releaseKey();
}

// Closing the editor mid-press releases the key and centres the bend.
TEST_F (EditorKeyboardTest, ClosingTheEditorReleasesTheHeldKeyAndTheBend)
{
    processor->prepareToPlay (48000.0, 256);
    const auto render = []
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        // The buffer goes in empty, so the events read back are the ones the processor put there
        // during this block.
        processor->processBlock (audio, midi);
        std::vector<juce::String> messages;
        for (const auto event : midi)
            messages.push_back (event.getMessage().getDescription());
        return messages;
    };
    // The first block's messages are dropped, so that output from starting up does not mix with
    // what follows.
    render();

    editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& keyboard = *PluginEditorTestAccess::keyboard (*editor);
    const auto strip = keyboard.pitchStripArea;
    keyboard.mouseDown (orlune::test::ui::syntheticMouseEvent (keyboard, strip.getCentre(), strip.getCentre(),
                                                               juce::ModifierKeys::leftButtonModifier));
    // Dragging 10 pixels past the top of the strip moves the bend off centre. It is not let go, so
    // closing the editor has a bend to undo.
    const juce::Point<float> above (strip.getCentreX(), strip.getY() - 10.0f);
    keyboard.mouseDrag (orlune::test::ui::syntheticMouseEvent (keyboard, above, strip.getCentre(),
                                                               juce::ModifierKeys::leftButtonModifier));
    pressKey (60, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    render();

    const auto playing = []
    {
        auto& synth = processor->getSynth();
        // A voice in its release can still report note 60, so isKeyDown() is needed to tell a held
        // key from one let go.
        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (auto* voice = synth.getVoice (i); voice->getCurrentlyPlayingNote() == 60 && voice->isKeyDown())
                return true;
        return false;
    };
    ASSERT_TRUE (playing());

    editor.reset();
    const auto last = render();
    // One block after closing must hold exactly these two messages in this order: the note-off,
    // then the wheel at 8192, the centre of its range from 0 to 16383.
    EXPECT_EQ (last, (std::vector<juce::String>{juce::MidiMessage::noteOff (1, 60, (juce::uint8)0).getDescription(),
                                                juce::MidiMessage::pitchWheel (1, 8192).getDescription()}));
    EXPECT_FALSE (playing());
    EXPECT_FALSE (held (60));
    processor->releaseResources();
}
