#include "dsp/voice/VoiceRig.h"
#include "keyseal/Document.h"
#include "keyseal/TargetRegistry.h"

#include <gtest/gtest.h>

#include <functional>

using ORLUNE::KeySeal::LockMode;
using ORLUNE::KeySeal::Runtime;
using ORLUNE::KeySeal::TargetId;
using orlune::test::VoiceRig;

namespace
{
constexpr int kNote = 60;

TargetId idOf (const char* parameterId)
{
    const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    EXPECT_NE (definition, nullptr) << parameterId;
    return definition != nullptr ? definition->id : 0;
}

// Locks authored in a sound state's lock tree and compiled into a runtime, stamped with a
// publication sequence as the Key Seal publication hands it to the audio thread.
struct Locks
{
    Locks& relative (const char* id, float value) { return set (id, LockMode::Relative, value); }
    Locks& absolute (const char* id, float value) { return set (id, LockMode::Absolute, value); }

    Locks& index (const char* id, int nativeIndex)
    {
        juce::String error;
        EXPECT_TRUE (ORLUNE::KeySeal::Document::setDiscreteLock (root, kNote, idOf (id), nativeIndex, &error)) << error;
        return *this;
    }

    const Runtime* publish (std::uint64_t sequence = 1)
    {
        EXPECT_TRUE (ORLUNE::KeySeal::Document::compile (root, *runtime, nullptr));
        runtime->revision = sequence;
        return runtime.get();
    }

    // Overwrites the index a compiled discrete lock carries, as a runtime compiled against other
    // ranges could hold it.
    void forceIndex (const char* id, int nativeIndex)
    {
        auto& note = runtime->notes[kNote];
        const auto target = idOf (id);
        note.locks[note.slotOfTarget[target]].nativeIndex = nativeIndex;
        ++note.signature;
    }

    juce::ValueTree root{"PARAMS_V2"};
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();

private:
    Locks& set (const char* id, LockMode mode, float value)
    {
        juce::String error;
        EXPECT_TRUE (ORLUNE::KeySeal::Document::setLock (root, kNote, idOf (id), mode, value, &error)) << error;
        return *this;
    }
};

std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> envelopeShape()
{
    return ORLUNE::Envelopes::PointBuffer::prepare (
        {{0.0, 0.0, 0.0f}, {0.01, 1.0, 0.0f}, {0.2, 0.5, 0.0f}},
        {ORLUNE::Envelopes::SegmentShape::Linear, ORLUNE::Envelopes::SegmentShape::Linear});
}

// A rig with analogue oscillators and DAHDSR envelopes, all MSEG shapes available, a first
// block rendered so the voices hold them, and the runtime in place.
struct LockRig
{
    explicit LockRig (const Runtime* runtime)
    {
        rig.set ("OSC1_ENGINE_TYPE", 0.0f);
        rig.set ("OSC2_ENGINE_TYPE", 0.0f);
        for (auto role : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
            rig.set (role, 0.0f);
        for (auto& set : rig.msegSets)
            set = envelopeShape();
        rig.runtime = runtime;
        rig.render (16);
    }

    SynthVoice& play()
    {
        rig.render (16, VoiceRig::noteOn (kNote));
        auto* voice = rig.activeVoice();
        EXPECT_NE (voice, nullptr);
        return *voice;
    }

    VoiceRig rig;
};
} // namespace

// Whether a lock may act depends on the note's envelope roles and on the live sound.
TEST (SynthVoiceLocks, ContextsFollowTheNoteAndTheSound)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        const char* target;
        bool eligible;
    };
    const Case cases[] = {
        {"attack with a DAHDSR amp", {}, "ATTACK", true},
        {"attack with an MSEG amp", {{"AMP_MODE_SWITCH", 1.0f}}, "ATTACK", false},
        {"MSEG time with a DAHDSR amp", {}, "AMP_MSEG_TIME", false},
        {"MSEG time with an MSEG amp", {{"AMP_MODE_SWITCH", 1.0f}}, "AMP_MSEG_TIME", true},
        {"MSEG time with an MSEG amp set to an LFO mode",
         {{"AMP_MODE_SWITCH", 1.0f}, {"AMP_MSEG_PLAY_MODE", 1.0f}},
         "AMP_MSEG_TIME",
         true},
        {"sample start while the sample player plays", {{"OSC1_ENGINE_TYPE", 2.0f}}, "OSC1_SAMPLE_START", true},
        {"sample start while the grainfield plays",
         {{"OSC1_ENGINE_TYPE", 2.0f}, {"OSC1_GRAINFIELD_ENABLE", 1.0f}},
         "OSC1_SAMPLE_START",
         false},
        {"grain density without the grainfield", {{"OSC1_ENGINE_TYPE", 2.0f}}, "OSC1_GRAIN_DENSITY", false},
        {"grain density with the grainfield",
         {{"OSC1_ENGINE_TYPE", 2.0f}, {"OSC1_GRAINFIELD_ENABLE", 1.0f}},
         "OSC1_GRAIN_DENSITY",
         true},
        {"route depth without a source", {{"MOD5_DST", 8.0f}}, "MOD5_DEPTH", false},
        {"route depth without a destination", {{"MOD5_SRC", 1.0f}}, "MOD5_DEPTH", false},
        {"route depth of an active route", {{"MOD5_SRC", 1.0f}, {"MOD5_DST", 8.0f}}, "MOD5_DEPTH", true},
        {"route depth of a grain route", {{"MOD5_SRC", 1.0f}, {"MOD5_GRAIN_DST", 3.0f}}, "MOD5_DEPTH", true},
        {"filter rate sync in the envelope mode", {{"FILTER_MODE_SWITCH", 1.0f}}, "FILTER_MSEG_RATE_SYNC", false},
        {"filter rate sync in LFO Sync",
         {{"FILTER_MODE_SWITCH", 1.0f}, {"FILTER_MSEG_PLAY_MODE", 2.0f}},
         "FILTER_MSEG_RATE_SYNC",
         true},
        {"wave of an analogue slot", {}, "OSC1_WAVE", true},
        {"wave of a wavetable slot", {{"OSC1_ENGINE_TYPE", 1.0f}}, "OSC1_WAVE", false},
        {"warp mode of a wavetable slot", {{"OSC1_ENGINE_TYPE", 1.0f}}, "OSC1_WARP_MODE", true},
        {"ZOZ flux amount", {}, "OSC1_DNAFLUX_AMOUNT", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LockRig r (nullptr);
        for (const auto& [id, value] : c.settings)
            r.rig.set (id, value);
        auto& voice = r.play();
        EXPECT_EQ (voice.keysealContextEligible (idOf (c.target)), c.eligible);
    }
}

