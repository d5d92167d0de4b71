#pragma once

#include "core/RealtimePublication.h"
#include "dsp/voice/UnisonStack.h"
#include "dsp/voice/WavetableOscillator.h"

#include <array>
#include <memory>

class WavetableSet;

// The "Wavetable" engine of an oscillator slot: up to 16 wavetable oscillators laid out by
// the unison layout, with the detune and drift of the analytic engine. While ZOZ flux is on,
// every read cross-fades into a second table.
//
// Tables are installed from other threads (setWavetable, setFluxWavetable) while the audio
// thread renders; process plays the tables it finds at its start for the whole call, and a
// replaced table is released by the installing thread, never by the audio thread. Everything
// else is audio thread only.
class WTUnisonOsc
{
public:
    bool wrapped = false;    // unison voice 0 wrapped during the last process call
    bool fluxActive = false; // written by the voice each sample
    float fluxBlend = 0.0f;  // 0..1, written by the voice

    WTUnisonOsc() = default;

    void setCore (const UnisonCoreParams& params) noexcept { stack.setCore (params); }

    // Installs the table to play (empty: silence). Any thread but the audio thread; waits at
    // most for one process call to finish.
    void setWavetable (std::shared_ptr<const WavetableSet> table) { wavetable.publish (std::move (table)); }
    // Installs the second table of ZOZ flux. Same threads as setWavetable.
    void setFluxWavetable (std::shared_ptr<const WavetableSet> table) { fluxWavetable.publish (std::move (table)); }

    // Prepares a note: drift streams, layout (reseeded from the seed when it draws), start
    // phases and phase-modulation memory. The flag has no effect on this engine.
    void noteOn (unsigned int seed, bool);

    // One stereo sample of all unison voices. Without a table the outputs are 0 and nothing
    // advances. position 0..1 scans the table; phaseOffset in cycles; warpMode 0..7 with an
    // amount -1..1; interpolation 1 cubic, otherwise linear.
    void process (float frequency, float position, float phaseOffset, int warpMode, float warpAmount, int interpolation,
                  float& outL, float& outR, double sampleRate);

    // Oscillator sync from another slot: hard sync restarts every unison voice of the layout
    // at phase 0; soft sync scales each phase by (1 - amount), keeping its fractional part.
    // Both forget the phase-modulation history.
    void hardSync() noexcept;
    void softSync (float amount) noexcept;

    void refreshDriftNoiseBlock (double sampleRate) noexcept { stack.refreshDriftNoiseBlock (sampleRate); }

    const UnisonStack& getStack() const noexcept { return stack; }
    const WavetableOscillator& getOscillator (int v) const noexcept { return oscillators[(size_t)v]; }

private:
    std::array<WavetableOscillator, UnisonStack::kMaxVoices> oscillators{};
    UnisonStack stack;
    RealtimePublication<WavetableSet> wavetable;
    RealtimePublication<WavetableSet> fluxWavetable;
};
