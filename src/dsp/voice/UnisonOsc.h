#pragma once

#include "dsp/voice/Oscillator.h"
#include "dsp/voice/UnisonStack.h"

#include <array>
#include <cstdint>

// The "Virtual Analog" engine of an oscillator slot: up to 16 analytic oscillators laid out
// by the unison layout, each with its own slow pitch drift. Phases run freely and are reset
// only by noteOn.
//
// Audio thread only; the voice's parameter update writes the settings between samples.
class UnisonOsc
{
public:
    bool wrapped = false; // unison voice 0 wrapped during the last process call

    UnisonOsc() = default;

    void setCore (const UnisonCoreParams& params) noexcept { stack.setCore (params); }
    void setWaveform (int waveform) noexcept;

    // Prepares a note: drift streams, layout (reseeded from the seed when it draws) and start
    // phases. The flag has no effect on this engine.
    void noteOn (unsigned int seed, bool);

    // Renders one stereo sample of all unison voices. frequency in Hz with pitch, fine tune
    // and modulation applied; phaseOffset in cycles.
    void process (float frequency, float pulseWidth, float phaseOffset, float& outL, float& outR, double sampleRate);

    // Oscillator sync from another slot: hard sync restarts every unison voice of the layout
    // at phase 0; soft sync scales each phase by (1 - amount), keeping its fractional part.
    void hardSync() noexcept;
    void softSync (float amount) noexcept;

    void refreshDriftNoiseBlock (double sampleRate) noexcept { stack.refreshDriftNoiseBlock (sampleRate); }

    const UnisonStack& getStack() const noexcept { return stack; }
    const Oscillator& getOscillator (int v) const noexcept { return oscillators[(size_t)v]; }

private:
    std::array<Oscillator, UnisonStack::kMaxVoices> oscillators{};
    UnisonStack stack;
};