// A grainfield lock turns the grainfield on or off for the note while oscillator 1 plays
// samples, and does nothing for other engines.
TEST (SynthVoiceLocks, GrainfieldLockOverridesTheSwitch)
{
    struct Case
    {
        float engine, switchOn;
        int lock;
        bool effective;
    };
    const Case cases[] = {{2.0f, 0.0f, 1, true}, {2.0f, 1.0f, 0, false}, {2.0f, 1.0f, 7, true}, {1.0f, 0.0f, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lock);
        Locks locks;
        locks.index ("OSC1_GRAINFIELD_ENABLE", std::min (c.lock, 1));
        const auto* runtime = locks.publish();
        if (c.lock > 1)
            locks.forceIndex ("OSC1_GRAINFIELD_ENABLE", c.lock);
        LockRig r (runtime);
        r.rig.set ("OSC1_ENGINE_TYPE", c.engine);
        r.rig.set ("OSC1_GRAINFIELD_ENABLE", c.switchOn);
        EXPECT_EQ (r.play().keysealGrainfieldEffective (1), c.effective);
    }
}

// A discrete lock sets the note's choice when its index is allowed and is ignored otherwise.
TEST (SynthVoiceLocks, DiscreteLocksInsideTheirRange)
{
    {
        Locks locks;
        locks.index ("OSC1_WAVE", 3);
        LockRig r (locks.publish());
        auto& voice = r.play();
        for (int v = 0; v < 16; ++v)
            EXPECT_EQ (voice.getUnisonOsc (0).getOscillator (v).waveform, Oscillator::Triangle);
        EXPECT_EQ (voice.getUnisonOsc (1).getOscillator (0).waveform, Oscillator::Saw);
    }

    Locks outOfRange;
    outOfRange.index ("OSC1_WAVE", 1).index ("OSC1_WARP_MODE", 1);
    LockRig r (outOfRange.publish());
    outOfRange.forceIndex ("OSC1_WAVE", 9);
    outOfRange.forceIndex ("OSC1_WARP_MODE", 9);
    r.rig.set ("OSC1_WARP_MODE", 2.0f);
    auto& voice = r.play();
    EXPECT_EQ (voice.getUnisonOsc (0).getOscillator (0).waveform, Oscillator::Saw);
    r.rig.set ("OSC1_ENGINE_TYPE", 1.0f);
    EXPECT_EQ (voice.resolveKeysealDiscrete (idOf ("OSC1_WARP_MODE"), 2), 2);
}

// The voice follows the published runtime: a lock edited during the note applies from the
// next block, and a runtime that goes away clears the note's locks.
TEST (SynthVoiceLocks, LocksFollowThePublishedRuntime)
{
    Locks first;
    first.relative ("FILTER1_CUTOFF", -1.0f);
    LockRig r (first.publish (1));
    r.rig.set ("FILTER1_CUTOFF", 1000.0f);
    auto& voice = r.play();
    EXPECT_EQ (voice.telemetryCutoff1, 20.0f);

    Locks second;
    second.absolute ("FILTER1_CUTOFF", 1.0f);
    r.rig.runtime = second.publish (2);
    r.rig.render (16);
    EXPECT_EQ (voice.telemetryCutoff1, 20000.0f);

    r.rig.runtime = nullptr;
    r.rig.render (16);
    EXPECT_EQ (voice.getNoteLocks().lockCount, 0);
    EXPECT_NEAR (voice.telemetryCutoff1, 1000.0f, 0.01f);
}

// A route-depth lock acts only on a route with a usable source and a per-voice destination.
TEST (SynthVoiceLocks, RouteDepthLockNeedsAPerVoiceRoute)
{
    struct Case
    {
        const char* name;
        float source, destination;
        float depth;
    };
    const Case cases[] = {
        {"no source", 0.0f, 8.0f, 0.25f},
        {"cutoff 1", 1.0f, 8.0f, 1.0f},
        {"an effect destination", 1.0f, 41.0f, 0.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Locks locks;
        locks.absolute ("MOD3_DEPTH", 1.0f);
        LockRig r (locks.publish());
        r.rig.set ("MOD3_SRC", c.source);
        r.rig.set ("MOD3_DST", c.destination);
        r.rig.set ("MOD3_DEPTH", 0.25f);
        EXPECT_EQ (r.play().getMatrix().routes[2].depth, c.depth);
    }
}
