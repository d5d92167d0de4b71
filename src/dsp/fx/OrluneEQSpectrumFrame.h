#pragma once

#include <array>
#include <cstdint>

namespace ORLUNE::DSP
{
// One input and one output spectrum of an EQ lane, with the identity it was produced under.
// A default record is the analyzer's empty slot.
struct OrluneEQSpectrumFrame
{
    static constexpr int kBands = 128;

    int32_t lane = -1;
    uint64_t ownerKey = 0;
    uint64_t instanceKey = 0;
    uint64_t generation = 0;
    uint64_t frameSequence = 0; // 1, 2, 3 ... per lane
    double sampleRate = 44100.0;
    uint64_t lastSampleSequence = 0; // of the last sample analysed
    std::array<float, kBands> inputDb{};
    std::array<float, kBands> outputDb{};
    uint64_t droppedSamples = 0; // so far
    double timeStampMs = 0.0;    // high-resolution counter
    bool valid = false;
};
} // namespace ORLUNE::DSP
