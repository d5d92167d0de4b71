#pragma once

#include "dsp/generators/IGenerator.h"

#include <array>
#include <memory>

namespace ORLUNE::Generators
{
// A frame from the trajectory of a chaotic system: one Runge-Kutta step of the Lorenz or
// Thomas attractor (or one iteration of the logistic map) per sample, a rotating projection
// onto one axis, a tanh saturator, an optional bit reducer, then DC removal and a peak of
// 0.94. The morph rotates the projection and, scaled by the Z-axis entropy, pushes towards
// more chaos and a faster simulation. No state carries between frames.
//
// Parameters by id only (empty keys): 0 "Attractor Model" (0 Lorenz, 1 Thomas, anything
// else the logistic map), 1 "Chaos / Stability", 2 "Sim Rate (Pitch)", 3 "3D Projection",
// 4 "Saturator Drive", 5 "Quantum Bits", 6 "Z-Axis Entropy". Finite values are stored as
// given; writes that are not finite are ignored.
class ChaosCore : public IGenerator
{
public:
    enum ParameterId : int
    {
        kAttractorModel = 0,
        kChaos,
        kSimRate,
        kProjection,
        kSaturatorDrive,
        kQuantumBits,
        kZAxisEntropy,
        kParameterCount
    };

    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of chaos, sim rate, projection and entropy (each kept in 0 .. 1) with a
    // chance of 0.2 x amount to draw a new model.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;
    // Every snapshot is applied by id, in order.
    void setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots) override;

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

private:
    // The construction values; the listed defaults differ for the sim rate, projection and drive.
    std::array<float, kParameterCount> values{0.0f, 0.2f, 0.4f, 0.25f, 0.6f, 0.0f, 0.3f};
    float sigma = 10.0f;      // Lorenz sigma
    float beta = 8.0f / 3.0f; // Lorenz beta
};

// A Chaos Core with its construction values (Lorenz).
std::unique_ptr<IGenerator> createChaosCore();
} // namespace ORLUNE::Generators
