/*
 * Turns the stored parameters into one waveform in channel 0. generateFrame derives the model's
 * coefficient, step and gains from the parameters and the morph, runs the simulation from a fixed
 * start, and then makes further passes over the finished samples for the mean and the peak.
 * Because the start is fixed, the same parameters and morph give the same frame again. Setters,
 * mutate and snapshots write the array that the frame and the name read, without a lock, so a
 * write must not overlap a frame on another thread.
 */
#include "dsp/generators/ChaosCore.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/IdParameterTable.h"

#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;

// Rows stand in ParameterId order, since a row's position is its id. The ranges are for listing:
// setParameter stores finite values outside them too.
constexpr IdParameter kParameters[ChaosCore::kParameterCount] = {
    {"Attractor Model", 0.0f, 2.0f, 0.0f},  {"Chaos / Stability", 0.0f, 1.0f, 0.2f},
    {"Sim Rate (Pitch)", 0.1f, 2.0f, 0.5f}, {"3D Projection", 0.0f, 1.0f, 0.0f},
    {"Saturator Drive", 0.0f, 1.0f, 0.5f},  {"Quantum Bits", 0.0f, 1.0f, 0.0f},
    {"Z-Axis Entropy", 0.0f, 1.0f, 0.3f},
};

struct State
{
    float x, y, z;
};

// Slightly off the origin, because both attractors have a zero derivative there and would never
// leave it.
constexpr State kStart{0.1f, 0.0f, 0.0f};

State lorenz (const State& s, float sigma, float rho, float beta) noexcept
{
    return {sigma * (s.y - s.x), s.x * (rho - s.z) - s.y, s.x * s.y - beta * s.z};
}

State thomas (const State& s, float b) noexcept
{
    return {std::sin (s.y) - b * s.x, std::sin (s.z) - b * s.y, std::sin (s.x) - b * s.z};
}

State offset (const State& s, float h, const State& k) noexcept
{
    return {s.x + h * k.x, s.y + h * k.y, s.z + h * k.z};
}

// One classical fourth-order Runge-Kutta step of size h.
template <typename Derivative> State rungeKuttaStep (const State& s, float h, Derivative f) noexcept
{
    // The second and third slopes are taken at the midpoint and the fourth at the far end; the
    // middle two count double, hence the division by six.
    const float halfStep = h / 2.0f;
    const State k1 = f (s);
    const State k2 = f (offset (s, halfStep, k1));
    const State k3 = f (offset (s, halfStep, k2));
    const State k4 = f (offset (s, h, k3));
    const float sixth = h / 6.0f;
    return {s.x + sixth * (k1.x + 2.0f * k2.x + 2.0f * k3.x + k4.x),
            s.y + sixth * (k1.y + 2.0f * k2.y + 2.0f * k3.y + k4.y),
            s.z + sixth * (k1.z + 2.0f * k2.z + 2.0f * k3.z + k4.z)};
}

// Limits a coordinate to [-bound, bound]; NaN stays NaN.
float bounded (float v, float bound) noexcept
{
    return v < -bound ? -bound : (v > bound ? bound : v);
}

bool diverged (float v) noexcept
{
    return !std::isfinite (v) || std::abs (v) >= 1000.0f;
}

enum class Model
{
    lorenz,
    thomas,
    logistic
};

// Rounds the stored model (halves away from zero) without converting it to an integer, so
// any stored value is safe; everything but 0 and 1 is the logistic map.
Model modelOf (float attractorModel) noexcept
{
    // 0.4 gives Lorenz, 0.5 gives Thomas and 2.5 the logistic map. A value of -0.4 rounds to minus
    // zero, which still equals 0.
    const float rounded = std::round (attractorModel);
    if (rounded == 0.0f)
        return Model::lorenz;
    if (rounded == 1.0f)
        return Model::thomas;
    return Model::logistic;
}
} // namespace

