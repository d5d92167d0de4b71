/*
 * Computes each sample from its place in the cycle alone, so no state passes between samples or
 * frames. generateFrame turns the parameters and the morph into mix weights and a table of stages,
 * then runs the stages from the deepest down to stage 0, whose output bends the carrier's phase.
 * The result is centred, made finite and limited in peak, in that order. store and mutate both
 * pass the depth through limitDepth, which keeps it valid for the fixed arrays.
 */
#include "dsp/generators/FractalFM.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"
#include "dsp/generators/MutationWalk.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kStages = FractalFM::kMaxStages;
constexpr int kFamilies = 6;

constexpr IdParameter kParameters[FractalFM::kParameterCount] = {
    {"Ratio", 0.1f, 10.0f, 2.0f},          {"Index", 0.0f, 16.0f, 2.0f},       {"Feedback", 0.0f, 1.0f, 0.0f},
    {"Recursion Depth", 1.0f, 8.0f, 3.0f}, {"Instability", 0.0f, 1.0f, 0.0f}, {"Level", 0.0f, 2.0f, 0.9f},
};

// Per-stage constants.
constexpr float kStagePhaseA[kStages] = {2.99724174f, 2.98738122f,  5.31280947f,  5.92198133f,
                                         4.58605385f, 0.357989818f, 0.983033121f, 4.53195143f};
constexpr float kStagePhaseB[kStages] = {1.86104739f,  4.97212601f, 3.88280725f, 4.15720129f,
                                         0.408124715f, 4.77205706f, 2.0130856f,  3.79982662f};
constexpr float kStageTimbreC[kStages] = {-0.820631862f, 0.249534965f,  0.640607834f, -0.660577536f,
                                          0.407241583f,  0.0868291855f, 0.57354939f,  0.951914907f};
constexpr float kStageTimbreD[kStages] = {0.640970826f, 0.696357012f, -0.384157598f, -0.226024151f,
                                          0.67986536f,  0.999790668f, 0.500426888f,  0.530431032f};
constexpr float kStageTimbreE[kStages] = {0.338308811f, -0.224880457f, -0.235972166f, 0.849334955f,
                                          0.687422752f, 0.850284696f,  0.186706662f,  0.823758364f};

// Stage ratios of the six families, and the family's side-voice multipliers.
constexpr int kFractalFamilyTable[kFamilies][kStages] = {
    {1, 2, 3, 4, 6, 8, 12, 16}, {1, 2, 4, 7, 8, 12, 16, 24}, {1, 3, 5, 7, 9, 12, 15, 21},
    {1, 2, 4, 8, 16, 3, 6, 12}, {1, 2, 3, 6, 5, 10, 9, 18},  {1, 2, 3, 5, 8, 13, 16, 24},
};
// These and the stage ratios are whole cycles per frame, so every partial ends where it began; a
// fractional entry would leave a step at the loop point.
constexpr int kFractalContourA[kFamilies] = {5, 7, 9, 11, 13, 8};
constexpr int kFractalContourB[kFamilies] = {9, 12, 15, 16, 18, 21};
constexpr int kFractalAltA[kFamilies] = {2, 3, 4, 5, 3, 5};
constexpr int kFractalAltB[kFamilies] = {5, 7, 9, 6, 10, 13};
constexpr int kFractalEdgeCarrier[kFamilies] = {3, 4, 5, 6, 7, 8};

float clamp01 (float x) noexcept
{
    return Bounded::clamp (x, 0.0f, 1.0f);
}

// A depth from a rounded value: at most 8 stages, anything below 2 is one stage.
float limitDepth (int rounded) noexcept
{
    return rounded < 2 ? 1.0f : (float)std::min (rounded, kStages);
}

// What one stage contributes, fixed for the frame.
struct Stage
{
    float ratio, jitter, amp, weight, altA, altB, phaseA, phaseB, timbre;
};
} // namespace

FractalFM::FractalFM()
    : IdParameterRecipe (kParameters, kRatio)
{
}

void FractalFM::store (int id, float newValue)
{
    // Rounding is bounded to 0 .. 9 and limitDepth does the rest: 12 becomes 9, then 8.
    value (id) = id == kRecursionDepth ? limitDepth (Bounded::roundHalfAway (newValue, 0, kStages + 1)) : newValue;
}

