#include <gtest/gtest.h>

#include "dsp/generators/ForgeTableRenderer.h"

#include <cmath>
#include <cstring>
#include <vector>

using ORLUNE::OrluneForgePreset;
using ORLUNE::DSP::ForgeTableRenderer;

namespace
{
constexpr int N = ForgeTableRenderer::kFrameSize;

OrluneForgePreset designOf (const char* a, const char* b, const char* c, const char* d)
{
    OrluneForgePreset design;
    const char* recipes[] = {a, b, c, d};
    for (size_t k = 0; k < 4; ++k)
        design.corners[k].recipe = recipes[k];
    return design;
}

juce::AudioBuffer<float> render (const OrluneForgePreset& design, bool clean = true)
{
    juce::AudioBuffer<float> table;
    EXPECT_TRUE (ForgeTableRenderer::render (design, table, clean));
    return table;
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start = 0, int count = -1)
{
    if (count < 0)
        count = a.getNumSamples();
    return a.getNumSamples() == b.getNumSamples()
           && std::memcmp (a.getReadPointer (0, start), b.getReadPointer (0, start), sizeof (float) * (size_t)count) == 0;
}
} // namespace

// The Z range is limited to 0..1 and always baked in ascending order.
TEST (ForgeTableRenderer, BakesTheZRangeAscending)
{
    struct Case
    {
        float zStart, zEnd, first, last;
    };
    for (const auto& c : {Case{0.8f, 0.2f, 0.2f, 0.8f}, Case{-1.0f, 2.0f, 0.0f, 1.0f}, Case{0.0f, 1.0f, 0.0f, 1.0f},
                          Case{0.3f, 0.3f, 0.3f, 0.3f}})
    {
        OrluneForgePreset design;
        design.zStart = c.zStart;
        design.zEnd = c.zEnd;
        EXPECT_FLOAT_EQ (ForgeTableRenderer::framePosition (design, 0), c.first);
        EXPECT_FLOAT_EQ (ForgeTableRenderer::framePosition (design, 255), c.last);
        EXPECT_LE (ForgeTableRenderer::framePosition (design, 100), ForgeTableRenderer::framePosition (design, 101));
    }

    // The reversed range really renders from 0.2: its first frame is the first frame of a
    // table held at 0.2 (a pulse-width recipe changes with Z).
    auto reversed = designOf ("Gritty PWM", "Gritty PWM", "Gritty PWM", "Gritty PWM");
    reversed.zStart = 0.8f;
    reversed.zEnd = 0.2f;
    auto held = reversed;
    held.zStart = held.zEnd = 0.2f;
    auto forward = reversed;
    forward.zStart = 0.0f;
    forward.zEnd = 1.0f;
    EXPECT_TRUE (sameSamples (render (reversed), render (held), 0, N));
    EXPECT_FALSE (sameSamples (render (reversed), render (forward), 0, N));
}

// Names that are not recipes, the empty one included, render as "Classic Saw".
TEST (ForgeTableRenderer, UnknownRecipesRenderTheClassicSaw)
{
    const auto saw = render (designOf ("Classic Saw", "Classic Saw", "Classic Saw", "Classic Saw"));
    EXPECT_TRUE (sameSamples (render (designOf ("", "No Such Recipe", "classic saw", "")), saw));
    EXPECT_TRUE (sameSamples (render (OrluneForgePreset()), saw));
}

// Every finish mode keeps frames under the 0.98 ceiling, also "raw", which neither removes DC
// nor normalises: a puck far outside the square makes the blend loud.
TEST (ForgeTableRenderer, EveryFinishKeepsThePeakCeiling)
{
    for (const auto mode : {ORLUNE::ForgeFinishMode::Raw, ORLUNE::ForgeFinishMode::Gentle,
                            ORLUNE::ForgeFinishMode::Standard})
    {
        auto design = designOf ("Classic Saw", "Dirty Sub", "FM Growl", "Glassy Pad");
        design.xyPadX = 4.0f;
        design.xyPadY = -2.0f;
        design.finishMode = mode;
        const auto table = render (design);
        float loudest = 0.0f;
        for (int f = 0; f < ForgeTableRenderer::kNumFrames; ++f)
        {
            const float peak = table.getMagnitude (0, f * N, N);
            EXPECT_LE (peak, 0.98f + 1.0e-6f) << "frame " << f;
            loudest = std::max (loudest, peak);
        }
        EXPECT_NEAR (loudest, 0.98f, 1.0e-5f);
    }
}

