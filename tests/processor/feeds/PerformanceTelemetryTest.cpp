/*
 * Passes MIDI messages one by one to PerformanceTelemetry::follow and checks the state they leave
 * behind: held keys as two 64-bit masks, and the two wheels scaled to 0..1. The return value of
 * follow is checked too, since it reports a move of the mod wheel.
 */
#include "processor/feeds/PerformanceTelemetry.h"

#include <gtest/gtest.h>

namespace
{
using Message = juce::MidiMessage;

struct KeysCase
{
    const char* what;
    std::vector<Message> messages;
    // Expected masks: low holds notes 0..63, high holds notes 64..127 at bit note - 64. Note 70 is
    // therefore bit 6 of high, and note 101 is bit 37.
    uint64_t low, high;
};
} // namespace

// Held keys: a note's bit is set by a note-on and cleared by a note-off or a note-on at
// velocity 0 (on any channel); all-sound-off, reset-all-controllers and all-notes-off clear
// every key; other controllers change nothing.
TEST (PerformanceTelemetry, HeldKeys)
{
    // Notes start on channel 3 while the messages that clear them come on channels 1, 9 and 16, so
    // a match by channel would fail the table.
    const auto on = [] (int note, int velocity = 100) { return Message::noteOn (3, note, (juce::uint8)velocity); };
    // Bit 63 stands for note 63 in the low mask and for note 127 in the high one.
    const uint64_t top = uint64_t{1} << 63;
    const std::vector<KeysCase> cases{
        {"low and high masks", {on (0), on (63), on (64), on (127)}, 1 | top, 1 | top},
        {"note-off clears", {on (60), on (70), Message::noteOff (1, 60)}, 0, uint64_t{1} << 6},
        {"velocity 0 clears a high note", {on (100), on (101), on (100, 0)}, 0, uint64_t{1} << 37},
        {"velocity 0 of a key not held", {on (5, 0)}, 0, 0},
        {"all sound off", {on (1), on (127), Message::controllerEvent (1, 120, 0)}, 0, 0},
        {"reset all controllers", {on (1), on (127), Message::controllerEvent (9, 121, 0)}, 0, 0},
        {"all notes off", {on (1), on (127), Message::allNotesOff (16)}, 0, 0},
        {"other controllers keep the keys",
         {on (2), Message::controllerEvent (1, 122, 0), Message::controllerEvent (1, 64, 127)},
         4,
         0},
    };
    for (const auto& c : cases)
    {
        // A new object for each case, so keys held in one case cannot leak into the next.
        PerformanceTelemetry telemetry;
        for (const auto& m : c.messages)
            telemetry.follow (m);
        EXPECT_EQ (telemetry.getHeldNotesLow(), c.low) << c.what;
        EXPECT_EQ (telemetry.getHeldNotesHigh(), c.high) << c.what;
    }

    PerformanceTelemetry telemetry;
    telemetry.follow (on (64));
    EXPECT_TRUE (telemetry.isNoteHeld (64));
    // Notes 0 and 64 share bit 0 of different masks, so this catches a mix-up of the two. Note 128
    // lies past both masks and has to be refused before a shift by 64, which is undefined.
    EXPECT_FALSE (telemetry.isNoteHeld (0));
    EXPECT_FALSE (telemetry.isNoteHeld (128));
    telemetry.clearHeldNotes();
    EXPECT_FALSE (telemetry.isNoteHeld (64));
}

// The wheels: controller 1 at 127 is exactly 1, the bend's centre 8192 / 16383; only
// controller 1 reports a mod-wheel move, and neither wheel moves the other.
TEST (PerformanceTelemetry, Wheels)
{
    PerformanceTelemetry telemetry;
    EXPECT_TRUE (telemetry.follow (Message::controllerEvent (2, 1, 127)));
    EXPECT_EQ (telemetry.getModWheel(), 1.0f);
    EXPECT_TRUE (telemetry.follow (Message::controllerEvent (1, 1, 0)));
    EXPECT_EQ (telemetry.getModWheel(), 0.0f);

    EXPECT_FALSE (telemetry.follow (Message::pitchWheel (1, 0x2000)));
    // The 14-bit range ends at the odd number 16383, so the centre cannot be exactly 0.5.
    EXPECT_EQ (telemetry.getPitchBend(), 8192.0f / 16383.0f);
    EXPECT_NEAR (telemetry.getPitchBend(), 0.50003f, 1e-5f);
    telemetry.follow (Message::pitchWheel (1, 0x3fff));
    EXPECT_EQ (telemetry.getPitchBend(), 1.0f);
    telemetry.follow (Message::pitchWheel (1, 0));
    EXPECT_EQ (telemetry.getPitchBend(), 0.0f);

    // Both wheels stand at 0 here, so a value of 127 taken for either of them would show in the
    // checks below.
    EXPECT_FALSE (telemetry.follow (Message::controllerEvent (1, 2, 127)));
    EXPECT_FALSE (telemetry.follow (Message::programChange (1, 5)));
    EXPECT_EQ (telemetry.getModWheel(), 0.0f);
    EXPECT_EQ (telemetry.getPitchBend(), 0.0f);
}
