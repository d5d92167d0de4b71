/*
 * Maps recipe names to functions that build sound generators. Small helpers nest oscillators
 * inside FM and mixing combiners, and a constant table pairs each name with its builder. A lookup
 * walks that table in order and falls back to the plain saw, so a request always ends in a
 * callable function.
 */
#include "dsp/generators/RecipeNameTable.h"

#include "dsp/generators/AethericGlass.h"
#include "dsp/generators/AionMorphogeneticFieldEngine.h"
#include "dsp/generators/BioformantTensorOrganism.h"
#include "dsp/generators/ChaosCore.h"
#include "dsp/generators/Combiner_FM.h"
#include "dsp/generators/Combiner_Mixer.h"
#include "dsp/generators/CrystallineFormant.h"
#include "dsp/generators/FractalFM.h"
#include "dsp/generators/GranularHybrid.h"
#include "dsp/generators/HarmonicManifoldEngine.h"
#include "dsp/generators/PhaseScatter.h"
#include "dsp/generators/Source_Oscillator.h"
#include "dsp/generators/SpectralLatticeResonator.h"
#include "dsp/generators/SpectralModalGenerator.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <utility>

namespace ORLUNE::Generators
{
namespace
{
using Recipe = std::unique_ptr<IGenerator>;
using Waveform = Source_Oscillator::Waveform;

// The pulse widths matter only to the Square waveform; the equal defaults keep it at 0.5 for every
// morph value.
Recipe source (Waveform waveform, float ratio, float pulseWidthStart = 0.5f, float pulseWidthEnd = 0.5f)
{
    return std::make_unique<Source_Oscillator> (waveform, ratio, pulseWidthStart, pulseWidthEnd);
}

// Both children are moved into the combiner, so a generator can belong to one parent only.
Recipe fm (Recipe carrier, Recipe modulator, float indexStart, float indexEnd)
{
    return std::make_unique<Combiner_FM> (std::move (carrier), std::move (modulator), indexStart, indexEnd);
}

Recipe mix (Recipe a, Recipe b, float mixStart)
{
    return std::make_unique<Combiner_Mixer> (std::move (a), std::move (b), mixStart);
}

// A named function rather than a lambda, because it is both a table entry and the fallback of the
// lookup.
Recipe classicSaw()
{
    return source (Waveform::Saw, 1.0f);
}

// Entries are plain function pointers, so a lambda here can't capture anything, and one that makes
// a concrete class must state Recipe as its return type to convert. The names are lookup keys: a
// renamed entry makes requests for its old name build the saw without any error.
const std::pair<const char*, RecipeFactory> kRecipes[] = {
    {"Classic Saw", classicSaw},
    {"Digital Aggression",
     [] { return fm (source (Waveform::Sine, 1.0f), source (Waveform::Sine, 3.5f), 0.0f, 6.0f); }},
    {"Gritty PWM",
     [] { return mix (source (Waveform::Saw, 1.0f), source (Waveform::Square, 1.0f, 0.5f, 0.05f), 0.0f); }},
    {"Vowel Morph", [] { return mix (source (Waveform::Saw, 1.0f), source (Waveform::Saw, 1.005f), 0.0f); }},
    {"Metallic Bell",
     []
     {
         // Four sines at 1, 2.71, 5.4 and 8.9 cycles per frame, paired by two inner mixers and
         // joined by an outer one.
         return mix (mix (source (Waveform::Sine, 1.0f), source (Waveform::Sine, 2.71f), 0.0f),
                     mix (source (Waveform::Sine, 5.4f), source (Waveform::Sine, 8.9f), 0.0f), 0.0f);
     }},
    {"FM Growl", [] { return fm (source (Waveform::Saw, 1.0f), source (Waveform::Sine, 0.5f), 1.0f, 8.0f); }},
    {"Harmonic Drone",
     []
     {
         // The sine at ratio 0.5 covers half a cycle per frame.
         return mix (fm (source (Waveform::Sine, 1.0f), source (Waveform::Sine, 1.5f), 2.0f, 4.0f),
                     source (Waveform::Sine, 0.5f), 0.6f);
     }},
    {"Pulse Width Detune",
     [] {
         // The widths start at 0.25 and 0.75 and meet at 0.5 for morph 1, where only the ratios 1
         // and 1.005 tell the two waves apart.
         return mix (source (Waveform::Square, 1.0f, 0.25f, 0.5f), source (Waveform::Square, 1.005f, 0.75f, 0.5f),
                     0.0f);
     }},
    {"Glassy Pad", [] { return fm (source (Waveform::Sine, 1.0f), source (Waveform::Sine, 4.71f), 3.0f, 1.0f); }},
    {"Dirty Sub", [] { return mix (source (Waveform::Square, 1.0f), source (Waveform::Sine, 0.5f), 0.4f); }},
    {"Buzzy Reed", [] { return fm (source (Waveform::Saw, 1.0f), source (Waveform::Saw, 2.0f), 0.5f, 1.5f); }},
    {"Chaos Core", createChaosCore},
    {"Spectral Lattice Resonator", createSpectralLatticeResonator},
    {"Harmonic Manifold Engine", createHarmonicManifoldEngine},
    {"Velmira Engine", []() -> Recipe { return std::make_unique<VelmiraSpectralRecombinator>(); }},
    {"Aetheric Glass", createAethericGlass},
    {"Crystalline Formant", createCrystallineFormant},
    {"Fractal FM", createFractalFM},
    {"Phase Scatter", createPhaseScatter},
    {"Granular Hybrid", createGranularHybrid},
    {"Spectral Modal", createSpectralModal},
    {"Bioformant Tensor Organism", createBioformantTensorOrganism},
    {"AION Morphogenetic Field", createAionMorphogeneticFieldEngine},
};
} // namespace

RecipeFactory recipeFactoryForName (const juce::String& recipeName)
{
    // The first match wins, so a duplicate name further down would never be reached.
    for (const auto& [name, build] : kRecipes)
        if (recipeName == name)
            return build;
    return classicSaw;
}

std::unique_ptr<IGenerator> createGeneratorByName_ThreadSafe (const juce::String& recipeName)
{
    return recipeFactoryForName (recipeName)();
}
} // namespace ORLUNE::Generators
