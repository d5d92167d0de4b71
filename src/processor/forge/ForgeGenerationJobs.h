#pragma once

#include "dsp/generators/OrluneForgePreset.h"
#include "dsp/generators/WavetableSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

namespace ORLUNE
{
// The settings of one ZOZ-flux mutation of an oscillator's table.
struct ZOZFluxSettings
{
    int32_t mode = 2;        // mutation mode 0..7, in MutatorEngine::MutatorMode order
    float amount = 1.0f;     // every request uses 1
    int64_t seed = 0;        // 0: the worker draws one when it renders
    float smfDensity = 1.0f; // raw SMF controls, 0.5..2.0
    float smfDecay = 1.0f;
    float smfGain = 1.0f;
    bool sourceForge = false; // mutate the oscillator's Dedav table
};

// One Dedav render for oscillator 1, 2 or both. Moved between the worker's queues, never
// copied: it carries the 2 MB output.
struct ForgeGenerationJob
{
    static constexpr int32_t kTargetOsc1 = 1;
    static constexpr int32_t kTargetOsc2 = 2;
    static constexpr int32_t kTargetBoth = 3;

    OrluneForgePreset preset;
    int32_t target = 0;
    int32_t requestId = 0;
    uint32_t generation = 0; // the Dedav generation current when it was queued
    juce::AudioBuffer<float> output;
    std::shared_ptr<WavetableSet> result;

    ForgeGenerationJob() = default;
    ForgeGenerationJob (ForgeGenerationJob&&) = default;
    ForgeGenerationJob& operator= (ForgeGenerationJob&&) = default;
    ForgeGenerationJob (const ForgeGenerationJob&) = delete;
    ForgeGenerationJob& operator= (const ForgeGenerationJob&) = delete;

    // True when this job's target shares an oscillator with `otherTarget` (1, 2 or 3).
    bool overlaps (int32_t otherTarget) const noexcept
    {
        const auto oscillators = [] (int32_t t) { return t == kTargetBoth ? 3 : (t == 1 || t == 2 ? t : 0); };
        return (oscillators (target) & oscillators (otherTarget)) != 0;
    }
};

// One ZOZ-flux mutation of the table captured when it was queued.
struct ZOZFluxJob
{
    int32_t osc = 0;
    ZOZFluxSettings settings;
    std::shared_ptr<const WavetableSet> source;
    std::shared_ptr<WavetableSet> result; // null until rendered, or when nothing came of it
};
} // namespace ORLUNE
