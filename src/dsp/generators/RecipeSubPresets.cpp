/*
 * Turns rows of literal numbers into named lists of parameter settings, one table per recipe. Most
 * tables match a row's values by position to one shared list of parameter indices; two spell out
 * every index, because their presets set different parameters. Each getter fills a local static on
 * its first call and returns a reference to it, so later calls build and copy nothing.
 */
#include "dsp/generators/RecipeSubPresets.h"

#include <initializer_list>

namespace ORLUNE::Generators
{
namespace
{
// A short-lived view used to write the tables down. An initializer_list does not own its numbers,
// so a Row must not be kept beyond the call it is written in; tableOf copies the name and the
// values into the preset it returns.
struct Row
{
    const char* name;
    std::initializer_list<float> values;
};

// One preset per row, its values going to `indices` in order.
std::vector<NamedRecipePreset> tableOf (const std::vector<int>& indices, std::initializer_list<Row> rows)
{
    std::vector<NamedRecipePreset> table;
    for (const auto& row : rows)
    {
        NamedRecipePreset preset{row.name, {}};
        // Values and indices are paired by position until either list ends: indices {1, 2, 3} with
        // values {0.2, 0.4} give (1, 0.2) and (2, 0.4), and surplus values are dropped. A value
        // left out in the middle of a row raises no error but moves each later value to the index
        // before its own.
        auto value = row.values.begin();
        for (const auto index : indices)
            if (value != row.values.end())
                preset.params.emplace_back (index, *value++);
        table.push_back (std::move (preset));
    }
    return table;
}

// Indices 0 .. count - 1.
std::vector<int> firstIndices (int count)
{
    std::vector<int> indices;
    // A count of zero or less leaves the list empty, and tableOf would then make presets with a
    // name but no parameters.
    for (int i = 0; i < count; ++i)
        indices.push_back (i);
    return indices;
}
} // namespace

namespace AesirPresets
{
// The indices start at 1, so these presets carry no value for index 0. In Crystal Pad, 220 goes to
// index 1 and 0.8 to index 6.
const std::vector<NamedPreset>& getAethericGlassPresets()
{
    // Initialising a local static runs once even if several threads make the first call together;
    // the others wait until the table is complete.
    static const auto table = tableOf ({1, 2, 3, 4, 5, 6}, {{"Crystal Pad", {220.0f, 0.0f, 0.7f, 0.2f, 0.3f, 0.8f}},
                                                           {"Metallic Bells", {440.0f, 0.6f, 0.3f, -0.2f, 0.7f, 0.9f}},
                                                           {"Deep Glass Drone", {110.0f, 0.2f, 0.9f, -0.5f, 0.8f, 0.4f}}});
    return table;
}

// Uses the same six indices as the table above, but an index has a meaning only within its own
// recipe: index 1 is 0.9 in Whisper Pad and 220 in Crystal Pad. Presets can't be swapped between
// recipes.
const std::vector<NamedPreset>& getCrystallineFormantPresets()
{
    static const auto table = tableOf ({1, 2, 3, 4, 5, 6}, {{"Whisper Pad", {0.9f, 6.0f, 0.7f, 0.1f, 0.2f, 0.7f}},
                                                           {"Vowel Morph", {0.2f, 4.0f, 0.3f, 0.0f, 0.5f, 0.9f}},
                                                           {"Scraped Texture", {0.5f, 2.0f, 0.9f, 0.8f, 1.0f, 1.2f}}});
    return table;
}

// Nothing here checks or scales a value; it is stored as written. Fractal Chaos puts 6 at both
// index 2 and index 4.
const std::vector<NamedPreset>& getFractalFMPresets()
{
    static const auto table = tableOf ({1, 2, 3, 4, 5, 6}, {{"Classic FM Brass", {2.0f, 3.0f, 0.2f, 2.0f, 0.0f, 0.9f}},
                                                           {"Fractal Chaos", {1.0f, 6.0f, 0.8f, 6.0f, 0.4f, 0.8f}},
                                                           {"Evolving Drone", {0.5f, 4.0f, 0.5f, 4.0f, 0.2f, 0.7f}}});
    return table;
}

// Only three parameters: Super Wide becomes (1, 0.8), (2, 1.0), (3, 0.9).
const std::vector<NamedPreset>& getPhaseScatterPresets()
{
    static const auto table = tableOf ({1, 2, 3}, {{"Analog Warmth", {0.2f, 0.4f, 0.6f}},
                                                   {"Super Wide", {0.8f, 1.0f, 0.9f}},
                                                   {"Subtle Motion", {0.1f, 0.2f, 0.3f}}});
    return table;
}

// Index 1 takes the whole numbers 0, 1 and 2 across the presets, while index 2 takes 128, 32 and
// 256.
const std::vector<NamedPreset>& getGranularHybridPresets()
{
    static const auto table = tableOf ({1, 2, 3, 4}, {{"Cloud Pad", {0.0f, 128.0f, 0.6f, 0.3f}},
                                                      {"Shimmer", {1.0f, 32.0f, 0.9f, 0.6f}},
                                                      {"Dark Cluster", {2.0f, 256.0f, 0.4f, 0.8f}}});
    return table;
}
} // namespace AesirPresets

namespace STierPresets
{
// Counts from index 0, unlike the tables above, so the first value of Velmira Pad, 0.5, belongs to
// index 0.
const std::vector<NamedPreset>& getVelmiraPresets()
{
    static const auto table = tableOf (firstIndices (5), {{"Velmira Pad", {0.5f, 0.3f, 0.5f, 0.0f, 0.1f}},
                                                          {"Bionic Choir", {0.65f, 0.8f, 0.4f, 0.5f, 0.3f}},
                                                          {"Frozen Time", {0.2f, 0.1f, 0.9f, 0.0f, 0.0f}}});
    return table;
}

// Written as explicit pairs because each preset picks its own parameters: index 11 appears only in
// Kyber Crystal, 4 and 8 only in Wooden Structure, 5 and 9 only in Golden Ratio. A preset says
// nothing about the indices it omits, so applying one does not by itself undo what an earlier one
// set there.
const std::vector<NamedPreset>& getSLRPresets()
{
    static const std::vector<NamedPreset> table{
        {"Kyber Crystal", {{1, 2.0f}, {2, 8.0f}, {3, 2.5f}, {11, 0.8f}}},
        {"Wooden Structure", {{1, 0.0f}, {2, 12.0f}, {4, -1.5f}, {8, 0.6f}}},
        {"Golden Ratio", {{1, 1.0f}, {2, 16.0f}, {5, 0.5f}, {9, 0.0f}}},
    };
    return table;
}

// The pairs are applied as listed: index 0 first, then 4, then one that differs per preset.
// Sorting them by index would change that order for the first two presets.
const std::vector<NamedPreset>& getChaosPresets()
{
    static const std::vector<NamedPreset> table{
        {"Lorenz Attractor", {{0, 0.0f}, {4, 0.6f}, {1, 0.1f}}},
        {"Rossler Orbit", {{0, 1.0f}, {4, 0.4f}, {2, 0.8f}}},
        {"Chua Circuit", {{0, 2.0f}, {4, 0.9f}, {6, 0.5f}}},
    };
    return table;
}

// A row needs exactly 22 values for indices 0 to 21 and is laid out as two lines of eleven, so
// index 17 is the seventh value of the second line, 0.314159 in AION Plasma Crown. Indices 0, 7
// and 20 hold whole numbers in every row.
const std::vector<NamedPreset>& getAionPresets()
{
    // Index 17, the genome variant, holds a constant scaled into 0..1: pi/10, 1/sqrt 5, e/10,
    // Euler's gamma, 1/phi, 1/sqrt 2, sqrt 2/10, phi/10, sqrt 2 - 1, sqrt 3/2.
    static const auto table = tableOf (
        firstIndices (22),
        {{"AION Plasma Crown", {3.0f, 0.74f, 0.82f, 0.44f, 0.58f, 0.76f, 0.92f, 5.0f, 0.62f, 0.86f, 0.18f,
                                0.3f, 0.68f, 0.5f, 0.66f, 0.5f, 0.48f, 0.314159f, 0.54f, 0.78f, 2.0f, 0.92f}},
         {"Quasicrystal Seraph", {1.0f, 0.86f, 0.46f, 0.12f, 0.98f, 0.36f, 0.9f, 2.0f, 0.94f, 0.46f, 0.08f,
                                  0.1f, 0.74f, 0.44f, 0.56f, 0.32f, 0.4f, 0.447214f, 0.58f, 0.24f, 1.0f, 0.94f}},
         {"Phase Predator Bass", {2.0f, 0.62f, 0.36f, 0.96f, 0.5f, 0.42f, 0.6f, 3.0f, 0.98f, 0.28f, 0.05f,
                                  0.22f, 0.76f, 0.28f, 0.7f, 0.98f, 0.22f, 0.271828f, 0.36f, 0.99f, 1.0f, 0.92f}},
         {"Dark Choir Alloy", {4.0f, 0.74f, 0.68f, 0.42f, 0.74f, 0.34f, 0.72f, 5.0f, 0.82f, 1.0f, 0.12f,
                               0.18f, 0.76f, 0.24f, 0.62f, 0.38f, 0.52f, 0.577215f, 0.36f, 0.82f, 3.0f, 0.94f}},
         {"Neon Liquid Knife", {6.0f, 0.58f, 0.5f, 0.78f, 0.06f, 0.24f, 0.74f, 1.0f, 0.16f, 0.46f, 0.02f,
                                0.06f, 0.86f, 0.62f, 0.88f, 0.24f, 0.32f, 0.618034f, 0.56f, 0.76f, 1.0f, 0.96f}},
         {"Fractal Machine Lung", {5.0f, 0.88f, 0.78f, 0.2f, 0.98f, 0.64f, 1.0f, 4.0f, 0.9f, 0.34f, 0.34f,
                                   0.78f, 0.62f, 0.34f, 0.42f, 0.92f, 0.56f, 0.707107f, 0.44f, 0.34f, 2.0f, 0.9f}},
         {"Membrane Starfield", {7.0f, 0.46f, 0.32f, 0.16f, 0.82f, 0.12f, 0.38f, 2.0f, 0.42f, 1.0f, 0.34f,
                                 0.08f, 0.8f, 0.16f, 0.68f, 0.18f, 0.62f, 0.141421f, 0.28f, 0.24f, 0.0f, 0.96f}},
         {"Harmonic Lifeform Init", {0.0f, 0.5f, 0.62f, 0.98f, 0.08f, 0.24f, 0.4f, 0.0f, 0.16f, 0.48f, 0.02f,
                                     0.04f, 0.84f, 0.28f, 0.8f, 0.18f, 0.34f, 0.161803f, 0.38f, 0.96f, 1.0f, 0.97f}},
         {"Synthetic Mythos Wide", {8.0f, 0.86f, 0.9f, 0.58f, 0.72f, 0.82f, 1.0f, 5.0f, 0.84f, 0.86f, 0.14f,
                                    0.3f, 0.72f, 0.48f, 0.4f, 0.56f, 0.54f, 0.414214f, 0.54f, 0.68f, 3.0f, 0.92f}},
         {"Plasma Substructure", {3.0f, 0.48f, 0.22f, 0.96f, 0.1f, 0.12f, 0.16f, 0.0f, 0.12f, 0.44f, 0.04f,
                                  0.08f, 0.82f, 0.1f, 0.88f, 0.2f, 0.22f, 0.866025f, 0.22f, 0.99f, 0.0f, 0.97f}}});
    return table;
}

// A row holds 17 values for indices 0 to 16. Indices 0, 1, 2, 12, 15 and 16 are whole numbers,
// written as integer literals that convert exactly to float. Indices 8 and 11 go negative in some
// presets, so a range of 0 to 1 can't be assumed.
const std::vector<NamedPreset>& getBioformantPresets()
{
    static const auto table = tableOf (
        firstIndices (17),
        {{"Alien Mammal AEO", {2, 0, 9, 0.66f, 0.62f, 0.22f, 0.28f, 0.4f, 0.44f, 0.1f, 0.72f, 0.86f, 4, 0.88f, 0.38f, 0, 0}},
         {"Wet Larva Ooh", {5, 1, 8, 0.93f, 0.35f, 0.42f, 0.36f, 0.42f, -0.38f, 0.22f, 0.38f, 0.6f, 2, 0.58f, 0.9f, 1, 0}},
         {"Reed Beak Bite", {4, 8, 7, 0.46f, 0.58f, 0.54f, 0.3f, 0.44f, 0.58f, 0.05f, 0.88f, 0.82f, 1, 0.9f, 0.16f, 2, 0}},
         {"Nasal Bloom Choir", {6, 7, 11, 0.61f, 0.57f, 0.92f, 0.14f, 0.08f, 0.2f, 0.18f, 0.64f, 0.74f, 0, 0.78f, 0.32f, 0, 0}},
         {"Whisper Tube", {3, 6, 10, 0.72f, 0.42f, 0.36f, 0.82f, 0.18f, 0.25f, 0.78f, 0.7f, 0.68f, 3, 0.6f, 0.5f, 3, 1}},
         {"Biomech Vowel Core", {7, 4, 9, 0.56f, 0.5f, 0.28f, 0.38f, 0.62f, 0.35f, 0.1f, 0.78f, -0.8f, 4, 0.84f, 0.36f, 1, 0}},
         {"False Fold Growl", {2, 3, 8, 0.8f, 0.28f, 0.32f, 0.54f, 0.88f, -0.18f, 0.12f, 0.6f, 0.64f, 2, 0.76f, 0.76f, 3, 0}},
         {"Hollow Bird Organ", {4, 1, 10, 0.58f, 0.46f, 0.62f, 0.24f, 0.28f, 0.1f, 0.08f, 0.76f, -0.72f, 1, 0.82f, 0.26f, 2, 0}},
         {"Synthetic Throat Pad", {6, 5, 12, 0.64f, 0.55f, 0.38f, 0.1f, 0.12f, -0.08f, 0.16f, 0.52f, 0.18f, 0, 0.52f, 0.44f, 0, 1}},
         {"Psy Formant Sawcore", {1, 2, 7, 0.34f, 0.63f, 0.28f, 0.34f, 0.72f, 0.66f, 0.04f, 0.98f, 0.92f, 1, 0.9f, 0.12f, 2, 0}},
         {"Nasal Larva Sub", {5, 7, 6, 0.98f, 0.28f, 0.88f, 0.24f, 0.36f, -0.62f, 0.12f, 0.28f, -0.56f, 2, 0.58f, 0.86f, 1, 0}},
         {"Bio Glass Vowel", {7, 0, 10, 0.44f, 0.72f, 0.18f, 0.16f, 0.18f, 0.72f, 0.08f, 0.94f, 0.78f, 0, 0.86f, 0.1f, 1, 0}}});
    return table;
}
} // namespace STierPresets
} // namespace ORLUNE::Generators
