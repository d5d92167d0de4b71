#include "dsp/voice/VoiceRig.h"
#include "support/SeededSystemRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using orlune::test::allFinite;
using orlune::test::peakOf;
using orlune::test::VoiceRig;

namespace
{
juce::MidiBuffer heldA4ForOneSecond()
{
    auto events = VoiceRig::noteOn (69);
    events.addEvent (juce::MidiMessage::noteOff (1, 69), 48000);
    return events;
}
} // namespace

// A held A4 for one second with the default sound, both engines virtual analogue or both
// playing a wavetable, gives a clean stereo signal below full scale; the default wavetable
// engine stays silent until a table is installed.
TEST (SynthVoiceRender, HeldA4WithEachEngine)
{
    struct Case
    {
        const char* name;
        float engine;
        bool installTable;
        bool audible;
    };
    const Case cases[] = {
        {"virtual analogue", 0.0f, false, true},
        {"wavetable with a table", 1.0f, true, true},
        {"wavetable without a table", 1.0f, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig;
        rig.set ("OSC1_ENGINE_TYPE", c.engine);
        rig.set ("OSC2_ENGINE_TYPE", c.engine);
        if (c.installTable)
        {
            const auto table = orlune::test::sawWavetable();
            for (auto* voice : rig.voices)
            {
                voice->setWavetableForOsc (1, table);
                voice->setWavetableForOsc (2, table);
            }
        }

        const auto out = rig.render (48000 + 9600, heldA4ForOneSecond());
        ASSERT_TRUE (allFinite (out));
        const float peak = peakOf (out, 0, 48000);
        if (!c.audible)
        {
            EXPECT_EQ (peak, 0.0f);
            continue;
        }
        EXPECT_GT (peak, 0.05f);
        EXPECT_LT (peak, 1.0f);
        EXPECT_GT (out.getRMSLevel (0, 24000, 2400), 0.01f);
        EXPECT_GT (out.getRMSLevel (1, 24000, 2400), 0.01f);

        // The default amplitude release (50 ms, down to -100 dB in 115 ms) ends the note well
        // within 150 ms of note-off.
        EXPECT_EQ (rig.activeVoiceCount(), 0);
        EXPECT_EQ (peakOf (out, 48000 + 7200), 0.0f);
    }
}

// The voice is cut into chunks on a grid of 16 samples from the block's start; a render call
// that a MIDI event starts between two grid lines begins with the chunk up to the next line,
// so the split moves no later chunk, and an empty call renders nothing.
TEST (SynthVoiceRender, ControlChunksFollowTheRenderCalls)
{
    VoiceRig rig (48000.0, 64);
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.render (33, VoiceRig::noteOn (60));
    auto* voice = rig.activeVoice();
    ASSERT_NE (voice, nullptr);

    auto lengths = [voice]
    {
        std::vector<int> l;
        for (const auto& s : voice->getChunkStates())
            l.push_back (s.length);
        return l;
    };
    EXPECT_EQ (lengths(), (std::vector<int>{16, 16, 1}));
    EXPECT_EQ (voice->getChunkStates()[2].start, 32);

    // A controller at sample 10 splits the next 33-sample block into calls of 10 and 23; the
    // second call's chunks end at samples 16, 32 and 33 of the block.
    juce::MidiBuffer split;
    split.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 10);
    rig.render (33, split);
    EXPECT_EQ (lengths(), (std::vector<int>{6, 16, 1}));
    EXPECT_EQ (voice->getChunkStates()[1].start, 6);

    juce::AudioBuffer<float> out (2, 8);
    out.clear();
    voice->renderNextBlock (out, 0, 0);
    EXPECT_TRUE (voice->getChunkStates().empty());
    EXPECT_EQ (peakOf (out), 0.0f);
}

