#include <benchmark/benchmark.h>

#include "dsp/generators/AethericGlass.h"
#include "dsp/generators/BioformantTensorOrganism.h"
#include "dsp/generators/FractalFM.h"
#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/SpectralModalGenerator.h"

// Recipes render on the Dedav worker, off the audio thread: these are the costs of a 256-frame
// table and of the cache rebuilds behind a corner's first frame.

namespace
{
using namespace ORLUNE::Generators;

// Each recipe at its slowest settings.
const char* const kRecipes[] = {"Aetheric Glass", "Crystalline Formant", "Fractal FM",     "Phase Scatter",
                                "Granular Hybrid", "Spectral Modal",     "Bioformant Tensor Organism"};

std::unique_ptr<IGenerator> slowest (int index)
{
    auto recipe = createGeneratorByName_ThreadSafe (kRecipes[index]);
    if (index == 0)
        recipe->setParameter (AethericGlass::kDensity, 1.0f);
    if (index == 1)
        recipe->setParameter (4, 1.0f); // crackliness: the grains run
    if (index == 2)
        recipe->setParameter (FractalFM::kRecursionDepth, 8.0f);
    if (index == 3)
        recipe->setParameter (2, 1.0f); // spread: 48 harmonics, 6 events
    if (index == 4)
        recipe->setParameter (3, 1.0f); // density: 128 grains
    return recipe;
}

// 256 frames of one recipe, from a fresh instance (so the cached recipes rebuild once).
void BM_RecipeTable256 (benchmark::State& state)
{
    const auto index = (int)state.range (0);
    state.SetLabel (kRecipes[index]);
    juce::AudioBuffer<float> buffer (1, 2048);
    for (auto _ : state)
    {
        auto recipe = slowest (index);
        for (int f = 0; f < 256; ++f)
            recipe->generateFrame ((float)f / 255.0f, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * 256);
}
BENCHMARK (BM_RecipeTable256)->DenseRange (0, 6)->Unit (benchmark::kMillisecond);

// One rebuild of the 64-frame Spectral Modal table at 64 modes.
void BM_SpectralModalRebuild (benchmark::State& state)
{
    SpectralModalGenerator modal;
    modal.setParameter (SpectralModalGenerator::kGeometry, 1.0f);
    for (auto _ : state)
        modal.recalculatePhysics();
    benchmark::DoNotOptimize (modal.getFrames().data());
}
BENCHMARK (BM_SpectralModalRebuild)->Unit (benchmark::kMillisecond);

// One Bioformant rebuild: a parameter change, then the first frame.
void BM_BioformantRebuild (benchmark::State& state)
{
    BioformantTensorOrganism organism;
    juce::AudioBuffer<float> buffer (1, 2048);
    float grit = 0.2f;
    for (auto _ : state)
    {
        grit = grit > 0.5f ? 0.2f : grit + 0.01f;
        organism.setParameter ("bto.grit", grit);
        organism.generateFrame (0.5f, buffer);
    }
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
}
BENCHMARK (BM_BioformantRebuild)->Unit (benchmark::kMillisecond);
} // namespace
