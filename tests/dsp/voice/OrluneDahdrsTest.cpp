#include "dsp/voice/OrluneDahdrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

using ORLUNE::Envelopes::OrluneDahdrs;

namespace
{
struct Times
{
    float delay = 0.0f, attack = 0.0005f, hold = 0.0f, decay = 0.0005f, sustain = 1.0f, release = 0.0005f, curve = 0.0f;
};

void configure (OrluneDahdrs& env, const Times& t, double rate = 48000.0)
{
    env.prepare (rate);
    env.setParameters (t.delay, t.attack, t.hold, t.decay, t.sustain, t.release, t.curve);
}

// Runs until the envelope leaves `stage`, returning the samples spent in it.
int samplesIn (OrluneDahdrs& env, OrluneDahdrs::Stage stage, int limit = 1000000)
{
    int n = 0;
    while (env.getStage() == stage && n < limit)
    {
        env.getNextSample();
        ++n;
    }
    return n;
}
} // namespace

TEST (OrluneDahdrs, StagesRunInOrderWithTheirLengths)
{
    Times t;
    t.sustain = 0.5f;
    OrluneDahdrs env;
    configure (env, t);
    env.noteOn();

    EXPECT_EQ (env.getNextSample(), 0.0f); // a delay of 0 still spends one sample in Delay
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Attack);
    EXPECT_FLOAT_EQ (env.getCoefficients().attackStep, 1.0f / 24.0f);

    std::vector<float> attack;
    while (env.getStage() == OrluneDahdrs::Attack)
        attack.push_back (env.getNextSample());
    ASSERT_EQ (attack.size(), 24u); // 0.0005 s at 48 kHz
    EXPECT_FLOAT_EQ (attack.front(), 1.0f / 24.0f);
    EXPECT_EQ (attack.back(), 1.0f);

    EXPECT_EQ (env.getStage(), OrluneDahdrs::Hold);
    EXPECT_EQ (env.getNextSample(), 1.0f); // one Hold sample at hold 0
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Decay);
    EXPECT_LT (env.getNextSample(), 1.0f);
    samplesIn (env, OrluneDahdrs::Decay);
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Sustain);
    EXPECT_EQ (env.getNextSample(), 0.5f);
}

TEST (OrluneDahdrs, DelayAndHoldCountWholeSamples)
{
    Times t;
    t.delay = 0.001f; // 48 samples
    t.hold = 0.0021f; // 100.8 -> 101 samples
    OrluneDahdrs env;
    configure (env, t);
    env.noteOn();

    EXPECT_EQ (samplesIn (env, OrluneDahdrs::Delay), 48);
    samplesIn (env, OrluneDahdrs::Attack);
    EXPECT_EQ (samplesIn (env, OrluneDahdrs::Hold), 101);
}

TEST (OrluneDahdrs, ReleaseFallsByEMinusFivePerReleaseTime)
{
    Times t;
    t.sustain = 0.5f;
    t.release = 1.0f;
    OrluneDahdrs env;
    configure (env, t);
    env.noteOn();
    while (env.getStage() != OrluneDahdrs::Sustain)
        env.getNextSample();

    env.noteOff();
    float out = 0.0f;
    for (int i = 0; i < 48000; ++i)
        out = env.getNextSample();
    EXPECT_NEAR (out, 0.5 * std::exp (-5.0), 1.0e-5);

    // Falls below 1e-5 after about ln(50000)/5 release times, then stays silent.
    const int rest = samplesIn (env, OrluneDahdrs::Release);
    EXPECT_NEAR (48000 + rest, std::log (50000.0) / 5.0 * 48000.0, 48.0);
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Idle);
    EXPECT_EQ (env.getNextSample(), 0.0f);
}

