#include "dsp/voice/UnisonLayoutEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
struct Expected
{
    float detuneNorm, gainL, level, intervalRatio;
};

UnisonCoreParams params (int mode, int count, float blend = 0.0f, float spread = 0.8f, float phaseRandom = 0.0f)
{
    UnisonCoreParams p;
    p.mode = mode;
    p.voiceCount = count;
    p.blend = blend;
    p.spread = spread;
    p.detune = 1.0f;
    p.phaseRandom = phaseRandom;
    return p;
}

double power (const UnisonLayoutEngine::Layout& layout, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double)layout[(size_t)i].level * layout[(size_t)i].level;
    return sum;
}
} // namespace

// Worked values of the six deterministic modes at spread 0.8 and detune 1, with and without
// blend.
TEST (UnisonLayout, DeterministicModesMatchTheirCurves)
{
    const struct
    {
        int mode, count;
        float blend;
        std::vector<Expected> voices;
    } cases[] = {
        {0, 2, 0.0f, {{-1.0f, 0.9876883f, 0.7071068f, 1.0f}, {1.0f, 0.1564345f, 0.7071068f, 1.0f}}},
        {0, 2, 0.5f, {{-1.0f, 0.9876883f, 0.7071068f, 1.0f}, {1.0f, 0.1564345f, 0.7071068f, 1.0f}}},
        {0,
         4,
         0.0f,
         {{-1.0f, 0.9876883f, 0.4147251f, 1.0f},
          {-0.1724273f, 0.8386706f, 0.5727156f, 1.0f},
          {0.1724273f, 0.544639f, 0.5727156f, 1.0f},
          {1.0f, 0.1564345f, 0.4147251f, 1.0f}}},
        {0,
         4,
         0.5f,
         {{-1.0f, 0.9876883f, 0.5f, 1.0f},
          {-0.2603313f, 0.8386706f, 0.5f, 1.0f},
          {0.2603313f, 0.544639f, 0.5f, 1.0f},
          {1.0f, 0.1564345f, 0.5f, 1.0f}}},
        {1, 2, 0.0f, {{-0.9f, 0.9048271f, 0.7071068f, 1.0f}, {0.9f, 0.4257793f, 0.7071068f, 1.0f}}},
        {1, 2, 0.5f, {{-1.3f, 0.955793f, 0.7071068f, 1.0f}, {1.3f, 0.2940403f, 0.7071068f, 1.0f}}},
        {1,
         4,
         0.0f,
         {{-0.9f, 0.9048271f, 0.389922f, 1.0f},
          {-0.0644394f, 0.7836935f, 0.589882f, 1.0f},
          {0.0644394f, 0.6211478f, 0.589882f, 1.0f},
          {0.9f, 0.4257793f, 0.389922f, 1.0f}}},
        {1,
         4,
         0.5f,
         {{-1.3f, 0.955793f, 0.5f, 1.0f},
          {-0.2121745f, 0.8120835f, 0.5f, 1.0f},
          {0.2121745f, 0.5835412f, 0.5f, 1.0f},
          {1.3f, 0.2940403f, 0.5f, 1.0f}}},
        {2, 2, 0.0f, {{-1.0f, 0.7071068f, 0.7071068f, 1.0f}, {1.0f, 0.6831335f, 0.7071068f, 1.0f}}},
        {2, 2, 0.5f, {{-1.0f, 0.7071068f, 0.7071068f, 1.0f}, {1.0f, 0.6831335f, 0.7071068f, 1.0f}}},
        {2,
         4,
         0.0f,
         {{-1.0f, 0.7071068f, 1.056795e-05f, 1.0f},
          {-0.5f, 0.6831335f, 0.7071068f, 1.0f},
          {0.5f, 0.6584711f, 0.7071068f, 1.0f},
          {1.0f, 0.6332257f, 1.056795e-05f, 1.0f}}},
        {2,
         4,
         0.5f,
         {{-1.0f, 0.7071068f, 0.0438807f, 1.0f},
          {-0.5f, 0.6831335f, 0.7057439f, 1.0f},
          {0.5f, 0.6584711f, 0.7057439f, 1.0f},
          {1.0f, 0.6332257f, 0.0438807f, 1.0f}}},
        {3, 2, 0.0f, {{-0.42f, 0.9177546f, 0.7071068f, 1.0f}, {0.42f, 0.3971479f, 0.7071068f, 1.0f}}},
        {3, 2, 0.5f, {{-0.74f, 0.9602937f, 0.7071068f, 1.0f}, {0.74f, 0.2789911f, 0.7071068f, 1.0f}}},
        {3,
         4,
         0.0f,
         {{-0.42f, 0.9177546f, 0.4772207f, 1.0f},
          {0.42f, 0.3971479f, 0.4772207f, 1.0f},
          {-0.2195348f, 0.8318607f, 0.5217857f, 1.0f},
          {0.2195348f, 0.5549844f, 0.5217857f, 1.0f}}},
        {3,
         4,
         0.5f,
         {{-0.74f, 0.9602937f, 0.5039066f, 1.0f},
          {0.74f, 0.2789911f, 0.5039066f, 1.0f},
          {-0.4549066f, 0.888653f, 0.4960627f, 1.0f},
          {0.4549066f, 0.4585802f, 0.4960627f, 1.0f}}},
        {5, 2, 0.0f, {{-0.35f, 0.8443279f, 1.0f, 1.0f}, {0.35f, 0.5358268f, 0.0f, 2.0f}}},
        {5, 2, 0.5f, {{-0.525f, 0.9177546f, 0.8944272f, 1.0f}, {0.525f, 0.3971479f, 0.4472136f, 2.0f}}},
        {5,
         4,
         0.0f,
         {{-0.35f, 0.8443279f, 0.0f, 0.5f},
          {-0.1166667f, 0.7569951f, 0.7071068f, 1.0f},
          {0.1166667f, 0.6534206f, 0.7071068f, 1.0f},
          {0.35f, 0.5358268f, 0.0f, 2.0f}}},
        {5,
         4,
         0.5f,
         {{-0.525f, 0.9177546f, 0.3162278f, 0.5f},
          {-0.175f, 0.790155f, 0.6324555f, 1.0f},
          {0.175f, 0.6129071f, 0.6324555f, 1.0f},
          {0.525f, 0.3971479f, 0.3162278f, 2.0f}}},
        {6, 2, 0.0f, {{-0.25f, 0.9177546f, 0.8041761f, 1.0f}, {0.25f, 0.3971479f, 0.5943911f, 1.498307f}}},
        {6, 2, 0.5f, {{-0.425f, 0.9510565f, 0.7071068f, 1.0f}, {0.425f, 0.309017f, 0.7071068f, 1.498307f}}},
        {6,
         4,
         0.0f,
         {{-0.25f, 0.9177546f, 0.5855242f, 1.0f},
          {-0.08333333f, 0.3971479f, 0.4327788f, 1.498307f},
          {0.08333333f, 0.9177546f, 0.3564061f, 2.0f},
          {0.25f, 0.3971479f, 0.5855242f, 1.0f}}},
        {6,
         4,
         0.5f,
         {{-0.425f, 0.9510565f, 0.5187565f, 1.0f},
          {-0.1416667f, 0.309017f, 0.5187565f, 1.498307f},
          {0.1416667f, 0.9510565f, 0.4389478f, 2.0f},
          {0.425f, 0.309017f, 0.5187565f, 1.0f}}},
    };

    const float spreadCents[] = {40.0f, 110.0f, 70.0f, 60.0f, 180.0f, 25.0f, 30.0f};
    for (const auto& c : cases)
    {
        UnisonLayoutEngine::Layout layout{};
        int count = 0;
        std::mt19937 generator (1);
        const std::mt19937 untouched (1);
        UnisonLayoutEngine::computeLayoutFixed (params (c.mode, c.count, c.blend), layout, count, generator);

        ASSERT_EQ (count, c.count);
        EXPECT_EQ (generator, untouched) << "no draws without phase randomisation";
        for (int i = 0; i < count; ++i)
        {
            const auto& r = layout[(size_t)i];
            const auto& e = c.voices[(size_t)i];
            const auto where = testing::Message() << "mode " << c.mode << ", count " << c.count << ", blend " << c.blend
                                                  << ", voice " << i;
            EXPECT_NEAR (r.detuneNorm, e.detuneNorm, 1.0e-6f) << where;
            EXPECT_NEAR (r.gainL, e.gainL, 1.0e-6f) << where;
            EXPECT_NEAR (r.gainL * r.gainL + r.gainR * r.gainR, 1.0f, 1.0e-6f) << where;
            EXPECT_NEAR (r.level, e.level, 1.0e-6f) << where;
            EXPECT_NEAR (r.intervalRatio, e.intervalRatio, 1.0e-6f) << where;
            EXPECT_NEAR (r.pitchRatio, std::exp2 (e.detuneNorm * spreadCents[c.mode] / 1200.0f) * e.intervalRatio,
                         1.0e-6f)
                << where;
            EXPECT_EQ (r.phaseOffset, 0.0f) << where;
        }
    }
}

