#pragma once

#include "processor/feeds/LfoTrace.h"

#include <cstdint>
#include <memory>

namespace juce
{
class AudioProcessor;
}

// What the LFO hub and its pictures read of the eight global LFOs: the values the audio
// thread publishes once per block (output, phase and the recorded trace of each LFO). In the
// app they are the processor's; a caller may hand in another source. Each getter reads one
// published value on its own, lock-free; a value one block old is fine. Message thread reads.
class LfoLiveValues
{
public:
    virtual ~LfoLiveValues() = default;

    // LFO 0..7: the last output of the latest block, the current phase 0..1, and the number of
    // the trace's current cycle (it also moves when the shape or a flag changes).
    virtual float getOutput (int lfo) const noexcept = 0;
    virtual float getPhase (int lfo) const noexcept = 0;
    virtual int32_t getCycle (int lfo) const noexcept = 0;
    // Copies bin 0..255 of the LFO's trace; false while the audio thread is writing it.
    virtual bool readBin (int lfo, int bin, LfoTrace::Bin& out) const noexcept = 0;

    // The published values of the processor when it is the synthesiser's processor, else null.
    static std::unique_ptr<LfoLiveValues> of (juce::AudioProcessor& processor);
};
