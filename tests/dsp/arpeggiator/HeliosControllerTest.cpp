#include "dsp/arpeggiator/HeliosController.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr double kSixteenth = 6000.0; // samples at 120 bpm and 48 kHz

// Drives a HeliosController block by block on its own clock (or a host's beat position) and
// records what it plays, at absolute sample positions.
struct ArpRig
{
    struct Played
    {
        int64_t at;
        bool on;
        int note;
        int velocity;
    };

    HeliosController helios;
    ProcessorParams params;
    double blockStart = 0.0;
    double tempo = 120.0;
    bool hostDriven = false;
    bool startedOrJumped = false;
    std::vector<Played> played;
    std::vector<juce::MidiMessage> passedThrough;

    ArpRig()
    {
        params.arp.on = true;
        params.arp.rateSync = 12; // 1/16
        helios.prepare (kRate);
    }

    void run (int numSamples, int blockSize, juce::MidiBuffer input = {})
    {
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const int n = std::min (blockSize, numSamples - done);
            const double beats = blockStart / (kRate * 60.0 / tempo);
            helios.applySettings (params, {beats, hostDriven, startedOrJumped});
            startedOrJumped = false;
            const auto& out = helios.process (input, blockStart, n, tempo);
            for (const auto m : out)
            {
                const auto message = m.getMessage();
                if (message.isNoteOnOrOff())
                    played.push_back ({(int64_t)blockStart + m.samplePosition, message.isNoteOn(),
                                       message.getNoteNumber(), message.getVelocity()});
                else
                    passedThrough.push_back (message);
            }
            input.clear();
            blockStart += n;
        }
    }

    static juce::MidiBuffer keys (std::initializer_list<int> notes, bool down = true)
    {
        juce::MidiBuffer midi;
        for (int note : notes)
            midi.addEvent (down ? juce::MidiMessage::noteOn (1, note, (juce::uint8)100) : juce::MidiMessage::noteOff (1, note), 0);
        return midi;
    }

    std::vector<int> notesOn() const
    {
        std::vector<int> notes;
        for (const auto& p : played)
            if (p.on)
                notes.push_back (p.note);
        return notes;
    }

    std::vector<int64_t> onsets() const
    {
        std::vector<int64_t> at;
        for (const auto& p : played)
            if (p.on)
                at.push_back (p.at);
        return at;
    }

    // Every note-on is followed by a note-off of its note.
    bool balanced() const
    {
        std::array<int, 128> open{};
        for (const auto& p : played)
            open[(size_t)p.note] += p.on ? 1 : -1;
        return std::all_of (open.begin(), open.end(), [] (int c) { return c == 0; });
    }
};
} // namespace

// The modes walk the held keys over the octave range: "Up" C3 E3 over two octaves, "Down"
// starting from the cursor at 0, "Up/Down" turning at both ends.
TEST (HeliosController, ModesOrderTheNotes)
{
    struct Case
    {
        const char* name;
        Arpeggiator::Mode mode;
        int octaves;
        std::initializer_list<int> keys;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"up", Arpeggiator::Up, 2, {48, 52}, {48, 52, 60, 64, 48, 52}},
        {"down", Arpeggiator::Down, 2, {48, 52}, {48, 64, 60, 52, 48, 64}},
        {"up/down", Arpeggiator::UpDown, 1, {48, 52, 55, 59}, {48, 52, 55, 59, 55, 52, 48, 52}},
    };
    for (const auto& c : cases)
    {
        ArpRig rig;
        rig.params.arp.mode = c.mode;
        rig.params.arp.octaves = c.octaves;
        rig.run ((int)(kSixteenth * (double)c.expected.size()) - 1, 512, ArpRig::keys (c.keys));
        EXPECT_EQ (rig.notesOn(), c.expected) << c.name;
    }
}

