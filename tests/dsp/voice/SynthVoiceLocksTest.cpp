#include "dsp/voice/VoiceRig.h"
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

// A runtime as the Key Seal publication hands it over: per-note locks plus a generation.
struct Locks
{
    Locks() { runtime->revision = 1; }

    Locks& relative (const char* id, float value) { return add (id, LockMode::Relative, value, 0); }
    Locks& absolute (const char* id, float value) { return add (id, LockMode::Absolute, value, 0); }
    Locks& index (const char* id, int nativeIndex) { return add (id, LockMode::Absolute, 0.0f, nativeIndex); }

    Locks& add (const char* id, LockMode mode, float value, int nativeIndex)
    {
        auto& note = runtime->notes[kNote];
        const auto target = idOf (id);
        const auto slot = note.lockCount++;
        note.locks[slot].target = target;
        note.locks[slot].mode = mode;
        if (ORLUNE::KeySeal::TargetRegistry::definitionFor (target).isDiscrete)
            note.locks[slot].nativeIndex = nativeIndex;
        else
            note.locks[slot].value = value;
        note.slotOfTarget[target] = slot;
        note.signature += 17;
        return *this;
    }

    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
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
        locks.index ("OSC1_GRAINFIELD_ENABLE", c.lock);
        LockRig r (locks.runtime.get());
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
        LockRig r (locks.runtime.get());
        auto& voice = r.play();
        for (int v = 0; v < 16; ++v)
            EXPECT_EQ (voice.getUnisonOsc (0).getOscillator (v).waveform, Oscillator::Triangle);
        EXPECT_EQ (voice.getUnisonOsc (1).getOscillator (0).waveform, Oscillator::Saw);
    }

    Locks outOfRange;
    outOfRange.index ("OSC1_WAVE", 9).index ("OSC1_WARP_MODE", 9);
    LockRig r (outOfRange.runtime.get());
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
    LockRig r (first.runtime.get());
    r.rig.set ("FILTER1_CUTOFF", 1000.0f);
    auto& voice = r.play();
    EXPECT_EQ (voice.telemetryCutoff1, 20.0f);

    Locks second;
    second.runtime->revision = 2;
    second.absolute ("FILTER1_CUTOFF", 1.0f);
    r.rig.runtime = second.runtime.get();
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
        LockRig r (locks.runtime.get());
        r.rig.set ("MOD3_SRC", c.source);
        r.rig.set ("MOD3_DST", c.destination);
        r.rig.set ("MOD3_DEPTH", 0.25f);
        EXPECT_EQ (r.play().getMatrix().routes[2].depth, c.depth);
    }
}