// The pitch wheel maps 0, 8192 and 16383 to -1, 0 and 0.99987793; controller 1 sets the mod
// wheel and other controllers do not.
TEST (SynthVoiceRender, WheelsMapToTheirRanges)
{
    SynthVoice voice;
    const std::pair<int, float> wheel[] = {{0, -1.0f}, {8192, 0.0f}, {16383, 0.99987793f}};
    for (const auto& [value, expected] : wheel)
    {
        voice.pitchWheelMoved (value);
        EXPECT_FLOAT_EQ (voice.getPitchWheel(), expected) << value;
    }

    voice.controllerMoved (7, 127);
    EXPECT_EQ (voice.getModWheel(), 0.0f);
    voice.controllerMoved (1, 127);
    EXPECT_EQ (voice.getModWheel(), 1.0f);
}

// Glide from the channel's previous note 60 to 67 at 100 ms takes 4,800 samples at 48 kHz;
// without a previous note the pitch starts at the new note.
TEST (SynthVoiceRender, GlideMovesLinearlyFromThePreviousNote)
{
    VoiceRig rig;
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.set ("GLIDE_TIME", 100.0f);

    auto* voice = rig.voices[0];
    voice->setGlideSource (true, 60.0f);
    rig.render (1, VoiceRig::noteOn (67));
    ASSERT_TRUE (voice->isVoiceActive());
    EXPECT_FLOAT_EQ (voice->getGlideRate(), 70.0f);

    auto hz = [] (double note) { return 440.0 * std::exp2 ((note - 69.0) / 12.0); };
    auto note = [voice] { return 69.0 + 12.0 * std::log2 (voice->getCurrentFrequencyHz() / 440.0); };
    EXPECT_NEAR (note(), 60.0 + 7.0 / 4800.0, 1.0e-5);
    rig.render (2399);
    EXPECT_NEAR (note(), 63.5, 0.01); // float steps accumulate a little error
    rig.render (2399);
    EXPECT_LT (note(), 66.999);
    rig.render (1);
    EXPECT_DOUBLE_EQ (voice->getCurrentFrequencyHz(), hz (67.0));

    VoiceRig plain;
    plain.set ("OSC1_ENGINE_TYPE", 0.0f);
    plain.set ("GLIDE_TIME", 100.0f);
    plain.render (1, VoiceRig::noteOn (67));
    EXPECT_DOUBLE_EQ (plain.activeVoice()->getCurrentFrequencyHz(), hz (67.0));
}

// PAN moves the voice between the outputs: 0.5 gives 0.5 left and 1 right, -1 gives 1 left
// and nothing right. One unison voice plays the same signal on both channels.
TEST (SynthVoiceRender, PanGains)
{
    const std::tuple<float, float, float> cases[] = {{0.5f, 0.5f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}};
    for (const auto& [pan, left, right] : cases)
    {
        SCOPED_TRACE (pan);
        VoiceRig rig;
        rig.set ("OSC1_ENGINE_TYPE", 0.0f);
        rig.set ("OSC2_ENGINE_TYPE", 0.0f);
        rig.set ("PAN", pan);
        const auto out = rig.render (9600, VoiceRig::noteOn (57));
        const auto* l = out.getReadPointer (0);
        const auto* r = out.getReadPointer (1);
        // After the 30 ms pan ramp the gains hold.
        for (int i = 4800; i < 9600; i += 97)
        {
            const float unpanned = std::abs (l[i]) > std::abs (r[i]) ? l[i] / left : r[i] / right;
            EXPECT_NEAR (l[i], unpanned * left, 1.0e-5f);
            EXPECT_NEAR (r[i], unpanned * right, 1.0e-5f);
        }
    }
}

// The slot mix: at MIX 0 slot B is inaudible whatever it plays.
TEST (SynthVoiceRender, MixZeroPlaysSlotAOnly)
{
    auto renderWithSlotBWave = [] (float mix, float wave)
    {
        VoiceRig rig;
        rig.set ("OSC1_ENGINE_TYPE", 0.0f);
        rig.set ("OSC2_ENGINE_TYPE", 0.0f);
        rig.set ("MIX", mix);
        rig.set ("OSC2_WAVE", wave);
        rig.set ("OSC2_SEMITONE", 7.0f);
        return rig.render (4800, VoiceRig::noteOn (60));
    };

    const auto sawB = renderWithSlotBWave (0.0f, 0.0f);
    const auto sineB = renderWithSlotBWave (0.0f, 2.0f);
    for (int i = 0; i < sawB.getNumSamples(); ++i)
        ASSERT_EQ (sawB.getSample (0, i), sineB.getSample (0, i)) << i;

    const auto mixedSaw = renderWithSlotBWave (0.5f, 0.0f);
    const auto mixedSine = renderWithSlotBWave (0.5f, 2.0f);
    float difference = 0.0f;
    for (int i = 0; i < mixedSaw.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (mixedSaw.getSample (0, i) - mixedSine.getSample (0, i)));
    EXPECT_GT (difference, 0.05f);
}

