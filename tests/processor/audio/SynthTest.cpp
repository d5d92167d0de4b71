#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using orlune::test::render;
using orlune::test::setRaw;
using orlune::test::useAnalogueEngines;

std::set<int> soundingNotes (MirewhelpAudioProcessor& processor)
{
    std::set<int> notes;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        if (const auto* voice = processor.getSynth().getVoice (i); voice->isVoiceActive())
            notes.insert (voice->getCurrentlyPlayingNote());
    return notes;
}
} // namespace

// A note released and struck again while its tail still sounds restarts the same voice, and
// from then on that voice behaves like a freshly started one: the sustain pedal holds it
// through its note-off, and lifting the pedal while its key is down leaves it sounding.
TEST (Synth, ReStruckNotesFollowKeyAndPedal)
{
    struct Event
    {
        int sample;
        juce::MidiMessage message;
    };
    const auto on = juce::MidiMessage::noteOn (1, 60, (juce::uint8)100);
    const auto off = juce::MidiMessage::noteOff (1, 60);
    const auto pedalDown = juce::MidiMessage::controllerEvent (1, 64, 127);
    const auto pedalUp = juce::MidiMessage::controllerEvent (1, 64, 0);

    // Struck at 0, released at 100 ms, struck again 10 ms into the 50 ms tail.
    struct Case
    {
        const char* name;
        std::vector<Event> after; // events after the second strike
        bool sounding;
    };
    const Case cases[] = {
        {"pedal down, then note-off", {{9600, pedalDown}, {14400, off}}, true},
        {"pedal down and up with the key held", {{9600, pedalDown}, {14400, pedalUp}}, true},
        {"note-off without pedal", {{14400, off}}, false},
        {"pedal down, note-off, pedal up", {{9600, pedalDown}, {14400, off}, {19200, pedalUp}}, false},
    };

    for (const auto& c : cases)
    {
        MirewhelpAudioProcessor processor;
        useAnalogueEngines (processor);
        processor.prepareToPlay (48000.0, 256);

        juce::MidiBuffer events;
        events.addEvent (on, 0);
        events.addEvent (off, 4800);
        events.addEvent (on, 5280);
        for (const auto& e : c.after)
            events.addEvent (e.message, e.sample);
        const auto out = render (processor, 48000, 256, events);

        EXPECT_EQ (out.getRMSLevel (0, 40000, 8000) > 0.01f, c.sounding) << c.name;
        EXPECT_EQ (soundingNotes (processor), c.sounding ? std::set<int>{60} : std::set<int>{}) << c.name;
    }
}

// With every voice busy, a new note takes a voice whose key is up before a re-struck one whose
// key is held again, however old the re-struck voice is.
TEST (Synth, StealingPrefersTrulyReleasedVoices)
{
    MirewhelpAudioProcessor processor;
    useAnalogueEngines (processor);
    setRaw (processor, "AMP_MSEG_RELEASE_TIME", 2.0f); // released voices stay in their tails
    processor.prepareToPlay (48000.0, 512);

    // Events at least one attack (1 ms) apart, so each is rendered on its own.
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0); // the oldest voice
    events.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 200); // struck again, held
    events.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8)100), 300);
    events.addEvent (juce::MidiMessage::noteOff (1, 62), 400); // released
    // Fourteen held notes around them, so neither is the lowest or highest held note.
    for (int i = 0; i < 7; ++i)
    {
        events.addEvent (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8)100), 500 + 100 * i);
        events.addEvent (juce::MidiMessage::noteOn (1, 80 + i, (juce::uint8)100), 550 + 100 * i);
    }
    render (processor, 1536, 512, events);
    ASSERT_EQ (soundingNotes (processor).size(), 16u);

    juce::MidiBuffer steal;
    steal.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8)100), 0);
    render (processor, 512, 512, steal);
    const auto notes = soundingNotes (processor);
    EXPECT_EQ (notes.count (60), 1u);
    EXPECT_EQ (notes.count (62), 0u);
    EXPECT_EQ (notes.count (70), 1u);
}