// "Random" plays each of four keys once per cycle of four, in a new order each cycle.
TEST (HeliosController, RandomModePlaysEachKeyOncePerCycle)
{
    ArpRig rig;
    rig.params.arp.mode = Arpeggiator::Random;
    rig.run ((int)(kSixteenth * 40) - 1, 512, ArpRig::keys ({48, 52, 55, 59}));
    const auto notes = rig.notesOn();
    ASSERT_EQ (notes.size(), 40u);
    int reordered = 0;
    for (size_t cycle = 0; cycle < 10; ++cycle)
    {
        std::vector<int> group (notes.begin() + (long)cycle * 4, notes.begin() + (long)cycle * 4 + 4);
        reordered += group != std::vector<int>{48, 52, 55, 59} ? 1 : 0;
        std::sort (group.begin(), group.end());
        EXPECT_EQ (group, (std::vector<int>{48, 52, 55, 59})) << cycle;
    }
    EXPECT_GT (reordered, 0);
}

// Free-running swing alternates step lengths of 1.5 L and 0.5 L; the positions of all events
// do not depend on how the time is cut into blocks.
TEST (HeliosController, SwingAndBlockSizeIndependence)
{
    std::vector<ArpRig::Played> reference;
    for (const int blockSize : {4096, 37})
    {
        ArpRig rig;
        rig.params.arp.swing = 0.5f;
        rig.params.arpSteps[2].ratchet = 3;
        rig.run ((int)(kSixteenth * 8), blockSize, ArpRig::keys ({60}));
        const auto at = rig.onsets();
        ASSERT_GE (at.size(), 6u);
        EXPECT_EQ (at[1] - at[0], 9000);
        EXPECT_EQ (at[2] - at[1], 3000);
        EXPECT_EQ (at[3] - at[2], 2000); // a ratchet of 3 on step 3 divides the plain step length
        if (reference.empty())
        {
            reference = rig.played;
            continue;
        }
        ASSERT_EQ (rig.played.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i)
        {
            EXPECT_EQ (rig.played[i].at, reference[i].at) << i;
            EXPECT_EQ (rig.played[i].note, reference[i].note) << i;
        }
    }
}

// Ratchet 4 on a step of 12000 samples plays four note-ons 3000 samples apart, each as long
// as 3000 times the gate; probability 0 silences a step, 1 plays it; pitch offsets shift it.
TEST (HeliosController, RatchetsProbabilityAndPitch)
{
    ArpRig rig;
    rig.params.arp.rateSync = 9; // 1/8: 12000 samples
    rig.params.arp.gate = 0.5f;
    for (auto& step : rig.params.arpSteps)
        step.gate = 0.5f;
    rig.params.arpSteps[0].ratchet = 4;
    rig.params.arpSteps[1].probability = 0.0f;
    rig.params.arpSteps[2].pitchOffset = 7;
    rig.run (36000 - 1, 480, ArpRig::keys ({60}));

    const auto at = rig.onsets();
    ASSERT_EQ (at.size(), 5u); // four ratchets, a silent step, one shifted step
    EXPECT_EQ (at, (std::vector<int64_t>{0, 3000, 6000, 9000, 24000}));
    EXPECT_EQ (rig.notesOn(), (std::vector<int>{60, 60, 60, 60, 67}));
    for (size_t i = 0; i < 8 && i + 1 < rig.played.size(); i += 2)
    {
        EXPECT_TRUE (rig.played[i].on && !rig.played[i + 1].on) << i;
        EXPECT_EQ (rig.played[i + 1].at - rig.played[i].at, 750) << i; // 3000 x 0.25
    }
    EXPECT_EQ (rig.helios.getLastNoteOfStep (2), 67);
    EXPECT_EQ (rig.helios.getLastTriggeredStep(), 2);
}

// Releasing every key sends the grid back to step 1; the note that sounds still gets its
// note-off.
TEST (HeliosController, ReleasingAllKeysResetsTheGrid)
{
    ArpRig rig;
    rig.params.arp.gate = 1.0f;
    for (auto& step : rig.params.arpSteps)
        step.gate = 1.0f;
    rig.run (20000, 500, ArpRig::keys ({60, 64}));
    EXPECT_EQ (rig.helios.getArpeggiator().getStepIndex(), 4);
    rig.run (500, 500, ArpRig::keys ({60, 64}, false));
    EXPECT_EQ (rig.helios.getArpeggiator().getStepIndex(), 0);
    rig.run (10000, 500);
    EXPECT_TRUE (rig.balanced());

    rig.played.clear();
    rig.run (500, 500, ArpRig::keys ({67}));
    EXPECT_EQ (rig.helios.getArpeggiator().getCurrentStep(), 0);
    EXPECT_EQ (rig.notesOn(), std::vector<int>{67});
}