// A design whose frames do not change along Z plays at one level from its first frame, with
// and without cleaned corners: the finish's smoothed gain starts at the first frame's own gain.
// Started at 1 instead, frame 0 of a loud blend left about 7.5 dB above the frames after it.
TEST (ForgeTableRenderer, AZInvariantTableHasOneLevelFromItsFirstFrame)
{
    const auto rmsOfFrame = [] (const juce::AudioBuffer<float>& table, int frame)
    { return table.getRMSLevel (0, frame * N, N); };
    for (const auto mode : {ORLUNE::ForgeFinishMode::Gentle, ORLUNE::ForgeFinishMode::Standard})
        for (const bool clean : {false, true})
            for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, std::pair{0.0f, 0.0f}})
            {
                SCOPED_TRACE (juce::String ("finish ") + juce::String ((int)mode) + (clean ? " clean" : " raw corners")
                              + " puck " + juce::String (x));
                auto design = designOf ("Classic Saw", "Dirty Sub", "FM Growl", "Glassy Pad");
                design.zStart = design.zEnd = 0.4f;
                design.finishMode = mode;
                design.xyPadX = x;
                design.xyPadY = y;
                const auto table = render (design, clean);
                const float first = rmsOfFrame (table, 0);
                ASSERT_GT (first, 0.01f);
                for (int f = 1; f < ForgeTableRenderer::kNumFrames; ++f)
                    ASSERT_NEAR (rmsOfFrame (table, f) / first, 1.0f, 0.01f) << "frame " << f;
            }
}

// The vector blend equals the blend written sample by sample, bit for bit, for frame and odd
// lengths and pucks inside and outside the square.
TEST (ForgeTableRenderer, VectorBlendEqualsTheScalarForm)
{
    juce::Random random (7);
    for (const int n : {N, 7, 1})
    {
        for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, std::pair{0.13f, 0.91f}, std::pair{-1.7f, 2.3f}})
        {
            std::vector<float> a ((size_t)n), b ((size_t)n), c ((size_t)n), d ((size_t)n), out ((size_t)n);
            for (int i = 0; i < n; ++i)
            {
                a[(size_t)i] = random.nextFloat() * 2.0f - 1.0f;
                b[(size_t)i] = random.nextFloat() * 2.0f - 1.0f;
                c[(size_t)i] = random.nextFloat() * 2.0f - 1.0f;
                d[(size_t)i] = random.nextFloat() * 2.0f - 1.0f;
            }
            std::vector<float> expected ((size_t)n);
            for (size_t i = 0; i < (size_t)n; ++i)
                expected[i] = (a[i] * (1.0f - x) + b[i] * x) * (1.0f - y) + (c[i] * (1.0f - x) + d[i] * x) * y;

            ForgeTableRenderer::blendCorners (a.data(), b.data(), c.data(), d.data(), out.data(), n, x, y);
            EXPECT_EQ (std::memcmp (out.data(), expected.data(), sizeof (float) * (size_t)n), 0) << n << " " << x;
        }
    }
}

// keepGoing is asked before every frame; the render stops at the frame it says no.
TEST (ForgeTableRenderer, StopsAtTheNextFrame)
{
    int asked = 0;
    juce::AudioBuffer<float> table;
    EXPECT_FALSE (ForgeTableRenderer::render (OrluneForgePreset(), table, true, [&asked] { return ++asked <= 10; }));
    EXPECT_EQ (asked, 11);
    EXPECT_EQ (table.getNumSamples(), 256 * N);

    asked = 0;
    EXPECT_TRUE (ForgeTableRenderer::render (OrluneForgePreset(), table, true, [&asked] { return ++asked > 0; }));
    EXPECT_EQ (asked, 256);
}

// A stored puck beyond the pad renders the table of the pad's edge, never an extrapolation.
TEST (ForgeTableRenderer, StoredPuckBeyondThePadRendersThePadEdge)
{
    const auto designWithPuck = [] (const char* x) {
        const auto text = juce::String (R"({"OrluneForgePreset": {"xyPadX": )") + x
                          + R"(, "xyPadY": 0.0, "corners": [{"recipe": "Classic Saw"}, {"recipe": "Metallic Bell"},
                              {"recipe": "Classic Saw"}, {"recipe": "Metallic Bell"}]}})";
        return OrluneForgePreset::fromVar (juce::JSON::parse (text));
    };
    const auto edge = render (designWithPuck ("1.0"));
    EXPECT_TRUE (sameSamples (render (designWithPuck ("1.4")), edge));
    EXPECT_TRUE (sameSamples (render (designWithPuck ("1e999")), edge));
    EXPECT_FALSE (sameSamples (render (designWithPuck ("0.9")), edge));
}
