/*
 * Tests a combinator that crossfades two child generators, alone and nested in recipes built by
 * name. The child frames are rendered separately and mixed by hand for comparison. Each nesting
 * level adds one scope to a key, so a full key leads to a single leaf while an id reaches them
 * all. The last test renders repeatedly to show that the scratch buffers of a nested recipe are
 * kept between frames.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/Combiner_Mixer.h"
#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/Source_Oscillator.h"
#include "support/AllocationCounter.h"

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;
using Waveform = Source_Oscillator::Waveform;

TEST (Combiner_Mixer, CrossfadesFromTheGivenMixToB)
{
    Source_Oscillator square (Waveform::Square, 1.0f);
    Source_Oscillator sine (Waveform::Sine, 0.5f);
    const auto a = renderFrame (square, 0.0f);
    const auto b = renderFrame (sine, 0.0f);

    // The third argument is the share of b at morph 0: 0.4 gives 0.6 a + 0.4 b. At morph 1 the
    // result must equal b exactly, with no trace of a.
    Combiner_Mixer mixer (std::make_unique<Source_Oscillator> (Waveform::Square, 1.0f),
                          std::make_unique<Source_Oscillator> (Waveform::Sine, 0.5f), 0.4f);
    const auto atStart = renderFrame (mixer, 0.0f);
    const auto atEnd = renderFrame (mixer, 1.0f);
    for (size_t i = 0; i < a.size(); i += 37)
    {
        EXPECT_NEAR (atStart[i], 0.6f * a[i] + 0.4f * b[i], 1.0e-6f);
        EXPECT_EQ (atEnd[i], b[i]);
    }

    // Without a given mix the share of b starts at 0, so morph 0 returns a unchanged.
    Combiner_Mixer plain (std::make_unique<Source_Oscillator> (Waveform::Square, 1.0f),
                          std::make_unique<Source_Oscillator> (Waveform::Sine, 0.5f));
    EXPECT_EQ (renderFrame (plain, 0.0f), a);
}

TEST (Combiner_Mixer, NestedScopesAddressEveryLeaf)
{
    auto bell = createGeneratorByName_ThreadSafe ("Metallic Bell");
    EXPECT_EQ (bell->getRecipeName(), "Sine + Sine + Sine + Sine");

    const auto info = bell->getParameterInfo();
    ASSERT_EQ (info.size(), 4u);
    const char* keys[] = {"a.a.ratio", "a.b.ratio", "b.a.ratio", "b.b.ratio"};
    const char* names[] = {"A A Ratio", "A B Ratio", "B A Ratio", "B B Ratio"};
    const float defaults[] = {1.0f, 2.71f, 5.4f, 8.9f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (info[i].id, 100);
        EXPECT_EQ (info[i].key, keys[i]);
        EXPECT_EQ (info[i].name, names[i]);
        EXPECT_EQ (info[i].defaultValue, defaults[i]);
        EXPECT_EQ (bell->resolveParameterIdForKey (keys[i]), 100);
    }

    // The outer mixer strips "a." and passes "b.ratio" to its first child, which strips "b." in
    // turn. The other three leaves share id 100 and must keep their defaults.
    bell->setParameter ("a.b.ratio", 5.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (bell->getParameterValue (keys[i]), i == 1 ? 5.0f : defaults[i]) << keys[i];

    const auto snapshots = bell->getParameterSnapshots();
    // Each of the four leaves adds a ratio and a pulse width, depth first, so the second leaf
    // starts at index 2.
    ASSERT_EQ (snapshots.size(), 8u);
    EXPECT_EQ (snapshots[2].key, "a.b.ratio");
    EXPECT_EQ (snapshots[2].value, 5.0f);
    EXPECT_EQ (snapshots[7].key, "b.b.pulsewidth");

    bell->setParameter (100, 3.0f); // by id: every leaf
    for (const auto* key : keys)
        EXPECT_EQ (bell->getParameterValue (key), 3.0f);
    EXPECT_EQ (bell->getParameterValue (100), 3.0f);
}

TEST (Combiner_Mixer, ScratchBuffersAreReusedWhileTheFrameSizeStays)
{
    auto drone = createGeneratorByName_ThreadSafe ("Harmonic Drone"); // a mixer holding an FM pair
    juce::AudioBuffer<float> frame (1, 2048);
    // This first frame sizes the scratch buffers at every level, so it must stay outside the
    // counted block below.
    drone->generateFrame (0.0f, frame);
    {
        orlune::test::ScopedAllocationCount allocations;
        for (int i = 1; i < 16; ++i)
            drone->generateFrame ((float)i / 15.0f, frame);
        EXPECT_EQ (allocations.count(), 0u);
    }

    // These calls have no expectation beyond returning: the scratch must follow a change to 300
    // samples, and a frame of 0 samples has no last sample to stretch the read to.
    juce::AudioBuffer<float> preview (1, 300);
    drone->generateFrame (0.5f, preview);
    juce::AudioBuffer<float> empty (1, 0);
    drone->generateFrame (0.5f, empty);
}
