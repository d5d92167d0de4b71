#pragma once

#include <juce_dsp/juce_dsp.h>

struct ModTargets;
struct ProcessorParams;

// Common base of every effect the rack chains. A module reads its settings for its
// lane from ProcessorParams, takes the block's modulation offsets from ModTargets and
// processes the rack's buffer in place. The base holds no state of its own.
//
// Call order, driven by ZuzorudivEngine: prepare on the message thread before the
// module first reaches the audio thread (and again from prepareToPlay while audio is
// stopped); then per block on the audio thread applyModulation, updateParams (with
// ProcessorParams::fxLane set to the module's lane) and, unless bypassed, process.
// Destruction happens on the message thread only.
class FXModule
{
public:
    FXModule() = default;
    virtual ~FXModule() = default;

    // Message thread (audio stopped): sizes every buffer the module needs.
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // Audio thread only: processes the context's block in place. A non-finite input sample
    // is read as 0, and a finite one held within FXInputGuard::kLargestSample, before any
    // state of the module holds it (FXInputGuard).
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;

    // Audio thread only: copies the module's settings for ProcessorParams::fxLane
    // (a lane outside 0..7 reads lane 0).
    virtual void updateParams (const ProcessorParams& params) = 0;

    // Audio thread only: takes this block's modulation for the lane stored by the last
    // updateParams. Modules without modulation targets keep the default.
    virtual void applyModulation (const ModTargets&) {}

    FXModule (const FXModule&) = delete;
    FXModule& operator= (const FXModule&) = delete;
};
