#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/AethericGlass.h"
#include "support/AllocationCounter.h"

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (AethericGlass, DensitySetsThePartialCount)
{
    const std::pair<float, int> cases[] = {
        {0.01f, 4}, // 3.55 truncated is 3, raised to 4
        {0.0f, 4},  {0.5f, 128}, {0.999f, 255}, {1.0f, 256}, {7.0f, 256}, {-1.0e30f, 4}, {1.0e30f, 256},
    };
    for (const auto& [density, partials] : cases)
        EXPECT_EQ (AethericGlass::partialCount (density), partials) << density;

    // The frame follows the count: densities that truncate alike render alike.
    const auto renderAt = [] (float density)
    {
        AethericGlass glass;
        glass.setParameter (AethericGlass::kDensity, density);
        return renderFrame (glass, 0.0f);
    };
    EXPECT_EQ (renderAt (0.0f), renderAt (0.01f));
    EXPECT_NE (renderAt (0.01f), renderAt (0.02f)); // 6.1 gives 6
    EXPECT_EQ (renderAt (1.0f), renderAt (3.0f));
}

namespace
{
// The loudest bank the ranges allow (rising tilt, no damping, every partial, full brightness),
// with one value changed, from a fresh instance.
std::vector<float> renderLoudBank (int id, float value)
{
    AethericGlass glass;
    glass.setParameter (AethericGlass::kSpectralTilt, 1.0f);
    glass.setParameter (AethericGlass::kDamping, 0.0f);
    glass.setParameter (AethericGlass::kDensity, 1.0f);
    glass.setParameter (AethericGlass::kBrightness, 1.0f);
    glass.setParameter (id, value);
    return renderFrame (glass, 0.0f);
}
} // namespace

TEST (AethericGlass, QuietFramesKeepTheirLevelAndLoudOnesComeTo0_95)
{
    // Brightness scales the bank linearly: a quiet reference tells what any brightness renders
    // before the level stage.
    const auto reference = renderLoudBank (AethericGlass::kBrightness, 0.01f);
    const float rawPeak = peakOf (reference);
    ASSERT_GT (rawPeak, 0.0095f) << "brightness 1 must take the bank above 0.95";
    ASSERT_LT (rawPeak, 0.95f);

    // Peak 0.95 exactly keeps its level (the gain is limited to 1).
    const auto atLimit = renderLoudBank (AethericGlass::kBrightness, 0.01f * 0.95f / rawPeak);
    EXPECT_NEAR (peakOf (atLimit), 0.95f, 1.0e-5f);

    // Louder is brought to 0.95 by one gain.
    const auto loud = renderLoudBank (AethericGlass::kBrightness, 1.0f);
    EXPECT_NEAR (peakOf (loud), 0.95f, 1.0e-5f);
    const float gain = 0.95f / (100.0f * rawPeak);
    for (size_t s = 0; s < loud.size(); s += 97)
        EXPECT_NEAR (loud[s], reference[s] * 100.0f * gain, 1.0e-4f) << s;
}

TEST (AethericGlass, ShapingValuesPastTheirRangesRenderAsTheRangeEnds)
{
    // They are stored as given but shape the bank within their ranges: past them the roll-off
    // would rise with the partial number, the damping term divide by zero and the brightness be
    // an unbounded gain.
    struct Case
    {
        int id;
        float pastTheRange, rangeEnd;
    };
    const Case cases[] = {
        {AethericGlass::kBrightness, 7.0f, 1.0f},      {AethericGlass::kBrightness, 1.0e30f, 1.0f},
        {AethericGlass::kBrightness, -2.0f, 0.0f},     {AethericGlass::kSpectralTilt, 2.5f, 1.0f},
        {AethericGlass::kSpectralTilt, -40.0f, -1.0f}, {AethericGlass::kDamping, -0.9f, 0.0f},
        {AethericGlass::kDamping, 30.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        AethericGlass stored;
        stored.setParameter (c.id, c.pastTheRange);
        EXPECT_EQ (stored.getParameterValue (c.id), c.pastTheRange) << c.id;

        const auto past = renderLoudBank (c.id, c.pastTheRange);
        EXPECT_EQ (past, renderLoudBank (c.id, c.rangeEnd)) << c.id << " = " << c.pastTheRange;
        EXPECT_LE (peakOf (past), 0.95f) << c.id << " = " << c.pastTheRange;
    }
}

TEST (AethericGlass, PhasesRunOnFromFrameToFrame)
{
    AethericGlass glass;
    AethericGlass fresh;
    const auto first = renderFrame (glass, 0.5f);
    const auto second = renderFrame (glass, 0.5f);
    EXPECT_NE (first, second);
    EXPECT_EQ (renderFrame (fresh, 0.5f), first);

    // Lowering the density keeps the upper phases; raising it again resumes them, so an
    // instance that went down and up matches one that stayed at full density throughout
    // only in the partials that kept sounding: the frames differ from a fresh start.
    AethericGlass wandering;
    wandering.setParameter (AethericGlass::kDensity, 1.0f);
    renderFrame (wandering, 0.0f);
    wandering.setParameter (AethericGlass::kDensity, 0.5f);
    renderFrame (wandering, 0.0f);
    wandering.setParameter (AethericGlass::kDensity, 1.0f);
    AethericGlass restarted;
    restarted.setParameter (AethericGlass::kDensity, 1.0f);
    EXPECT_NE (renderFrame (wandering, 0.0f), renderFrame (restarted, 0.0f));
}

TEST (AethericGlass, WritesEveryChannelAndCopesWithEmptyBuffers)
{
    AethericGlass glass;
    juce::AudioBuffer<float> stereo (2, 512);
    stereo.setSample (1, 10, 5.0f);
    glass.generateFrame (0.2f, stereo);
    EXPECT_EQ (stereo.getSample (1, 10), 0.0f); // cleared, then scaled with channel 0
    EXPECT_GT (stereo.getMagnitude (0, 0, 512), 0.0f);

    juce::AudioBuffer<float> empty (1, 0);
    glass.generateFrame (0.2f, empty);
    juce::AudioBuffer<float> noChannels (0, 64);
    glass.generateFrame (0.2f, noChannels);
}

TEST (AethericGlass, AFrameAfterTheFirstAllocatesNothing)
{
    AethericGlass glass;
    glass.setParameter (AethericGlass::kDensity, 1.0f);
    juce::AudioBuffer<float> buffer (1, 2048);
    glass.generateFrame (0.0f, buffer);
    const orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 4; ++i)
        glass.generateFrame ((float)i / 3.0f, buffer);
    EXPECT_EQ (allocations.count(), 0u);
}