// After the first chunk of a render call, the chunks of a voice whose controls rest render as
// one run. Rendered in calls of 512 samples, notes sound bit for bit as in calls of one chunk
// (where no run can form), and leave the same envelopes, filter settings and pitch behind:
// at every oversampling setting, with a filter that follows its moving envelope, a filter
// cutoff gliding under resting oscillators, a route from a source that holds for the call (and
// one from a moving envelope, whose chunks stay apart), a silent slot, a forge table, a drawn
// amplitude envelope and a note released along the way (a voice that falls silent stops at
// the end of its render call, so no note ends here).
TEST (SynthVoiceRender, RestingChunksSoundAsChunkByChunk)
{
    using Settings = std::vector<std::pair<const char*, float>>;
    struct Case
    {
        const char* name;
        Settings settings;
        bool drawnAmplitude = false;
        bool filterFollowsEnvelope = false; // else a run keeps its first chunk's envelope value
    };
    const Case cases[] = {
        {"two wavetables", {}},
        {"2x", {{"OVERSAMPLING", 1.0f}}},
        {"4x", {{"OVERSAMPLING", 2.0f}}},
        {"filter envelope",
         {{"FILTER_MODE_SWITCH", 0.0f}, {"FILTER1_CUTOFF", 900.0f}, {"FILTER1_ENV_AMOUNT", 5000.0f}},
         false,
         true},
        {"velocity and a mod envelope to cutoff",
         {{"MOD1_SRC", 13.0f}, {"MOD1_DST", 8.0f}, {"MOD1_DEPTH", -0.4f}, {"MOD2_SRC", 7.0f}, {"MOD2_DST", 11.0f},
          {"MOD2_DEPTH", -0.5f}, {"FILTER2_CUTOFF", 3000.0f}, {"MOD1_DECAY", 0.8f}, {"MOD1_SUSTAIN", 0.2f}}},
        {"velocity to cutoff alone", {{"MOD1_SRC", 13.0f}, {"MOD1_DST", 8.0f}, {"MOD1_DEPTH", -0.4f}}},
        {"slot B silent, forge A", {{"OSC2_ENGINE_TYPE", 3.0f}, {"osc1_forge_mode", 1.0f}, {"OSC1_LEVEL", 0.8f}}},
        {"drawn amplitude, 2x", {{"OVERSAMPLING", 1.0f}, {"AMP_MSEG_RELEASE_TIME", 1.0f}}, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto render = [&c] (int block, std::vector<SynthVoice*>& kept)
        {
            auto rig = std::make_unique<VoiceRig> (48000.0, block);
            const auto table = orlune::test::sawWavetable();
            for (auto* voice : rig->voices)
            {
                voice->setWavetableForOsc (1, table);
                voice->setWavetableForOsc (2, table);
                voice->setForgeWavetableForOsc (1, table);
            }
            if (c.drawnAmplitude)
                rig->msegSets[0] = ORLUNE::Envelopes::PointBuffer::prepare (
                    {{0.0, 0.0, 0.0f}, {0.01, 1.0, 0.0f}, {0.05, 0.6, 0.0f}, {0.3, 0.6, 0.0f}},
                    {ORLUNE::Envelopes::SegmentShape::Linear, ORLUNE::Envelopes::SegmentShape::ExpDown,
                     ORLUNE::Envelopes::SegmentShape::Linear});
            for (const auto& [id, value] : c.settings)
                rig->set (id, value);

            const orlune::test::SeededSystemRandom seeded (2718);
            auto events = VoiceRig::noteOn (45);
            events.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)70), 1024);
            auto out = rig->render (6144, events);
            rig->set ("FILTER1_CUTOFF", 2500.0f); // glides over the next chunks
            juce::MidiBuffer release;
            release.addEvent (juce::MidiMessage::noteOff (1, 45), 3584);
            const auto rest = rig->render (8192, release);
            out.setSize (2, 6144 + 8192, true);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, 6144, rest, ch, 0, 8192);
            for (auto* voice : rig->voices)
                if (voice->isVoiceActive())
                    kept.push_back (voice);
            return std::make_pair (std::move (rig), std::move (out));
        };

        std::vector<SynthVoice*> byRuns, byChunks;
        const auto [runRig, runs] = render (512, byRuns);
        const auto [chunkRig, chunks] = render (SynthVoice::kChunkSize, byChunks);
        ASSERT_GT (peakOf (runs), 0.01f);
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < runs.getNumSamples(); ++i)
                differing += std::memcmp (runs.getReadPointer (ch) + i, chunks.getReadPointer (ch) + i,
                                          sizeof (float)) != 0;
        EXPECT_EQ (differing, 0);

        ASSERT_EQ (byRuns.size(), byChunks.size());
        for (size_t v = 0; v < byRuns.size(); ++v)
        {
            const auto& a = *byRuns[v];
            const auto& b = *byChunks[v];
            for (int role = 0; role < 4; ++role)
            {
                EXPECT_EQ (a.getDahdrs (role).getStage(), b.getDahdrs (role).getStage()) << role;
                EXPECT_EQ (a.getDahdrs (role).getLevel(), b.getDahdrs (role).getLevel()) << role;
                EXPECT_EQ (a.getDahdrs (role).getSamplesRun(), b.getDahdrs (role).getSamplesRun()) << role;
                EXPECT_EQ (a.getMseg (role).getPosition(), b.getMseg (role).getPosition()) << role;
                EXPECT_EQ (a.getMseg (role).getLastOutput(), b.getMseg (role).getLastOutput()) << role;
            }
            EXPECT_EQ (a.getCurrentFrequencyHz(), b.getCurrentFrequencyHz());
            const auto& last = a.getChunkStates().back();
            const auto& lastByChunk = b.getChunkStates().back();
            EXPECT_EQ (last.cutoff1, lastByChunk.cutoff1);
            if (c.filterFollowsEnvelope)
            {
                EXPECT_EQ (last.envValue, lastByChunk.envValue);
            }
            EXPECT_EQ (last.frequencyHz, lastByChunk.frequencyHz);
        }
    }
}