TEST (OrluneDahdrs, CurveShapesTheAttack)
{
    const struct
    {
        float curve, exponent;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.1f}, {-1.0f, 10.0f}, {0.5f, 0.31622776f}};

    for (const auto& c : cases)
    {
        Times t;
        t.attack = 0.001f; // 48 steps: the 24th lands on level 0.5
        t.curve = c.curve;
        OrluneDahdrs env;
        configure (env, t);
        EXPECT_NEAR (env.getCoefficients().curveExponent, c.exponent, 1.0e-6f * c.exponent);

        env.noteOn();
        env.getNextSample();
        float out = 0.0f;
        for (int i = 0; i < 24; ++i)
            out = env.getNextSample();
        EXPECT_NEAR (out, std::pow (0.5f, c.exponent), 1.0e-5f) << "curve " << c.curve;
        EXPECT_EQ (env.getModulationValue(), out) << "curve " << c.curve;
    }
}

TEST (OrluneDahdrs, EdgeStates)
{
    // Sustain 1 ends the decay on its first step.
    {
        OrluneDahdrs env;
        configure (env, {});
        env.noteOn();
        samplesIn (env, OrluneDahdrs::Delay);
        samplesIn (env, OrluneDahdrs::Attack);
        samplesIn (env, OrluneDahdrs::Hold);
        EXPECT_EQ (samplesIn (env, OrluneDahdrs::Decay), 1);
    }
    // A note-off while Idle leaves the envelope Idle.
    {
        OrluneDahdrs env;
        configure (env, {});
        env.noteOff();
        EXPECT_EQ (env.getStage(), OrluneDahdrs::Idle);
        EXPECT_EQ (env.getNextSample(), 0.0f);
    }
    // Released during the delay, it ends at once.
    {
        Times t;
        t.delay = 1.0f;
        OrluneDahdrs env;
        configure (env, t);
        env.noteOn();
        env.getNextSample();
        env.noteOff();
        EXPECT_EQ (env.getNextSample(), 0.0f);
        EXPECT_EQ (env.getStage(), OrluneDahdrs::Idle);
    }
    // At rate 0 the decay lands on the sustain and the release ends after one sample.
    {
        Times t;
        t.sustain = 0.25f;
        t.release = 2.0f;
        OrluneDahdrs env;
        configure (env, t, 0.0);
        EXPECT_EQ (env.getCoefficients().decayFactor, 0.0f);
        env.noteOn();
        samplesIn (env, OrluneDahdrs::Delay);
        samplesIn (env, OrluneDahdrs::Attack);
        samplesIn (env, OrluneDahdrs::Hold);
        EXPECT_EQ (samplesIn (env, OrluneDahdrs::Decay), 1);
        env.noteOff();
        EXPECT_EQ (samplesIn (env, OrluneDahdrs::Release), 1);
    }
}

TEST (OrluneDahdrs, NewParametersActOnTheNextSample)
{
    Times t;
    t.sustain = 0.5f;
    OrluneDahdrs env;
    configure (env, t);
    env.noteOn();
    while (env.getStage() != OrluneDahdrs::Sustain)
        env.getNextSample();

    env.setParameters (t.delay, t.attack, t.hold, t.decay, 0.8f, t.release, t.curve);
    EXPECT_EQ (env.getNextSample(), 0.8f);

    // A new note restarts from 0 whatever the stage.
    env.noteOn();
    EXPECT_EQ (env.getLevel(), 0.0f);
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Delay);
    EXPECT_EQ (env.getSamplesRun(), 0);
}

