#include "ui/forge/ForgePanel.h"

void ForgePanel::buildRecipeBook()
{
    // Display order; the names are also the recipe names of stored designs.
    static const char* const names[] = {"Classic Saw",
                                        "Digital Aggression",
                                        "Gritty PWM",
                                        "Vowel Morph",
                                        "Metallic Bell",
                                        "FM Growl",
                                        "Harmonic Manifold Engine",
                                        "Harmonic Drone",
                                        "Pulse Width Detune",
                                        "Glassy Pad",
                                        "Dirty Sub",
                                        "Buzzy Reed",
                                        "Aetheric Glass",
                                        "Crystalline Formant",
                                        "Fractal FM",
                                        "Phase Scatter",
                                        "Granular Hybrid",
                                        "Spectral Modal",
                                        "Chaos Core",
                                        "Spectral Lattice Resonator",
                                        "Velmira Engine",
                                        "AION Morphogenetic Field",
                                        "Bioformant Tensor Organism"};
    recipeBook.clear();
    for (const auto* name : names)
        recipeBook.push_back ({name, {}});
}

bool ForgePanel::isHeavyRecipe (const juce::String& recipeName)
{
    return recipeName == "Spectral Lattice Resonator" || recipeName == "Harmonic Manifold Engine"
           || recipeName == "Velmira Engine" || recipeName == "AION Morphogenetic Field"
           || recipeName == "Bioformant Tensor Organism";
}