TEST (UnisonLayout, EveryModeAndCountKeepsConstantPower)
{
    for (int mode = 0; mode <= 6; ++mode)
        for (int count : {1, 2, 4, 16})
            for (float blend : {0.0f, 0.3f, 1.0f})
            {
                UnisonLayoutEngine::Layout layout{};
                int n = 0;
                std::mt19937 generator (7);
                UnisonLayoutEngine::computeLayoutFixed (params (mode, count, blend, 1.0f, 0.5f), layout, n, generator);
                ASSERT_EQ (n, count);
                EXPECT_NEAR (power (layout, n), 1.0, 1.0e-6) << "mode " << mode << ", count " << count;
                for (int i = 0; i < n; ++i)
                {
                    EXPECT_GE (layout[(size_t)i].level, 0.0f);
                    EXPECT_LE (std::abs (layout[(size_t)i].detuneNorm), 1.7f);
                }
            }
}

TEST (UnisonLayout, SingleVoiceIsTheDefaultRecordWithoutDraws)
{
    for (int voices : {0, 1, -5})
    {
        UnisonLayoutEngine::Layout layout{};
        layout[0].level = 0.3f;
        layout[1].level = 0.3f;
        int count = 0;
        std::mt19937 generator (3);
        const std::mt19937 untouched (3);
        UnisonLayoutEngine::computeLayoutFixed (params (4, voices, 1.0f, 1.0f, 1.0f), layout, count, generator);

        EXPECT_EQ (count, 1);
        EXPECT_EQ (generator, untouched);
        const UnisonVoiceDSPState& r = layout[0];
        EXPECT_EQ (r.pitchRatio, 1.0f);
        EXPECT_EQ (r.gainL, 0.7071f);
        EXPECT_EQ (r.gainR, 0.7071f);
        EXPECT_EQ (r.phaseOffset, 0.0f);
        EXPECT_EQ (r.level, 1.0f);
        EXPECT_EQ (r.detuneNorm, 0.0f);
        EXPECT_EQ (r.intervalRatio, 1.0f);
        EXPECT_EQ (layout[1].level, 0.3f) << "records beyond the count are left alone";
    }

    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (3);
    UnisonLayoutEngine::computeLayoutFixed (params (0, 40), layout, count, generator);
    EXPECT_EQ (count, 16);
}

