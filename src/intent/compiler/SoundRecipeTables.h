#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

// Ready-made recipes of named sounds: synthesizer archetypes ("reese_bass", "glass_pad") and
// acoustic or electric instruments ("marimba"). A row's id is the canonical intent the lexicon
// puts into a spec's descriptors for that sound. A negative float (kKeep) leaves the
// parameter as the state has it; so does an archetype's unisonVoices of 0 or less. Constant
// data, readable from any thread.
namespace orlune::intent
{
inline constexpr float kKeep = -1.0f;

struct ArchetypeRecipe
{
    std::string_view id;
    std::int32_t osc1Table, osc2Table;     // built-in wavetable slots 1..34
    float attack, decay, sustain, release; // seconds; sustain 0..1
    float cutoff;                          // 0..1 on the recipe cutoff scale of soundType
    float resonance, drive;                // 0..1
    float envAmount;                       // 0..1 of 6400 Hz
    float subLevel;                        // 0..1
    float glide;                           // 0..1 of 180 ms
    float fmAmount;                        // 0..1; FM depth min(2.2, 1 + 2.6 * amount)
    std::int32_t unisonVoices;             // both oscillators
    float unisonDetune, unisonSpread;      // both oscillators
    float chorusMix, delayMix, reverbMix;
    float noiseLevel;
    float warpAmount; // with warp mode 6, used when warpMode is -1
    float distMix;
    std::int32_t arpOn;    // non-zero switches the arpeggiator on
    std::int32_t warpMode; // -1, or a warp mode 0..7 for both oscillators
    float warpModeAmount;  // the amount that goes with warpMode
    SoundType soundType;
};

struct InstrumentRecipe
{
    std::string_view id;
    std::int32_t osc1Table, osc2Table;
    float attack, decay, sustain, release, cutoff, resonance, drive, envAmount;
    float chorusMix, reverbMix, delayMix, fmAmount;
    SoundType soundType;
};

extern const std::array<ArchetypeRecipe, 70> kArchetypeRecipes;
extern const std::array<InstrumentRecipe, 37> kInstrumentRecipes;

// FILTER1_CUTOFF in Hz for a recipe cutoff of 0..1: a bass scale and one for every other type.
float recipeCutoffHz (float cutoff, SoundType type) noexcept;
} // namespace orlune::intent
