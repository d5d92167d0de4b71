#include "ui/forge/ForgePanel.h"

#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/RecipeSubPresets.h"

namespace
{
using SubPresetList = decltype (ForgePanel::Recipe::subPresets);
using PresetTable = const std::vector<ORLUNE::Generators::NamedRecipePreset>& (*)();

struct BookRow
{
    const char* name;
    PresetTable subPresets; // null for a recipe without named sub-presets
};

namespace aesir = ORLUNE::Generators::AesirPresets;
namespace stier = ORLUNE::Generators::STierPresets;

// Display order; the names are also the recipe names of stored designs.
constexpr BookRow bookRows[] = {{"Classic Saw", nullptr},
                                {"Digital Aggression", nullptr},
                                {"Gritty PWM", nullptr},
                                {"Vowel Morph", nullptr},
                                {"Metallic Bell", nullptr},
                                {"FM Growl", nullptr},
                                {"Harmonic Manifold Engine", nullptr},
                                {"Harmonic Drone", nullptr},
                                {"Pulse Width Detune", nullptr},
                                {"Glassy Pad", nullptr},
                                {"Dirty Sub", nullptr},
                                {"Buzzy Reed", nullptr},
                                {"Aetheric Glass", aesir::getAethericGlassPresets},
                                {"Crystalline Formant", aesir::getCrystallineFormantPresets},
                                {"Fractal FM", aesir::getFractalFMPresets},
                                {"Phase Scatter", aesir::getPhaseScatterPresets},
                                {"Granular Hybrid", aesir::getGranularHybridPresets},
                                {"Spectral Modal", nullptr},
                                {"Chaos Core", stier::getChaosPresets},
                                {"Spectral Lattice Resonator", stier::getSLRPresets},
                                {"Velmira Engine", stier::getVelmiraPresets},
                                {"AION Morphogenetic Field", stier::getAionPresets},
                                {"Bioformant Tensor Organism", stier::getBioformantPresets}};
constexpr auto bookSize = sizeof (bookRows) / sizeof (bookRows[0]);

// Every row's sub-presets in the book's form, converted once per process.
const std::array<SubPresetList, bookSize>& convertedSubPresets()
{
    static const auto lists = []
    {
        std::array<SubPresetList, bookSize> converted;
        for (std::size_t row = 0; row < bookSize; ++row)
            if (bookRows[row].subPresets != nullptr)
                for (const auto& preset : bookRows[row].subPresets())
                    converted[row].emplace_back (preset.name, preset.params);
        return converted;
    }();
    return lists;
}
} // namespace

void ForgePanel::buildRecipeBook()
{
    recipeBook.clear();
    const auto& subPresets = convertedSubPresets();
    for (std::size_t row = 0; row < bookSize; ++row)
        recipeBook.push_back ({bookRows[row].name, ORLUNE::Generators::recipeFactoryForName (bookRows[row].name),
                               subPresets[row]});
}

bool ForgePanel::isHeavyRecipe (const juce::String& recipeName)
{
    return recipeName == "Spectral Lattice Resonator" || recipeName == "Harmonic Manifold Engine"
           || recipeName == "Velmira Engine" || recipeName == "AION Morphogenetic Field"
           || recipeName == "Bioformant Tensor Organism";
}
