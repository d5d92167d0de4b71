#pragma once

#include "dsp/generators/IdParameterRecipe.h"

#include <array>
#include <memory>

namespace ORLUNE::Generators
{
// "Crystalline Formant": a normalised harmonic source, an air texture of sines and hashed noise
// and sparse crackle grains, saturated together and sent through seven band-pass sections (four
// vowel formants from an A-E-I-O-U table and three bridge resonances between them) whose
// outputs are mixed. A set of internal controls, the latent state, is derived from the six
// parameters and the morph for every frame; a frame depends only on them.
//
// Parameters by id only (empty keys), 1 .. 6: Vowel (AEIOU), Bandwidth (Q), Noise Color,
// Crackliness, Formant Spread, Gain. Finite values are stored as given; writes that are not
// finite are ignored.
class CrystallineFormant : public IdParameterRecipe<6>
{
public:
    enum ParameterId : int
    {
        kVowel = 1,
        kBandwidth,
        kNoiseColor,
        kCrackliness,
        kFormantSpread,
        kGain,
    };
    static constexpr int kParameterCount = 6;
    static constexpr int kSections = 7;

    // Per-frame controls derived from the parameters and the morph.
    struct CrystalLatentState
    {
        float lateWindow, earlyWindow, midWindow;
        float tone, air, crack, vowelLift, shimmer, grit, stretch, narrowness, focus;
        float spreadDepth, density, bridgeLevel, lateAir, lateCrack, vowelPosition;
    };

    // Centre frequencies (Hz) and Qs of the seven sections: formants 1 .. 4, then the bridges.
    struct SectionPlan
    {
        std::array<float, kSections> frequency;
        std::array<float, kSections> q;
    };

    CrystallineFormant();

    // Writes channel 0 (other channels are left alone), with its mean removed and its peak
    // brought down to 0.92 when it is louder.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of Vowel, Bandwidth (kept in 1 .. 10), Noise Color, Crackliness and Formant
    // Spread; Gain stays.
    void mutate (float amount) override;

    CrystalLatentState computeLatentState (float morph) const noexcept;
    // The four formants (Hz) at a vowel position in [0, 1): five vowels, the last fifth
    // interpolating from U back to A.
    static std::array<float, 4> computeVowelState (float vowelPosition) noexcept;
    SectionPlan planSections (const CrystalLatentState& latent) const noexcept;

};

// A Crystalline Formant with its construction values.
std::unique_ptr<IGenerator> createCrystallineFormant();
} // namespace ORLUNE::Generators