TEST (UnisonLayout, ChaosJittersAroundTheEvenSpread)
{
    // Blend 0: jitter of at most 0.15 in detune and 0.2 in pan, levels 1 - 0.2|x| normalised.
    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (11);
    UnisonLayoutEngine::computeLayoutFixed (params (4, 5, 0.0f, 1.0f), layout, count, generator);

    const float x[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    double levelPower = 0.0;
    for (float xi : x)
        levelPower += (1.0 - 0.2 * std::abs (xi)) * (1.0 - 0.2 * std::abs (xi));
    float detuneJitter = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto& r = layout[(size_t)i];
        EXPECT_LE (std::abs (r.detuneNorm - x[i]), 0.15f + 1.0e-6f);
        EXPECT_NEAR (r.level, (1.0 - 0.2 * std::abs (x[i])) / std::sqrt (levelPower), 1.0e-6);
        detuneJitter += std::abs (r.detuneNorm - x[i]);
    }
    EXPECT_GT (detuneJitter, 0.0f);

    // Same generator state, same layout; the stream moves on, so a second call differs.
    std::mt19937 a (99), b (99);
    UnisonLayoutEngine::Layout first{}, second{}, third{};
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), first, count, a);
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), second, count, b);
    UnisonLayoutEngine::computeLayoutFixed (params (4, 8, 0.6f, 1.0f, 0.4f), third, count, b);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (first[(size_t)i].detuneNorm, second[(size_t)i].detuneNorm);
        EXPECT_EQ (first[(size_t)i].phaseOffset, second[(size_t)i].phaseOffset);
    }
    EXPECT_NE (first[0].detuneNorm, third[0].detuneNorm);
}

TEST (UnisonLayout, PhasesAndPans)
{
    // Phase randomisation draws once per voice, scaled per mode: Classic by half.
    for (int mode : {0, 2})
    {
        UnisonLayoutEngine::Layout layout{};
        int count = 0;
        std::mt19937 generator (5);
        UnisonLayoutEngine::computeLayoutFixed (params (mode, 16, 0.0f, 0.0f, 1.0f), layout, count, generator);
        const float limit = 2.0f * 3.14159265f * (mode == 0 ? 0.5f : 1.0f);
        float largest = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GE (layout[(size_t)i].phaseOffset, 0.0f);
            EXPECT_LT (layout[(size_t)i].phaseOffset, limit);
            largest = std::max (largest, layout[(size_t)i].phaseOffset);
            // Spread 0 centres every voice.
            EXPECT_FLOAT_EQ (layout[(size_t)i].gainL, std::cos (3.14159265f / 4.0f));
            EXPECT_FLOAT_EQ (layout[(size_t)i].gainR, std::sin (3.14159265f / 4.0f));
        }
        EXPECT_GT (largest, limit * 0.5f);
    }

    // Classic at full spread puts the outer voices hard left and hard right.
    UnisonLayoutEngine::Layout layout{};
    int count = 0;
    std::mt19937 generator (5);
    UnisonLayoutEngine::computeLayoutFixed (params (0, 2, 0.0f, 1.0f), layout, count, generator);
    EXPECT_NEAR (layout[0].gainL, 1.0f, 1.0e-6f);
    EXPECT_NEAR (layout[0].gainR, 0.0f, 1.0e-6f);
    EXPECT_NEAR (layout[1].gainL, 0.0f, 1.0e-6f);
    EXPECT_NEAR (layout[1].gainR, 1.0f, 1.0e-6f);
}

TEST (UnisonLayout, MemberFormSizesTheVector)
{
    UnisonLayoutEngine engine;
    std::vector<UnisonVoiceDSPState> layout (9);
    engine.computeLayout (params (5, 3), layout);
    ASSERT_EQ (layout.size(), 3u);
    EXPECT_EQ (layout[0].intervalRatio, 0.5f);
    EXPECT_EQ (layout[2].intervalRatio, 2.0f);
}
