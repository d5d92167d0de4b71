/*
 * Plays chords through a full voice rig while engines, filters, oversampling, unison, sync and
 * wavetables change before each block, and counts heap allocations. Whatever allocates by design,
 * such as tables, MSEG point sets, compiled locks and MIDI buffers, is built first. A warm-up then
 * runs the same play step uncounted, and only the blocks after it are measured.
 */
#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/VoiceRig.h"
#include "keyseal/Document.h"
#include "keyseal/TargetRegistry.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using orlune::test::ScopedAllocationCount;
using orlune::test::VoiceRig;

namespace
{
// Builds eight frames of the same sine with rising amplitude, from 1/8 in frame 0 to 1 in frame 7.
std::shared_ptr<const WavetableSet> table (float harmonic)
{
    std::vector<float> samples;
    for (int f = 0; f < 8; ++f)
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
            samples.push_back (std::sin (harmonic * 6.2831853f * (float)i / WavetableSet::kFrameSize) * (float)(f + 1) /
                               8.0f);
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (samples, "alloc");
    return set;
}
} // namespace

// Rendering allocates nothing once the voices are prepared: not for note-ons and note-offs,
// engine, filter-type, unison and oversampling changes, locks, MSEG shapes or table swaps.
TEST (SynthVoiceAllocation, RenderingAllocatesNothing)
{
    VoiceRig rig (48000.0, 512);
    auto& tree = rig.parameters.holder.tree;
    auto* engine1 = tree.getRawParameterValue ("OSC1_ENGINE_TYPE");
    auto* engine2 = tree.getRawParameterValue ("OSC2_ENGINE_TYPE");
    auto* filter1 = tree.getRawParameterValue ("FILTER1_TYPE");
    auto* filter2 = tree.getRawParameterValue ("FILTER2_TYPE");
    auto* oversampling = tree.getRawParameterValue ("OVERSAMPLING");
    auto* unisonMode = tree.getRawParameterValue ("OSC1_UNISON_MODE");
    auto* syncMode = tree.getRawParameterValue ("SYNC_MODE");
    rig.set ("OSC1_UNISON_VOICES", 16.0f);
    rig.set ("OSC2_UNISON_VOICES", 8.0f);
    rig.set ("OSC1_UNISON_PHASE_RAND", 0.5f);
    rig.set ("OSC1_UNISON_DRIFT", 0.4f);
    rig.set ("DELTA_LEVEL", 0.3f);
    rig.set ("FILTER_MODE_SWITCH", 1.0f);
    rig.set ("MOD1_SRC", 5.0f);
    rig.set ("MOD1_DST", 8.0f);

    // The empty shape list does not match the two segments, so both play as custom curves.
    for (auto& set : rig.msegSets)
        set = ORLUNE::Envelopes::PointBuffer::prepare ({{0.0, 0.0, 0.0f}, {0.01, 1.0, 0.0f}, {0.3, 0.6, 0.2f}}, {});

    juce::ValueTree sound ("PARAMS_V2");
    const auto cutoff = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("FILTER1_CUTOFF")->id;
    // The chords reach all three locked notes as the top note, base + 12: 60 at k = 0, 64 at k = 4
    // and 67 at k = 7.
    for (const int n : {60, 64, 67})
        ORLUNE::KeySeal::Document::setLock (sound, n, cutoff, ORLUNE::KeySeal::LockMode::Relative, -0.3f, nullptr);
    auto runtime = std::make_unique<ORLUNE::KeySeal::Runtime>();
    ORLUNE::KeySeal::Document::compile (sound, *runtime, nullptr);
    runtime->revision = 1;
    // The rig gets a bare pointer; the unique_ptr must stay alive for as long as blocks are
    // rendered.
    rig.runtime = runtime.get();

    const std::array tables{table (1.0f), table (3.0f)};
    std::vector<juce::MidiBuffer> events (8);
    for (size_t k = 0; k < events.size(); ++k)
    {
        const int base = 48 + (int)k;
        for (const int interval : {0, 4, 7, 12})
            events[k].addEvent (juce::MidiMessage::noteOn (1, base + interval, (juce::uint8)90), (int)k * 13);
        // Four notes start per block but at most one ends: k = 4 releases 48, the root begun at k
        // = 0. Voices therefore stay busy.
        events[k].addEvent (juce::MidiMessage::noteOff (1, base + 4 - 8), 300);
        events[k].addEvent (juce::MidiMessage::pitchWheel (1, 4096 * (int)(k % 4)), 200);
    }

    auto play = [&] (size_t k)
    {
        engine1->store ((float)(k % 3));
        engine2->store ((float)((k + 1) % 2));
        // 5 and 13 share no factor, so filter 2 also visits all 13 values, in another order than
        // filter 1.
        filter1->store ((float)(k % 13));
        filter2->store ((float)((k * 5) % 13));
        oversampling->store ((float)(k % 3));
        unisonMode->store ((float)(k % 7));
        syncMode->store ((float)(k % 5));
        for (auto* voice : rig.voices)
        {
            // The tables array keeps its own reference to both sets, so a swap never destroys one
            // while allocations are counted.
            voice->setWavetableForOsc (1, tables[k % 2]);
            voice->setForgeWavetableForOsc (2, tables[(k + 1) % 2]);
            voice->setZOZFluxWavetableForOsc (1, tables[(k + 1) % 2]);
        }
        rig.renderBlock (events[k % events.size()], 512);
    };

    // 24 blocks take each parameter through its full range, the longest being 13 values, but not
    // through every combination.
    for (size_t k = 0; k < 24; ++k)
        play (k);

    ScopedAllocationCount allocations;
    // Restarts at k = 0, so blocks 24 to 47 bring combinations the warm-up did not play.
    for (size_t k = 0; k < 48; ++k)
        play (k);
    EXPECT_EQ (allocations.count(), 0u);
    // Guards against an empty pass: a rig with no sounding voices could also allocate nothing.
    EXPECT_GT (rig.activeVoiceCount(), 4);
}
