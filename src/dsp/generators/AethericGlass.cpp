#include "dsp/generators/AethericGlass.h"

#include "dsp/generators/BlockSine.h"
#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSampleRate = 44100.0f;

// Partials rendered side by side (their phase recurrences run in parallel) and samples per pass.
constexpr int kGroup = 16;
constexpr int kBlock = 64;
// Below this a step keeps every phase small enough that truncation is its floor.
constexpr float kTruncationLimit = 4194304.0f;

constexpr IdParameter kParameters[AethericGlass::kParameterCount] = {
    {"Fundamental", 20.0f, 2000.0f, 220.0f}, {"Inharmonicity", 0.0f, 1.0f, 0.0f}, {"Density", 0.01f, 1.0f, 0.5f},
    {"Spectral Tilt", -1.0f, 1.0f, 0.0f},    {"Damping", 0.0f, 1.0f, 0.5f},       {"Brightness", 0.0f, 1.0f, 0.5f},
};
} // namespace

AethericGlass::AethericGlass()
    : IdParameterRecipe (kParameters, kFundamental)
{
    // Growing up to the largest bank never allocates while rendering.
    phases.reserve (kMaxPartials);
}

int AethericGlass::partialCount (float density) noexcept
{
    return Bounded::truncate (density * 255.0f + 1.0f, 4, kMaxPartials);
}

void AethericGlass::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    buffer.clear();
    const int n = buffer.getNumSamples();
    const int count = partialCount (value (kDensity));
    if (phases.size() < (size_t)count)
        phases.resize ((size_t)count, 0.0f);
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    // Tilt, damping and brightness shape the partials' weights and are read within their
    // ranges: past the ends the roll-off turns into a rise, the damping term divides by zero,
    // and the level step (a gain of at least 0.2) cannot take back a brightness far above 1.
    const float k2 = 2.0f * std::pow (value (kInharmonicity), 1.5f);
    const float damping = valueInRange (kDamping);
    const float dampEff = (1.0f - damping) * morph * 0.8f + damping;
    const float tiltEff = valueInRange (kSpectralTilt) - 0.5f * morph;
    const float a = 1.0f - 0.5f * tiltEff;
    const float p = 3.0f - 2.0f * tiltEff;
    const float amp = valueInRange (kBrightness) * (1.0f - 0.3f * morph);
    const float fundamental = value (kFundamental);
    const auto partials = (float)count;

    // Each partial's phase runs as one float recurrence, sin (2 pi phase) is weighted and added
    // to the frame partial by partial: the same operations in the same order as one partial at
    // a time, in groups of kGroup partials and passes of kBlock samples.
    float* out = buffer.getWritePointer (0);
    float step[kGroup], weight[kGroup], phase[kGroup];
    float arguments[kBlock * kGroup], sines[kBlock * kGroup];
    for (int first = 1; first <= count; first += kGroup)
    {
        const int group = std::min (kGroup, count - first + 1);
        bool truncationWraps = true;
        for (int j = 0; j < kGroup; ++j)
        {
            step[j] = weight[j] = phase[j] = 0.0f;
            if (j >= group)
                continue;
            const auto kf = (float)(first + j);
            const float roll = std::pow (1.0f / (kf * a + 1.0f), p);
            step[j] = ((kf / partials) * k2 + 1.0f) * kf * fundamental / kSampleRate;
            weight[j] = 1.0f / (dampEff * kf * 0.05f + 1.0f) * (1.0f - 0.5f * kf / partials) * roll;
            phase[j] = phases[(size_t)(first - 1 + j)];
            truncationWraps = truncationWraps && step[j] >= 0.0f && step[j] < kTruncationLimit;
        }

        for (int start = 0; start < n; start += kBlock)
        {
            const int length = std::min (kBlock, n - start);
            // Wrapping by the whole part keeps a phase in [0, 1) even for a partial that steps
            // more than a cycle per sample. Stored phases are never negative, so with small
            // non-negative steps truncation is that floor.
            if (truncationWraps)
                for (int s = 0; s < length; ++s)
                    for (int j = 0; j < kGroup; ++j)
                    {
                        arguments[s * kGroup + j] = kTwoPi * phase[j];
                        phase[j] += step[j];
                        phase[j] -= (float)(int)phase[j];
                    }
            else
                for (int s = 0; s < length; ++s)
                    for (int j = 0; j < kGroup; ++j)
                    {
                        arguments[s * kGroup + j] = kTwoPi * phase[j];
                        phase[j] += step[j];
                        phase[j] -= std::floor (phase[j]);
                    }

            BlockSine::of (arguments, sines, length * kGroup);
            for (int j = 0; j < group; ++j)
                for (int s = 0; s < length; ++s)
                    out[start + s] += sines[s * kGroup + j] * weight[j] * amp;
        }
        for (int j = 0; j < group; ++j)
            phases[(size_t)(first - 1 + j)] = std::isfinite (phase[j]) ? phase[j] : 0.0f;
    }

    FramePeak::finishChannels (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n, 0.95f, 0.2f);
}

juce::String AethericGlass::getRecipeName() const
{
    return "Aetheric Glass";
}

void AethericGlass::mutate (float amount)
{
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    const float r1 = random.nextFloat();
    value (kInharmonicity) = Bounded::clamp (value (kInharmonicity) + (2.0f * r1 - 1.0f) * 0.2f * amount, 0.0f, 1.0f);
    const float r2 = random.nextFloat();
    value (kDensity) = Bounded::clamp (value (kDensity) + (r2 - 0.5f) * 0.3f * amount, 0.01f, 1.0f);
    const float r3 = random.nextFloat();
    value (kDamping) = Bounded::clamp (value (kDamping) + (r3 - 0.5f) * 0.2f * amount, 0.0f, 1.0f);
}

std::unique_ptr<IGenerator> createAethericGlass()
{
    return std::make_unique<AethericGlass>();
}
} // namespace ORLUNE::Generators