void FractalFM::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;
    buffer.clear (0, 0, n);

    const int D = (int)value (kRecursionDepth);
    const float depthNorm = (float)(D - 1) / 7.0f;
    // Six equal bands select the family: Ratio 2 gives about 1.15, so family 1 with famFrac 0.15.
    // Ratio 10 gives 6, past the last row, hence the limit on f.
    const float famPos = clamp01 ((value (kRatio) - 0.1f) / 9.9f) * 6.0f;
    const int f = std::min ((int)std::floor (famPos), kFamilies - 1);
    const float famFrac = clamp01 (famPos - std::floor (famPos));
    const float index = value (kIndex);
    const float feedback = value (kFeedback);
    const float instability = value (kInstability);
    const float ix = (1.0f + 0.3f * morph) * index;
    const float idxNorm = clamp01 (index / 16.0f);
    // Feedback weakens as the index grows: at full feedback, fb is 0.62 for ix 0 and 0.31 for ix
    // 10.
    const float fb = 0.62f * feedback / (1.0f + 0.1f * ix);
    const float wCarrier = 0.72f - 0.08f * idxNorm + 0.04f * (1.0f - depthNorm);
    const float wCascade = 0.12f + 0.12f * idxNorm + 0.1f * depthNorm + 0.06f * famFrac + 0.04f * instability;
    const float wAlt = 0.03f + 0.09f * feedback + 0.06f * instability + 0.04f * depthNorm;
    const float altScale = 0.7f + 0.2f * depthNorm;
    const int contourA = kFractalContourA[f] + D / 3;
    const int contourB = kFractalContourB[f] + std::min (D / 2, 3);
    const int contourC = f % 3 + contourA + 2;

    Stage stages[kStages]{};
    for (int p = 0; p < D; ++p)
    {
        auto& stage = stages[p];
        const int J = p;
        const auto r = (float)kFractalFamilyTable[f][p];
        // Over a morph from 0 to 1, s1 makes one turn and s2 two. With Instability 0 neither
        // matters: Q is 1 and the jitter 0.
        const float s1 = std::sin (kTwoPi * morph + kStagePhaseA[p]);
        const float s2 = std::sin (kStagePhaseB[p] + 4.0f * kPi * morph);
        const float Q = 1.0f + instability * (0.1f * kStageTimbreE[p] * s1 + 0.06f * kStageTimbreC[p] * s2);
        stage.ratio = r;
        stage.jitter = (0.045f * s1 + 0.02f * s2) * instability;
        // Higher ratios are damped more as ix grows. Stage 2 of family 1 (ratio 4) at ix 2 starts
        // from 0.36 x 2 / 2.92, about 0.25; stage 0 has ratio 1 and is not damped.
        stage.amp = std::pow (0.6f, (float)p) * ix / (1.0f + std::max (r - 1.0f, 0.0f) * 0.32f * ix) *
                    (0.88f + 0.12f * (kStageTimbreC[p] + 1.0f)) * Q;
        // Stage 0 only drives the carrier and keeps weight 0. J of at least 1 also means D of at
        // least 2, so D - 1 below is never zero.
        if (J >= 1)
        {
            // Feedback lowers the exponent and so lifts the shallower stages: at depth 4, stage 1
            // starts from about 0.23 without feedback and 0.39 with full feedback.
            float shape = std::pow ((float)J / (float)(D - 1), 1.35f - 0.5f * feedback);
            if (J == 1)
                shape *= 0.45f;
            else if (J == 2 || J == 3)
                shape *= 0.82f;
            stage.weight = Bounded::clamp (Q, 0.8f, 1.2f) * (0.9f + 0.18f * std::abs (kStageTimbreD[p])) * shape;
        }
        stage.altA = (float)(kFractalAltA[f] + kFractalFamilyTable[f][p] + J % 2);
        stage.altB = (float)(kFractalAltB[f] + (f + J) % 3 + kFractalFamilyTable[f][p]);
        stage.phaseA = 0.6f * kStagePhaseA[p];
        stage.phaseB = 0.75f * kStagePhaseB[p];
        stage.timbre = 0.45f * kPi * kStageTimbreD[p];
    }

    const float alt1Phase = kTwoPi * morph * (1.0f + 0.2f * famFrac) + kStagePhaseA[D - 1];
    const float alt2Phase = kTwoPi * morph * (2.0f - 0.2f * famFrac) + kStagePhaseB[(f + D - 1) % kStages];
    const float alt3Phase = kPi * morph + kStagePhaseA[f];
    const float level = value (kLevel);

    float* out = buffer.getWritePointer (0);
    for (int i = 0; i < n; ++i)
    {
        const float t = (float)i / (float)n;
        float m = 0.0f;
        float m0 = 0.0f;
        float cascade = 0.0f;
        // The deepest stage runs first, unmodulated. At depth 1 the loop breaks at once and
        // cascade stays 0.
        for (int J = D - 1; J >= 0; --J)
        {
            const auto& stage = stages[J];
            const float ph = kTwoPi * stage.ratio * t + stage.jitter + m;
            if (J == 0)
            {
                m0 = stage.amp * std::sin (ph);
                break;
            }
            const float phA = kTwoPi * t * stage.altA + 0.38f * m + stage.jitter + stage.phaseA;
            const float phB = kTwoPi * t * stage.altB + 0.21f * m + stage.phaseB;
            cascade += stage.weight *
                       (0.52f * std::sin (stage.timbre + ph) + 0.31f * std::sin (phA) + 0.17f * std::sin (phB));
            // Set last, since the three phases above need the output of the deeper stage.
            m = stage.amp * std::sin (ph);
        }

        const float cp = kTwoPi * t + m0;
        float y = std::sin (cp);
        // Both rounds feed back the estimate for this same sample, not the previous one, so the
        // frame needs no warm-up.
        y = std::sin (cp + fb * y);
        y = std::sin (cp + fb * y);

        const float sC1 = std::sin (kTwoPi * t * (float)contourA + alt1Phase);
        const float sC2 = std::sin (kTwoPi * t * (float)contourB + alt2Phase);
        const float sC3 = std::sin (kTwoPi * t * (float)contourC + alt3Phase);
        // Stays within altScale, because 0.42 + 0.58 x (0.65 + 0.35) is 1.
        const float alt = (0.42f * sC2 + 0.58f * sC1 * (0.65f + 0.35f * sC3)) * altScale;
        const float e = std::sin (kTwoPi * t * (float)kFractalEdgeCarrier[f] + 0.35f * m0 + kStagePhaseB[f]);

        out[i] = (y * wCarrier + cascade * wCascade + (0.62f + 0.38f * e) * alt * wAlt) * level;
    }

    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += out[i];
    // One non-finite sample makes the mean non-finite too, so the loop below then zeroes the whole
    // frame.
    const auto mean = (float)(sum / (double)n);
    for (int i = 0; i < n; ++i)
    {
        const float v = out[i] - mean;
        out[i] = std::isfinite (v) ? v : 0.0f;
    }

    const float peak = FramePeak::of (out, n);
    // Quieter frames are not raised, so Level still counts below the limit. A peak of 1.1 gets a
    // gain of 0.8.
    if (peak > 0.88f)
    {
        const float gain = FramePeak::gainTo (0.88f, peak);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            FramePeak::scale (buffer.getWritePointer (channel), n, gain);
    }
}

juce::String FractalFM::getRecipeName() const
{
    return "Fractal FM";
}

void FractalFM::mutate (float amount)
{
    MutationWalk walk (amount);
    walk.step (value (kRatio), 0.8f, 0.1f, 10.0f);
    walk.step (value (kIndex), 2.2f, 0.0f, 16.0f);
    walk.step (value (kFeedback), 0.22f);
    walk.step (value (kInstability), 0.2f);
    walk.step (value (kLevel), 0.18f, 0.0f, 2.0f);
    // The step is at most walk.amount stages either way, so an amount below 0.5 never changes the
    // depth; at 1, depth 3 with a step of 0.7 becomes 4.
    const float step = (walk.random.nextFloat() - 0.5f) * 2.0f * walk.amount;
    value (kRecursionDepth) = limitDepth (Bounded::roundHalfEven (value (kRecursionDepth) + step, 0, kStages + 1));
}

std::unique_ptr<IGenerator> createFractalFM()
{
    return std::make_unique<FractalFM>();
}
} // namespace ORLUNE::Generators
