#pragma once

#include "dsp/voice/ProcessorParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// Copies the FX lane parameters ("zuzorudiv_" + lane + "_" + module + "_" + field) of
// the parameter tree into the lane rows of one ProcessorParams record. The raw values
// are resolved once, at construction, so a push looks nothing up: choices are truncated
// to their index, switches are true above 0.5, floats are copied, and a parameter the
// tree lacks reads as 0 and is listed by getUnboundParameterIds().
class FxLaneParameterPush
{
public:
    // Message thread: resolves every lane parameter of the tree for the record.
    FxLaneParameterPush (juce::AudioProcessorValueTreeState& tree, ProcessorParams& params);

    // Audio thread (or the message thread while no block runs): refills the lane rows.
    // Allocation-free.
    void push() noexcept;

    // The lane parameter IDs this push reads that the tree lacks; empty for the
    // processor's own layout. Message thread.
    const juce::StringArray& getUnboundParameterIds() const noexcept { return unboundIds; }

private:
    template <typename T>
    struct Row
    {
        std::array<const std::atomic<float>*, ProcessorParams::kNumFxLanes> sources {};
        ProcessorParams::LaneRow<T>* target = nullptr;
    };

    template <typename T>
    void addRow (juce::AudioProcessorValueTreeState& tree, int moduleType, const char* suffix,
                 ProcessorParams::LaneRow<T>& target, std::vector<Row<T>>& rows);

    std::vector<Row<float>> floatRows;
    std::vector<Row<int32_t>> choiceRows;
    std::vector<Row<bool>> switchRows;
    juce::StringArray unboundIds;
};
