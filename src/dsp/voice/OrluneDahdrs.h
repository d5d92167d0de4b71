#pragma once

#include "dsp/voice/DahdsrCoefficients.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace ORLUNE::Envelopes
{
// Six-stage envelope (delay, attack, hold, decay, sustain, release) producing one value 0..1
// per render sample. The attack is a linear ramp shaped by a power curve; decay and release
// are one-pole exponentials cut off at 1e-5. Coefficients arrive as a whole record through a
// double buffer, so the per-sample step never sees a half-written one.
//
// Everything runs on the audio thread except the getters marked "any thread".
class OrluneDahdrs
{
public:
    enum Stage : int32_t
    {
        Idle = 0,
        Delay,
        Attack,
        Hold,
        Decay,
        Sustain,
        Release,
    };

    OrluneDahdrs() noexcept;

    // Takes a new render rate, rebuilds the current record for it and returns to Idle.
    void prepare (double newSampleRate) noexcept;

    // Moves a running envelope to a new render rate without interrupting it: stage and level
    // stay, the record is rebuilt for the new rate, and the delay and hold progress (and the
    // samples-run count) are rescaled so that the time already spent is kept. A rate that is
    // not positive is ignored.
    void changeSampleRate (double newSampleRate) noexcept;

    // Builds the record the per-sample step does not read and switches to it; takes effect
    // at the next sample.
    void setParameters (float delaySec, float attackSec, float holdSec, float decaySec, float sustain, float releaseSec,
                        float curve) noexcept;

    // Restarts from level 0 in the Delay stage.
    void noteOn() noexcept;
    // Enters Release from any stage but Idle.
    void noteOff() noexcept;

    // Advances one sample and returns the output, 0..1.
    float getNextSample() noexcept;

    // Advances as many samples as `samples` calls of getNextSample would and leaves the same
    // stage, level, count and last output: for envelopes read once per control chunk. Only the
    // last sample's output is worked out, and a resting stage (Idle, Sustain) moves at once.
    void advance (int samples) noexcept;

    // The value the modulation matrix reads: the shaped level during the attack, else the
    // level. Does not advance the envelope.
    float getModulationValue() const noexcept;

    // The output of the last getNextSample call (0 before the first). Never advances the
    // envelope, so display reads leave the sound alone. Any thread.
    float getLastOutput() const noexcept { return lastOutput.load (std::memory_order_relaxed); }
    // Samples rendered since the note started. Any thread.
    int64_t getSamplesRun() const noexcept { return samplesRun.load (std::memory_order_relaxed); }

    Stage getStage() const noexcept { return stage; }
    float getLevel() const noexcept { return level; }
    double getSampleRate() const noexcept { return sampleRate; }
    const DahdsrCoefficients& getCoefficients() const noexcept { return *active; }

private:
    // One sample of the stage machine; returns the unclamped output, worked out only when asked.
    float step (const DahdsrCoefficients& r, bool evaluate) noexcept;

    double sampleRate = 44100.0;
    Stage stage = Idle;
    float level = 0.0f;
    int64_t stageSamples = 0;
    std::atomic<int64_t> samplesRun{0};
    std::array<DahdsrCoefficients, 2> records{};
    const DahdsrCoefficients* active = &records[0];
    std::atomic<float> lastOutput{0.0f};
};
} // namespace ORLUNE::Envelopes