// Chaos unison keeps its layout while its settings hold: level, pan and detune do not step at
// the start of each 16-sample control chunk, which would buzz at a sixteenth of the rate. The
// second difference of the output is no larger at chunk starts than elsewhere.
TEST (SynthVoiceRender, ChaosUnisonDoesNotStepAtChunkStarts)
{
    VoiceRig rig;
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.set ("OSC2_ENGINE_TYPE", 0.0f);
    rig.set ("OSC2_LEVEL", 0.0f);
    rig.set ("OSC1_WAVE", 2.0f); // sine
    rig.set ("OSC1_UNISON_VOICES", 8.0f);
    rig.set ("OSC1_UNISON_MODE", 4.0f); // Chaos
    rig.set ("OSC1_UNISON_SPREAD", 1.0f);
    rig.set ("OSC1_UNISON_DETUNE", 0.3f);
    const auto out = rig.render (48000, VoiceRig::noteOn (57));

    double atChunkStarts = 0.0, elsewhere = 0.0;
    int starts = 0, others = 0;
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* x = out.getReadPointer (ch);
        for (int n = 9600; n < 48000; ++n) // after the attack
        {
            const double d = (double)x[n] - 2.0 * x[n - 1] + x[n - 2];
            if (n % SynthVoice::kChunkSize == 0)
            {
                atChunkStarts += d * d;
                ++starts;
            }
            else
            {
                elsewhere += d * d;
                ++others;
            }
        }
    }
    ASSERT_GT (elsewhere, 0.0);
    EXPECT_LT ((atChunkStarts / starts) / (elsewhere / others), 1.5);
}
