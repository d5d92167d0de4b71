/*
 * Checks the recombinator both as a recipe with its own cached set and through its static
 * functions. processMutationSet renders a whole set from a source and serves as the reference for
 * the rest. An instance must match it for the virtual genome and the instance seed, and the
 * preview call processMutation must match it for the same source and values. A per-thread count of
 * rendered sets shows when a cache was used. Frames are compared exactly, so equal input and seed
 * must give identical samples.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <algorithm>
#include <cmath>

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
constexpr int N = 2048;
// The seed with which processMutationSet reproduces the frames of an instance.
constexpr uint32_t kInstanceSeed = 305441741u;

// The count keeps running across tests on the same thread, so callers compare it with a value
// taken beforehand.
int64_t rendered()
{
    return VelmiraSpectralRecombinator::getSetsRenderedOnThisThread();
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float v : samples)
        peak = std::max (peak, std::abs (v));
    return peak;
}

// Copies frame index out of a set stored end to end; the set must hold at least index + 1 frames.
std::vector<float> frameOf (const std::vector<float>& set, int index)
{
    return {set.begin() + index * N, set.begin() + (index + 1) * N};
}

// One ramp per 2048 samples, from -1 to just under 1. Longer sources repeat it.
juce::AudioBuffer<float> sawSource (int samples)
{
    juce::AudioBuffer<float> source (1, samples);
    for (int t = 0; t < samples; ++t)
        source.setSample (0, t, 2.0f * (float)(t % N) / N - 1.0f);
    return source;
}
} // namespace

TEST (VelmiraSpectralRecombinator, TheSetIsRenderedOnceAndServedUntilAWrite)
{
    auto recipe = createGeneratorByName_ThreadSafe ("Velmira Engine");
    EXPECT_EQ (recipe->getRecipeName(), "Velmira Engine");

    const auto start = rendered();
    const auto first = renderFrame (*recipe, 0.0f);
    EXPECT_EQ (rendered(), start + 1);
    const auto middle = renderFrame (*recipe, 0.5f);
    renderFrame (*recipe, 1.0f);
    EXPECT_EQ (rendered(), start + 1) << "later frames are copies";

    // The write drops the cached set even though it changes no value, hence the same frame but one
    // more render.
    recipe->setParameter (7, 0.25f); // no such id, but the set is rendered anew
    EXPECT_EQ (renderFrame (*recipe, 0.5f), middle);
    EXPECT_EQ (rendered(), start + 2);

    // Morph 0.5 reads frame 32 (31.5 rounds up); the ends clamp.
    VelmiraSpectralRecombinator reference;
    // Rebuilds the recipe's set by hand: the virtual genome is the source, and the values passed
    // below are the defaults.
    juce::AudioBuffer<float> genome (1, N);
    VelmiraSpectralRecombinator::generateVirtualGenome (genome, 0.0f);
    std::vector<float> set;
    VelmiraSpectralRecombinator::processMutationSet (genome, set, 64, 0.5f, 0.3f, 0.5f, 0.0f, 0.0f, kInstanceSeed);
    // Exact equality also shows that the nearest frame is copied, not blended with its neighbour.
    EXPECT_EQ (middle, frameOf (set, 32));
    EXPECT_EQ (first, frameOf (set, 0));
    EXPECT_EQ (renderFrame (reference, -1.0f), frameOf (set, 0));
    EXPECT_EQ (renderFrame (reference, 3.0f), frameOf (set, 63));
}

TEST (VelmiraSpectralRecombinator, ABufferOfAnotherSizeBecomesOneChannelOf2048)
{
    VelmiraSpectralRecombinator recipe;
    for (const auto& [channels, samples] : {std::pair{1, 1024}, std::pair{2, 1024}, std::pair{1, 0}})
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        recipe.generateFrame (0.5f, buffer);
        EXPECT_EQ (buffer.getNumChannels(), 1) << channels << " x " << samples;
        EXPECT_EQ (buffer.getNumSamples(), N) << channels << " x " << samples;
    }

    // The length decides: 2 x 1024 above became mono, while 2 x 2048 is used as it is.
    juce::AudioBuffer<float> stereo (2, N);
    stereo.clear();
    recipe.generateFrame (0.5f, stereo);
    EXPECT_EQ (stereo.getNumChannels(), 2) << "a buffer of 2048 samples keeps its channels";
}

TEST (VelmiraSpectralRecombinator, EverySetPeaksAt0988)
{
    // A silent source must still give a sounding set, even with a blend of 0.
    juce::AudioBuffer<float> silence (1, N);
    silence.clear();
    const auto saw = sawSource (N);
    struct Case
    {
        const juce::AudioBuffer<float>* source;
        float hybridBlend, bodyStiffness, instability;
    };
    for (const auto& c : {Case{&saw, 0.3f, 0.5f, 0.0f}, Case{&saw, 0.0f, 0.1f, 1.0f}, Case{&saw, 1.0f, 0.95f, 0.4f},
                          Case{&silence, 0.0f, 0.5f, 0.0f}, Case{&silence, 0.6f, 0.3f, 0.7f}})
    {
        std::vector<float> set;
        VelmiraSpectralRecombinator::processMutationSet (*c.source, set, 8, 0.5f, c.hybridBlend, c.bodyStiffness, 0.0f,
                                                         c.instability, 99u);
        ASSERT_EQ (set.size(), (size_t)8 * N);
        EXPECT_NEAR (peakOf (set), 0.988f, 1e-6f) << c.hybridBlend << " " << c.bodyStiffness;
    }

    // Instability jitters every frame differently; without it frames differ only by the decay.
    std::vector<float> steady, jittered;
    VelmiraSpectralRecombinator::processMutationSet (saw, steady, 4, 0.5f, 0.3f, 0.5f, 0.0f, 0.0f, 7u);
    VelmiraSpectralRecombinator::processMutationSet (saw, jittered, 4, 0.5f, 0.3f, 0.5f, 0.0f, 0.8f, 7u);
    EXPECT_NE (steady, jittered);

    std::vector<float> single;
    // A frame count of 0 is raised to 1.
    VelmiraSpectralRecombinator::processMutationSet (saw, single, 0, 0.5f, 0.3f, 0.5f, 0.0f, 0.0f, 7u);
    EXPECT_EQ (single.size(), (size_t)N) << "at least one frame";
}

// The frames of a set decay one after the other; each is still levelled, so the default set
// sounds to its last frame. (Levelling only frames above a fixed RMS of 1e-7 left the default
// set silent from frame 23, its frames there being near 1e-8.)
TEST (VelmiraSpectralRecombinator, EveryFrameOfTheDefaultSetSounds)
{
    VelmiraSpectralRecombinator recipe;
    std::vector<float> peaks;
    // frame / 63 lands on each of the 64 frames in turn.
    for (int frame = 0; frame < 64; ++frame)
        peaks.push_back (peakOf (renderFrame (recipe, (float)frame / 63.0f)));

    // The peak of 0.988 holds for the set as a whole, so single frames may lie lower. The bound of
    // a tenth only rules out frames that have faded away.
    const float loudest = *std::max_element (peaks.begin(), peaks.end());
    EXPECT_NEAR (loudest, 0.988f, 1e-6f);
    for (int frame = 0; frame < 64; ++frame)
        EXPECT_GE (peaks[(size_t)frame], 0.1f * loudest) << "frame " << frame;
}

TEST (VelmiraSpectralRecombinator, ThePreviewRendersOnlyForANewSourceValueOrSeed)
{
    // Longer than one frame, so the preview has to cut the source to its first 2048 samples.
    const auto saw = sawSource (3000);
    juce::AudioBuffer<float> destination (1, 512);

    const auto start = rendered();
    VelmiraSpectralRecombinator::processMutation (saw, destination, 0.4f, 0.3f, 0.5f, 0.0f, 0.2f, 0.5f, 1234u);
    EXPECT_EQ (rendered(), start + 1);
    EXPECT_EQ (destination.getNumSamples(), N);
    const std::vector<float> frame32 (destination.getReadPointer (0), destination.getReadPointer (0) + N);

    // Moves the morph away and back, so the last call must fetch frame 32 again from the kept set.
    VelmiraSpectralRecombinator::processMutation (saw, destination, 0.4f, 0.3f, 0.5f, 0.0f, 0.2f, 0.9f, 1234u);
    VelmiraSpectralRecombinator::processMutation (saw, destination, 0.4f, 0.3f, 0.5f, 0.0f, 0.2f, 0.5f, 1234u);
    EXPECT_EQ (rendered(), start + 1) << "only the morph changed";
    EXPECT_EQ (std::vector<float> (destination.getReadPointer (0), destination.getReadPointer (0) + N), frame32);

    // The same set as processMutationSet makes from the first 2048 samples.
    std::vector<float> set;
    VelmiraSpectralRecombinator::processMutationSet (saw, set, 64, 0.4f, 0.3f, 0.5f, 0.0f, 0.2f, 1234u);
    EXPECT_EQ (frame32, frameOf (set, 32));

    // A new starting point, because processMutationSet may have raised the count itself.
    const auto afterSet = rendered();
    // The stiffness goes from 0.5 to 0.6 and then the seed from 1234 to 99, so each call needs a
    // set of its own.
    VelmiraSpectralRecombinator::processMutation (saw, destination, 0.4f, 0.3f, 0.6f, 0.0f, 0.2f, 0.5f, 1234u);
    VelmiraSpectralRecombinator::processMutation (saw, destination, 0.4f, 0.3f, 0.6f, 0.0f, 0.2f, 0.5f, 99u);
    EXPECT_EQ (rendered(), afterSet + 2);
}

TEST (VelmiraSpectralRecombinator, SourcesWithoutSamplesOrChannelsReadAsSilence)
{
    juce::AudioBuffer<float> silence (1, N);
    silence.clear();
    std::vector<float> expected;
    VelmiraSpectralRecombinator::processMutationSet (silence, expected, 64, 0.5f, 0.2f, 0.5f, 0.0f, 0.0f, 5u);

    // Covers a channel without samples, nothing at all, and a length without channels, where there
    // is no pointer to read from.
    for (const auto& [channels, samples] : {std::pair{1, 0}, std::pair{0, 0}, std::pair{0, 16}})
    {
        juce::AudioBuffer<float> empty (channels, samples);
        std::vector<float> set;
        VelmiraSpectralRecombinator::processMutationSet (empty, set, 64, 0.5f, 0.2f, 0.5f, 0.0f, 0.0f, 5u);
        EXPECT_EQ (set, expected) << channels << " x " << samples;

        // Has neither channels nor samples, so processMutation must size it before writing.
        juce::AudioBuffer<float> destination;
        VelmiraSpectralRecombinator::processMutation (empty, destination, 0.5f, 0.2f, 0.5f, 0.0f, 0.0f, 1.0f, 5u);
        ASSERT_EQ (destination.getNumSamples(), N);
        EXPECT_EQ (std::vector<float> (destination.getReadPointer (0), destination.getReadPointer (0) + N),
                   frameOf (expected, 63));
    }
}

TEST (VelmiraSpectralRecombinator, ValuesAreStoredAsGivenAndRestoredById)
{
    VelmiraSpectralRecombinator recipe;
    // The value is stored unclamped. Clamping happens on a copy while rendering, so 3.5 reads back
    // as 3.5 but sounds like 1.
    recipe.setParameter (2, 3.5f);
    EXPECT_EQ (recipe.getParameterValue (2), 3.5f);
    recipe.setParameter (2, std::nanf (""));
    EXPECT_EQ (recipe.getParameterValue (2), 3.5f);

    // Out-of-range values render as their clamped copies.
    VelmiraSpectralRecombinator clamped;
    clamped.setParameter (2, 1.0f);
    EXPECT_EQ (renderFrame (recipe, 0.3f), renderFrame (clamped, 0.3f));

    VelmiraSpectralRecombinator restored;
    // Snapshots carry the raw 3.5, so the restored recipe matches in value as well as in sound.
    restored.setParametersFromSnapshots (recipe.getParameterSnapshots());
    EXPECT_EQ (restored.getParameterValue (2), 3.5f);
    EXPECT_EQ (renderFrame (restored, 0.3f), renderFrame (recipe, 0.3f));

    // Even at strength 0 mutate writes back clamped values, which turns the stored 3.5 into 1.
    recipe.mutate (0.0f);
    EXPECT_EQ (recipe.getParameterValue (2), 1.0f) << "mutate keeps the values in 0 .. 1";
}