TEST (OrluneDahdrs, DisplayReadsNeverChangeTheSound)
{
    Times t;
    t.delay = 0.0003f;
    t.attack = 0.002f;
    t.hold = 0.0005f;
    t.decay = 0.01f;
    t.sustain = 0.3f;
    t.release = 0.01f;
    t.curve = 0.4f;
    OrluneDahdrs played;
    configure (played, t);
    OrluneDahdrs watched;
    configure (watched, t);
    played.noteOn();
    watched.noteOn();

    for (int i = 0; i < 3000; ++i)
    {
        if (i == 1500)
        {
            played.noteOff();
            watched.noteOff();
        }
        const float out = played.getNextSample();
        ASSERT_EQ (watched.getNextSample(), out) << "sample " << i;
        for (int reads = 0; reads < 3; ++reads)
        {
            EXPECT_EQ (watched.getLastOutput(), out);
            watched.getModulationValue();
        }
    }
    EXPECT_EQ (watched.getSamplesRun(), 3000);
}

// A rate change during a note keeps the stage and level and the time already spent: half of a
// 100 ms delay at 48 kHz leaves 50 ms, 4,800 samples at 96 kHz; a decaying envelope continues
// from its level.
TEST (OrluneDahdrs, RateChangeKeepsTheRunningNote)
{
    Times t;
    t.delay = 0.1f;
    t.hold = 0.02f;
    t.decay = 0.5f;
    t.sustain = 0.25f;
    OrluneDahdrs env;
    configure (env, t);
    env.noteOn();
    for (int i = 0; i < 2400; ++i)
        env.getNextSample();

    env.changeSampleRate (96000.0);
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Delay);
    EXPECT_EQ (env.getCoefficients().delaySamples, 9600);
    EXPECT_EQ (samplesIn (env, OrluneDahdrs::Delay), 4800);

    samplesIn (env, OrluneDahdrs::Attack);
    samplesIn (env, OrluneDahdrs::Hold);
    for (int i = 0; i < 1000; ++i)
        env.getNextSample();
    ASSERT_EQ (env.getStage(), OrluneDahdrs::Decay);
    const float level = env.getLevel();
    env.changeSampleRate (48000.0);
    EXPECT_EQ (env.getStage(), OrluneDahdrs::Decay);
    EXPECT_EQ (env.getLevel(), level);
    EXPECT_NEAR (env.getCoefficients().decayFactor, std::exp (-5.0f / (0.5f * 48000.0f)), 1.0e-7f);
}

// A chunk-wise advance leaves the envelope exactly where as many single samples do: through
// every stage, a curved attack, a sustain that changes while held, a release into silence and
// the idle envelope after it, in chunks of several lengths.
TEST (OrluneDahdrs, AdvancingAChunkMatchesSteppingItsSamples)
{
    const Times t{.delay = 0.001f, .attack = 0.004f, .hold = 0.0015f, .decay = 0.01f, .sustain = 0.4f, .release = 0.008f,
                  .curve = 0.6f};
    OrluneDahdrs stepped, advanced;
    for (auto* env : { &stepped, &advanced })
    {
        configure (*env, t);
        env->noteOn();
    }

    const int chunks[] = { 16, 7, 1, 300, 16, 0, 33 };
    for (int round = 0; round < 70; ++round)
    {
        if (round == 40)
            for (auto* env : { &stepped, &advanced })
                env->setParameters (t.delay, t.attack, t.hold, t.decay, 0.7f, t.release, t.curve);
        if (round == 45)
        {
            stepped.noteOff();
            advanced.noteOff();
        }
        const int n = chunks[(size_t)round % std::size (chunks)];
        for (int i = 0; i < n; ++i)
            stepped.getNextSample();
        advanced.advance (n);
        ASSERT_EQ (advanced.getLastOutput(), stepped.getLastOutput()) << "round " << round;
        ASSERT_EQ (advanced.getStage(), stepped.getStage()) << "round " << round;
        ASSERT_EQ (advanced.getLevel(), stepped.getLevel()) << "round " << round;
        ASSERT_EQ (advanced.getSamplesRun(), stepped.getSamplesRun()) << "round " << round;
        ASSERT_EQ (advanced.getModulationValue(), stepped.getModulationValue()) << "round " << round;
    }
    EXPECT_EQ (advanced.getStage(), OrluneDahdrs::Idle);
}
