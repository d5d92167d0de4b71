#include "dsp/voice/VoiceRig.h"

#include <gtest/gtest.h>

using orlune::test::VoiceRig;

namespace
{
// Slot A at 100 Hz and slot B a fifth above, both virtual analogue, on A4.
void setUpSlots (VoiceRig& rig, float syncMode, float syncAmount)
{
    const float semitonesTo100Hz = 12.0f * std::log2 (100.0f / 440.0f);
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.set ("OSC2_ENGINE_TYPE", 0.0f);
    rig.set ("OSC1_SEMITONE", semitonesTo100Hz);
    rig.set ("OSC2_SEMITONE", semitonesTo100Hz + 7.0f);
    rig.set ("OSC2_FINE", 0.0f);
    rig.set ("SYNC_MODE", syncMode);
    rig.set ("SYNC_AMOUNT", syncAmount);
}

// Slot B's phase after every sample of one second, and whether slot A wrapped in it.
struct PhaseTrace
{
    std::vector<float> phaseB;
    std::vector<bool> aWrapped;
};

PhaseTrace tracePhases (float syncMode, float syncAmount)
{
    VoiceRig rig (48000.0, 16);
    setUpSlots (rig, syncMode, syncAmount);
    rig.render (1, VoiceRig::noteOn (69));
    auto* voice = rig.activeVoice();

    PhaseTrace trace;
    for (int i = 0; i < 48000; ++i)
    {
        rig.render (1);
        trace.phaseB.push_back (voice->getUnisonOsc (1).getOscillator (0).phase);
        trace.aWrapped.push_back (voice->getUnisonOsc (0).wrapped);
    }
    return trace;
}

float wrapUnit (float x)
{
    return x - std::floor (x);
}
} // namespace

// Hard sync restarts slot B at every wrap of slot A: 100 times a second at 100 Hz.
TEST (SynthVoiceSync, HardSyncResetsSlotBAtEveryWrapOfA)
{
    const auto trace = tracePhases (2.0f, 1.0f);
    int resets = 0;
    int wraps = 0;
    for (size_t i = 0; i < trace.phaseB.size(); ++i)
    {
        wraps += trace.aWrapped[i] ? 1 : 0;
        resets += trace.phaseB[i] == 0.0f ? 1 : 0;
        if (trace.aWrapped[i])
        {
            EXPECT_EQ (trace.phaseB[i], 0.0f) << i;
        }
    }
    EXPECT_NEAR (wraps, 100, 1);
    EXPECT_EQ (resets, wraps);
}

// Soft sync scales slot B's phase by (1 - amount) at each wrap of A: 0.5 halves it, 0 leaves
// it alone.
TEST (SynthVoiceSync, SoftSyncScalesSlotBPhase)
{
    for (const float amount : {0.5f, 0.0f})
    {
        SCOPED_TRACE (amount);
        const auto trace = tracePhases (3.0f, amount);
        const float step = wrapUnit (trace.phaseB[1] - trace.phaseB[0]);
        int checked = 0;
        for (size_t i = 2; i < trace.phaseB.size(); ++i)
        {
            const float free = wrapUnit (trace.phaseB[i - 1] + step);
            const float expected = trace.aWrapped[i] ? wrapUnit (free * (1.0f - amount)) : free;
            ASSERT_NEAR (trace.phaseB[i], expected, 2.0e-5f) << i;
            checked += trace.aWrapped[i] ? 1 : 0;
        }
        EXPECT_GE (checked, 99);
    }
}
