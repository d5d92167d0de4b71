#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace ORLUNE::Visualization
{
// One oscillator's visualizer inputs: 23 consecutive 32-bit fields, copied by value. The
// audio block fills the processor's two records from the voice it follows for its displays;
// the fields it leaves alone keep their initial values.
struct VisualizerTelemetry
{
    float level = 0.0f;       // 0: the display voice's amplitude envelope
    float pitchOffset = 0.0f; // 1..5: the display voice's visual values
    float cutoffHz = 20000.0f;
    float resonance = 0.0f;
    float fmAmount = 0.0f;
    float warpAmount = 0.0f;
    float mutateAmount = 0.0f; // 6
    float unisonSpread = 0.0f; // 7
    int32_t unisonVoices = 1;  // 8
    float swarmSpread = 0.0f;  // 9
    float swarmDrive = 0.0f;   // 10
    float lfoPhase1 = 0.0f;    // 11..14: global LFOs 1..4
    float lfoPhase2 = 0.0f;
    float lfoPhase3 = 0.0f;
    float lfoPhase4 = 0.0f;
    float fmMagnitude = 0.0f;        // 15: |change of fmAmount| since the previous block
    float warpMagnitude = 0.0f;      // 16: |change of warpAmount|
    float mutateMagnitude = 0.0f;    // 17: |change of the oscillator's ZOZ-flux amount|
    float cutoffMotion = 0.0f;       // 18: |change of cutoffHz| x 0.0001
    float transient = 0.0f;          // 19: 1 in the block where the level rises past 0.01
    float transposeSemitones = 0.0f; // 20
    float aux2 = 0.0f;               // 21
    float aux3 = 0.0f;               // 22
};

static_assert (sizeof (VisualizerTelemetry) == 23 * sizeof (uint32_t));

// A VisualizerTelemetry kept as 23 atomic words: one thread stores whole records, any thread
// loads them without a lock. Every field arrives whole, but a load may mix fields of two
// stores.
class PublishedVisualizerTelemetry
{
public:
    PublishedVisualizerTelemetry() noexcept { store ({}); }

    void store (const VisualizerTelemetry& record) noexcept
    {
        std::array<uint32_t, kWords> words;
        std::memcpy (words.data(), &record, sizeof (record));
        for (size_t i = 0; i < kWords; ++i)
            stored[i].store (words[i], std::memory_order_relaxed);
    }

    VisualizerTelemetry load() const noexcept
    {
        std::array<uint32_t, kWords> words;
        for (size_t i = 0; i < kWords; ++i)
            words[i] = stored[i].load (std::memory_order_relaxed);
        VisualizerTelemetry record;
        std::memcpy (static_cast<void*> (&record), words.data(), sizeof (record));
        return record;
    }

private:
    static constexpr size_t kWords = sizeof (VisualizerTelemetry) / sizeof (uint32_t);
    std::array<std::atomic<uint32_t>, kWords> stored;
};
} // namespace ORLUNE::Visualization
