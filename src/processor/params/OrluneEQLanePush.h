#pragma once

#include "dsp/voice/ProcessorParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// Copies the six-band dynamic EQ parameters of the eight lanes ("zuzorudiv_" + lane +
// "_oeq_" + field) into ProcessorParams::eqLaneSnapshots. Every parameter is resolved once,
// at construction; a push reads atomics only. Each value is clamped to its field's range,
// choices are rounded to the nearest index, switches are on at 0.5 and above, and a value
// that is not finite (or a parameter the tree lacks) leaves the snapshot's field as it was.
class OrluneEQLanePush
{
public:
    // Message thread: resolves the 8 x 56 lane parameters for the record's snapshots.
    OrluneEQLanePush (juce::AudioProcessorValueTreeState& tree, ProcessorParams& params);

    // Audio thread (or the message thread while no block runs): refills the snapshots.
    // Allocation-free.
    void push() noexcept;

private:
    struct Field
    {
        const std::atomic<float>* source = nullptr;
        int kind = 0; // Orlune::OrluneEQSchema::Kind
        float minValue = 0.0f, maxValue = 0.0f;
        float* realTarget = nullptr;          // float fields
        std::uint32_t* indexTarget = nullptr; // choices and switches
    };

    std::vector<Field> fields;
};