// Following the host's beat position, steps sit on the beat grid; a jump back resynchronises:
// the queued note-off sounds at the first sample of the block and step 1 starts on the next
// step boundary.
TEST (HeliosController, HostJumpBackResynchronises)
{
    ArpRig rig;
    rig.hostDriven = true;
    rig.params.arp.gate = 1.0f;
    for (auto& step : rig.params.arpSteps)
        step.gate = 1.5f; // note-offs run into the next step
    rig.blockStart = 1000.0;
    rig.run (30000, 512, ArpRig::keys ({60}));
    for (const auto at : rig.onsets())
        EXPECT_EQ (at % 6000, 0) << at;
    ASSERT_FALSE (rig.helios.getPendingEvents().empty());

    rig.played.clear();
    rig.blockStart = 0.0; // the host loops back to the start
    rig.helios.resynchronise (rig.blockStart, rig.tempo);
    rig.startedOrJumped = true;
    rig.run (512, 512);
    // The two queued note-offs first, then step 1, all at the block's first sample.
    ASSERT_EQ (rig.played.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (rig.played[i].on, i == 2) << i;
        EXPECT_EQ (rig.played[i].at, 0) << i;
    }
    EXPECT_EQ (rig.helios.getArpeggiator().getCurrentStep(), 0);
    EXPECT_EQ (rig.helios.getArpeggiator().getStepIndex(), 1);
}

// While the arpeggiator runs, the input's notes are taken over but pitch bend, sustain and
// other controllers reach the voices unchanged.
TEST (HeliosController, ControllersPassThrough)
{
    ArpRig rig;
    auto input = ArpRig::keys ({60});
    input.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 5);
    input.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 7);
    rig.run (512, 512, input);
    ASSERT_EQ (rig.passedThrough.size(), 2u);
    EXPECT_TRUE (rig.passedThrough[0].isPitchWheel());
    EXPECT_TRUE (rig.passedThrough[1].isSustainPedalOn());
    EXPECT_EQ (rig.notesOn(), std::vector<int>{60}); // the arpeggiator's own note
}

// Off, the arpeggiator hands the input on unchanged and forgets the held keys.
TEST (HeliosController, OffPassesTheInputOn)
{
    ArpRig rig;
    rig.run (512, 512, ArpRig::keys ({60}));
    rig.params.arp.on = false;
    const auto input = ArpRig::keys ({62});
    rig.helios.applySettings (rig.params, {});
    const auto& out = rig.helios.process (input, 512.0, 512, 120.0);
    EXPECT_EQ (&out, &input);
    EXPECT_TRUE (rig.helios.getArpeggiator().getHeldNotes().empty());
}

// At absurd speeds the fixed lists fill up: whole note pairs are dropped, nothing allocates
// and no note-on is left without its note-off.
TEST (HeliosController, FullListsDropWholePairs)
{
    ArpRig rig;
    rig.tempo = 9999.0;
    rig.params.arp.rateSync = 15; // 1/32
    rig.params.arp.swing = 1.0f;
    for (auto& step : rig.params.arpSteps)
        step.ratchet = 8;
    rig.played.reserve (1 << 20);
    rig.run (4096, 4096, ArpRig::keys ({60, 62, 64, 65, 67}));
    {
        orlune::test::ScopedAllocationCount allocations;
        rig.run (4096 * 20, 4096);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_GT (rig.played.size(), 1000u);
    rig.run (4096, 4096, ArpRig::keys ({60, 62, 64, 65, 67}, false));
    rig.run (4096 * 2, 4096);
    EXPECT_TRUE (rig.balanced());
}
