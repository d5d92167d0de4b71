/*
 * Checks what createGeneratorByName_ThreadSafe builds for a requested name: the name the recipe
 * reports, its parameters and the frames it renders. One table of classic recipes drives both the
 * composition check and a snapshot check; the other tests bring their own name lists. The snapshot
 * tests edit one instance, pass its getParameterSnapshots to setParametersFromSnapshots of another
 * and render both. Frames are compared for exact equality, so rendering has to be deterministic
 * across instances.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/RecipeNameTable.h"

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
// "key=default" of every listed parameter, in order.
std::string describeParameters (const IGenerator& recipe)
{
    juce::StringArray entries;
    // The listing order becomes part of the text, so a reordered parameter list fails the
    // comparison just as a changed default does.
    for (const auto& info : recipe.getParameterInfo())
        entries.add (info.key + "=" + juce::String (info.defaultValue));
    return entries.joinIntoString (" ").toStdString();
}

// The requested name and the reported one differ for the classics: "Vowel Morph" is built as a sum
// of two saws and reports "Saw + Saw". The parameters field holds the text describeParameters must
// produce.
struct ClassicRecipe
{
    const char* request;
    const char* recipeName;
    const char* parameters;
};

// Keys follow the nesting of the recipe. A sum prefixes its sides with "a." and "b.", frequency
// modulation uses "carrier." and "modulator.". In "Harmonic Drone" the first side of the sum is
// itself modulated, which gives "a.carrier.ratio". Only squares list a pulse width.
const ClassicRecipe kClassics[] = {
    {"Classic Saw", "Saw", "ratio=1"},
    {"Digital Aggression", "Sine (FM)", "carrier.ratio=1 modulator.ratio=3.5 fm.index=0"},
    {"Gritty PWM", "Saw + Square", "a.ratio=1 b.ratio=1 b.pulsewidth=0.5"},
    {"Vowel Morph", "Saw + Saw", "a.ratio=1 b.ratio=1.005"},
    {"Metallic Bell", "Sine + Sine + Sine + Sine", "a.a.ratio=1 a.b.ratio=2.71 b.a.ratio=5.4 b.b.ratio=8.9"},
    {"FM Growl", "Saw (FM)", "carrier.ratio=1 modulator.ratio=0.5 fm.index=1"},
    {"Harmonic Drone", "Sine (FM) + Sine", "a.carrier.ratio=1 a.modulator.ratio=1.5 a.fm.index=2 b.ratio=0.5"},
    {"Pulse Width Detune", "Square + Square", "a.ratio=1 a.pulsewidth=0.25 b.ratio=1.005 b.pulsewidth=0.75"},
    {"Glassy Pad", "Sine (FM)", "carrier.ratio=1 modulator.ratio=4.71 fm.index=3"},
    {"Dirty Sub", "Square + Sine", "a.ratio=1 a.pulsewidth=0.5 b.ratio=0.5"},
    {"Buzzy Reed", "Saw (FM)", "carrier.ratio=1 modulator.ratio=2 fm.index=0.5"},
};
} // namespace

TEST (RecipeNameTable, ClassicNamesBuildTheirCompositions)
{
    for (const auto& classic : kClassics)
    {
        auto recipe = createGeneratorByName_ThreadSafe (classic.request);
        // An ASSERT, because the pointer is dereferenced right below.
        ASSERT_NE (recipe, nullptr);
        EXPECT_EQ (recipe->getRecipeName(), classic.recipeName) << classic.request;
        EXPECT_EQ (describeParameters (*recipe), classic.parameters) << classic.request;
    }

    // What the parameter list cannot show: index sweeps, mix weights and pulse-width ends.
    auto drone = createGeneratorByName_ThreadSafe ("Harmonic Drone");
    EXPECT_EQ (drone->resolveParameterIdForKey ("a.fm.index"), 200);
    auto pwm = createGeneratorByName_ThreadSafe ("Gritty PWM");
    const auto pwmEnd = renderFrame (*pwm, 1.0f);
    // With pulse width 0.05 the square is high up to 0.05 * 2048 = 102.4 samples, so sample 50 is
    // 1 and sample 1024 is -1. A saw of ratio 1 is 0 at sample 1024, so any share of it in the mix
    // would pull the value away from -1.
    EXPECT_NEAR (pwmEnd[1024], -1.0f, 1.0e-6f); // the square alone with pulse width 0.05
    EXPECT_NEAR (pwmEnd[50], 1.0f, 1.0e-6f);
}

TEST (RecipeNameTable, AnyOtherNameFallsBackToClassicSaw)
{
    auto reference = createGeneratorByName_ThreadSafe ("Classic Saw");
    const auto saw = renderFrame (*reference, 0.0f);
    // Lookup is exact: other letter case, a trailing space or a shortened name count as unknown.
    // An unknown or empty name still yields a working recipe, never null.
    for (const char* name : {"", "classic saw", "Classic Saw ", "chaos core", "Velmira",
                             "aion morphogenetic field", "No Such Recipe"})
    {
        auto recipe = createGeneratorByName_ThreadSafe (name);
        ASSERT_NE (recipe, nullptr) << name;
        EXPECT_EQ (recipe->getRecipeName(), "Saw") << name;
        EXPECT_EQ (describeParameters (*recipe), "ratio=1") << name;
        // Comparing the frame as well shows that the fallback sounds like the classic saw and does
        // not merely share its name.
        EXPECT_EQ (renderFrame (*recipe, 0.0f), saw) << name;
    }
}

TEST (RecipeNameTable, EqualParametersRenderBitIdenticalFrames)
{
    for (const auto& classic : kClassics)
    {
        auto first = createGeneratorByName_ThreadSafe (classic.request);
        auto second = createGeneratorByName_ThreadSafe (classic.request);

        // Edit the first, carry its state over as snapshots, then render both.
        const auto info = first->getParameterInfo();
        // The index term moves parameters whose default is 0 too: "fm.index" of "Digital
        // Aggression" at index 2 becomes 0 * 0.75 + 0.1 = 0.1. The pulse width of "Gritty PWM",
        // also at index 2, becomes 0.475.
        for (size_t i = 0; i < info.size(); ++i)
            first->setParameter (info[i].key, info[i].defaultValue * 0.75f + 0.05f * (float)i);
        // The second instance receives the edit through snapshots alone, so audible state that a
        // snapshot omits would show up as different frames.
        second->setParametersFromSnapshots (first->getParameterSnapshots());

        for (const float morph : {0.0f, 0.31f, 1.0f})
            EXPECT_EQ (renderFrame (*first, morph), renderFrame (*second, morph)) << classic.request << " at " << morph;
    }
}

TEST (RecipeNameTable, GeneratedRecipesRoundTripThroughSnapshotsBitForBit)
{
    // Each pair holds the requested name and the reported one, which differ for "Chaos Core".
    const std::pair<const char*, const char*> recipes[] = {
        {"Chaos Core", "Chaos Core: Thomas"},
        {"Harmonic Manifold Engine", "Harmonic Manifold Engine"},
        {"Spectral Lattice Resonator", "Spectral Lattice Resonator"},
        {"Velmira Engine", "Velmira Engine"},
        {"Aetheric Glass", "Aetheric Glass"},
        {"Crystalline Formant", "Crystalline Formant"},
        {"Fractal FM", "Fractal FM"},
        {"Phase Scatter", "Phase Scatter"},
        {"Spectral Modal", "Spectral Modal"},
    };
    for (const auto& [request, name] : recipes)
    {
        // The twin gets the same setter calls as the edited instance, the restored one only the
        // snapshots. If the twin differs, rendering is not repeatable; if only the restored one
        // differs, the snapshots lost something.
        auto edited = createGeneratorByName_ThreadSafe (request);
        auto twin = createGeneratorByName_ThreadSafe (request);
        auto restored = createGeneratorByName_ThreadSafe (request);
        for (const auto& info : edited->getParameterInfo())
        {
            // These recipes list their parameters without keys, so the numeric id is the way to
            // address them.
            EXPECT_TRUE (info.key.isEmpty()) << request;
            // The value lies 37 % into the range, away from both ends and the middle; a range of 0
            // to 1 gives 0.37.
            const float value = info.minValue + 0.37f * (info.maxValue - info.minValue);
            edited->setParameter (info.id, value);
            twin->setParameter (info.id, value);
        }
        // The name is read after the edits, so it has to hold at these settings too.
        EXPECT_EQ (edited->getRecipeName(), name);
        restored->setParametersFromSnapshots (edited->getParameterSnapshots());

        for (const float morph : {0.0f, 0.31f, 1.0f})
        {
            const auto frame = renderFrame (*edited, morph);
            EXPECT_EQ (renderFrame (*twin, morph), frame) << request << " at " << morph;
            EXPECT_EQ (renderFrame (*restored, morph), frame) << request << " at " << morph;
        }
    }
}

TEST (RecipeNameTable, CornerRecipesAnswerToTheirOwnNames)
{
    for (const char* request : {"Aetheric Glass", "Crystalline Formant", "Fractal FM", "Phase Scatter",
                                "Granular Hybrid", "Spectral Modal", "Bioformant Tensor Organism",
                                "AION Morphogenetic Field"})
    {
        auto recipe = createGeneratorByName_ThreadSafe (request);
        ASSERT_NE (recipe, nullptr);
        // Unlike the classics, these recipes report exactly the name they were requested by.
        EXPECT_EQ (recipe->getRecipeName(), request);
        for (const auto& snapshot : recipe->getParameterSnapshots())
            EXPECT_EQ (snapshot.schemaVersion, 2) << request;
    }
}

TEST (RecipeNameTable, BioformantRoundTripsThroughKeyedSnapshotsBitForBit)
{
    auto edited = createGeneratorByName_ThreadSafe ("Bioformant Tensor Organism");
    auto twin = createGeneratorByName_ThreadSafe ("Bioformant Tensor Organism");
    auto restored = createGeneratorByName_ThreadSafe ("Bioformant Tensor Organism");
    for (const auto& info : edited->getParameterInfo())
    {
        // This recipe is addressed by key, in contrast to the id-only recipes above, so setting
        // and restoring are checked along the keyed path.
        EXPECT_FALSE (info.key.isEmpty());
        const float value = info.minValue + 0.37f * (info.maxValue - info.minValue);
        edited->setParameter (info.key, value);
        twin->setParameter (info.key, value);
    }
    restored->setParametersFromSnapshots (edited->getParameterSnapshots());
    for (const float morph : {0.0f, 0.31f, 1.0f})
    {
        const auto frame = renderFrame (*edited, morph);
        EXPECT_EQ (renderFrame (*twin, morph), frame) << morph;
        EXPECT_EQ (renderFrame (*restored, morph), frame) << morph;
    }
}