void ChaosCore::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    buffer.setNotClear();
    const int n = buffer.getNumSamples();

    const float zm = values[kZAxisEntropy] * morph;
    const Model model = modelOf (values[kAttractorModel]);
    // With the construction values, chaos 0.2 and entropy 0.3, morph 1 raises c to 0.5.
    const float c = Bounded::clamp (values[kChaos] + zm, 0.0f, 1.0f);

    float coefficient = 0.0f; // rho (Lorenz), b (Thomas) or r (logistic map)
    float baseStep = 0.0f;
    float bound = 0.0f;
    float scale = 0.0f;
    switch (model)
    {
    case Model::lorenz:
        // Rho falls from 160 at c = 0 to 28 at c = 1; c = 0.5 gives 94.
        coefficient = 160.0f - 132.0f * c;
        baseStep = 0.01f;
        bound = 100.0f;
        scale = 0.05f;
        break;
    case Model::thomas:
        coefficient = 0.25f - 0.24f * c;
        baseStep = 0.1f;
        bound = 10.0f;
        scale = 0.25f;
        break;
    case Model::logistic:
        // The clamp on c keeps r at or below 4, the largest value for which the map keeps q within
        // 0 .. 1.
        coefficient = 3.5f + 0.5f * c;
        break;
    }

    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    const float h = baseStep * values[kSimRate] * (1.0f + 0.5f * zm);
    // An angle in turns, of which only the fraction matters. Projection 0.25 with zm 0.3 at morph
    // 1 gives 0.25 + 0.25 + 0.15 = 0.65 of a turn.
    const float theta = kTwoPi * std::fmod (values[kProjection] + 0.25f * morph + 0.5f * zm, 1.0f);
    const float cosTheta = std::cos (theta);
    const float sinTheta = std::sin (theta);
    const float attractorGain = scale * (1.0f + 5.0f * values[kSaturatorDrive]);
    const float logisticGain = 1.0f + 2.0f * values[kSaturatorDrive];
    const float qb = values[kQuantumBits];
    const bool reduceBits = qb >= 0.01f;

    float* out = buffer.getWritePointer (0);
    State s = kStart;
    float q = 0.5f;
    for (int i = 0; i < n; ++i)
    {
        float v = 0.0f;
        if (model == Model::logistic)
        {
            q = coefficient * q * (1.0f - q);
            if (!std::isfinite (q))
                q = 0.5f;
            if (q > 1.0f)
                q = 2.0f - q;
            if (q < 0.0f)
                q = std::abs (q);
            v = (2.0f * q - 1.0f) * logisticGain;
        }
        else
        {
            const State next =
                model == Model::lorenz
                    ? rungeKuttaStep (
                          s, h, [this, coefficient] (const State& p) { return lorenz (p, sigma, coefficient, beta); })
                    : rungeKuttaStep (s, h, [coefficient] (const State& p) { return thomas (p, coefficient); });
            // Infinite coordinates are limited to the bound here, while NaN passes through and
            // makes the next test restart the trajectory.
            s = {bounded (next.x, bound), bounded (next.y, bound), bounded (next.z, bound)};
            if (diverged (s.x) || diverged (s.y) || diverged (s.z))
                s = kStart;
            // Theta turns the view in the x-z plane: 0 reads x and a quarter turn reads z. The y
            // share stays fixed.
            v = (0.7f * (s.x * cosTheta + s.z * sinTheta) + 0.3f * s.y) * attractorGain;
        }

        // Limits the sample to -1 .. 1 however large the gain, before the levels are applied.
        float sample = std::tanh (v);
        if (reduceBits)
        {
            // The resolution rises and falls four times per frame.
            const float bits =
                std::max (1.0f, (16.0f - 14.0f * qb) +
                                    8.0f * (1.0f - qb) * std::abs (std::sin (2.0f * kTwoPi * (float)i / (float)n)));
            // Bits may be fractional. At qb 0.5 they swing between 9 and 13; at qb 1 they stay at
            // 2, which puts samples on multiples of 0.25. The floor of 1 covers stored values
            // above the listed range.
            const float levels = std::exp2 (bits);
            sample = std::round (sample * levels) / levels;
        }
        // One sample that is not finite would otherwise spoil the mean and, through it, the whole
        // frame.
        out[i] = std::isfinite (sample) ? sample : 0.0f;
    }

    // Summed in double so that rounding errors do not build up over a long frame.
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += out[i];
    const auto mean = (float)(sum / (double)n);
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        out[i] -= mean;
        // Measured after the mean is taken off, since that shift changes the peak.
        peak = std::max (peak, std::abs (out[i]));
    }

    // A nearly constant frame stays as it is; scaling it would divide by zero or blow up rounding
    // noise. A peak of 0.5 gives a gain of 1.88.
    if (peak > 0.001f)
    {
        const float gain = 0.94f / peak;
        for (int i = 0; i < n; ++i)
            out[i] *= gain;
    }
}

juce::String ChaosCore::getRecipeName() const
{
    // Uses the same rounding as generateFrame, so the name matches the model that is heard.
    switch (modelOf (values[kAttractorModel]))
    {
    case Model::lorenz:
        return "Chaos Core: Lorenz";
    case Model::thomas:
        return "Chaos Core: Thomas";
    case Model::logistic:
        break;
    }
    return "Chaos Core: Logistic";
}

void ChaosCore::mutate (float amount)
{
    // An amount of 0 moves nothing and never draws a model, but the clamp below still applies: a
    // sim rate of 1.5 becomes 1.
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    const float r1 = random.nextFloat();
    const float r2 = random.nextFloat();
    const float r3 = random.nextFloat();
    const float r4 = random.nextFloat();
    const float r5 = random.nextFloat();

    // The sim rate is kept in 0 .. 1 like the others, below its listed top of 2.
    for (const auto& [id, r] :
         {std::pair{kChaos, r1}, std::pair{kSimRate, r2}, std::pair{kProjection, r3}, std::pair{kZAxisEntropy, r4}})
        values[(size_t)id] = Bounded::clamp (values[(size_t)id] + (r - 0.5f) * amount, 0.0f, 1.0f);

    // Amount 0.5 gives a chance of one in ten, and the draw may pick the current model again.
    if (0.2f * amount > r5)
        values[kAttractorModel] = (float)random.nextInt (3);
}

std::vector<ParameterInfo> ChaosCore::getParameterInfo() const
{
    return describeIdParameters (kParameters);
}

void ChaosCore::setParameter (int id, float value)
{
    if (id >= 0 && id < kParameterCount && std::isfinite (value))
        values[(size_t)id] = value;
}

float ChaosCore::getParameterValue (int id)
{
    return id >= 0 && id < kParameterCount ? values[(size_t)id] : 0.0f;
}

std::vector<ParameterSnapshot> ChaosCore::getParameterSnapshots()
{
    return snapshotIdParameters (values);
}

void ChaosCore::setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots)
{
    // An unknown id or a value that is not finite is skipped by setParameter, and the remaining
    // snapshots still apply.
    for (const auto& snapshot : snapshots)
        setParameter (snapshot.id, snapshot.value);
}

std::unique_ptr<IGenerator> createChaosCore()
{
    return std::make_unique<ChaosCore>();
}
} // namespace ORLUNE::Generators
