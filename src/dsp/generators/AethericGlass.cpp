#include "dsp/generators/AethericGlass.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSampleRate = 44100.0f;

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

    float* out = buffer.getWritePointer (0);
    for (int k = 1; k <= count; ++k)
    {
        const auto kf = (float)k;
        const float roll = std::pow (1.0f / (kf * a + 1.0f), p);
        const float step = ((kf / partials) * k2 + 1.0f) * kf * fundamental / kSampleRate;
        const float weight = 1.0f / (dampEff * kf * 0.05f + 1.0f) * (1.0f - 0.5f * kf / partials) * roll;

        // Wrapping by the whole part keeps the phase in [0, 1) even for a partial that steps
        // more than a cycle per sample; below that it is the single subtraction.
        float phase = phases[(size_t)(k - 1)];
        for (int s = 0; s < n; ++s)
        {
            out[s] += std::sin (kTwoPi * phase) * weight * amp;
            phase += step;
            phase -= std::floor (phase);
        }
        phases[(size_t)(k - 1)] = std::isfinite (phase) ? phase : 0.0f;
    }

    for (int s = 0; s < n; ++s)
        if (!std::isfinite (out[s]))
            out[s] = 0.0f;

    const float peak = FramePeak::of (out, n);
    if (peak > 0.000001f)
    {
        const float gain = Bounded::clamp (FramePeak::gainTo (0.95f, peak), 0.2f, 1.0f);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            FramePeak::scale (buffer.getWritePointer (channel), n, gain);
    }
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
