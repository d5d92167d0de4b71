#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ORLUNE::Generators
{
// A named set of values for one recipe: (parameter index, value) pairs, applied in this order
// with the recipe's setParameter (int, float).
struct NamedRecipePreset
{
    std::string name;
    std::vector<std::pair<int, float>> params;
};

// The named sub-presets of the five resynthesis recipes. Each table is built on its first
// call and kept for the process; any thread.
namespace AesirPresets
{
using NamedPreset = NamedRecipePreset;
const std::vector<NamedPreset>& getAethericGlassPresets();
const std::vector<NamedPreset>& getCrystallineFormantPresets();
const std::vector<NamedPreset>& getFractalFMPresets();
const std::vector<NamedPreset>& getPhaseScatterPresets();
const std::vector<NamedPreset>& getGranularHybridPresets();
} // namespace AesirPresets

// The named sub-presets of the five physical and field recipes, likewise.
namespace STierPresets
{
using NamedPreset = NamedRecipePreset;
const std::vector<NamedPreset>& getVelmiraPresets();
const std::vector<NamedPreset>& getSLRPresets();
const std::vector<NamedPreset>& getChaosPresets();
const std::vector<NamedPreset>& getAionPresets();
const std::vector<NamedPreset>& getBioformantPresets();
} // namespace STierPresets
} // namespace ORLUNE::Generators
