#pragma once

#include "dsp/generators/IGenerator.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ORLUNE::Generators
{
// "Harmonic Manifold Engine": an additive frame of up to 64 sine partials over a harmonic
// series warped by a curvature exponent, widened by a signed random spread and pulled by three
// formant-like attractors; amplitudes follow a body roll-off, a brightness tilt, an odd/even
// balance, an envelope over the morph and a fade towards the top of the band. A frame is n
// samples of the partial sum at 44100 Hz, not a single period, and is not normalised.
//
// Parameters by id only (empty keys), 0 .. 13: Fundamental, Density, Base Curvature,
// Curvature Motion, Spread Base, Spread Motion, Spread Curve, Cluster Base, Cluster Motion,
// Body, Brightness, Odd/Even, Envelope Shape, Norm Mode (stored, not used by the render).
// Writes are clamped to the listed ranges; writes that are not finite are ignored.
//
// The partial table (sign, gain and phase per slot) is drawn from a hash of Fundamental,
// Density, Base Curvature and Spread Curve, and redrawn only when the recipe initialises for a
// buffer size, when Density is set and after mutate.
class HarmonicManifoldEngine : public IGenerator
{
public:
    enum ParameterId : int
    {
        kFundamental = 0,
        kDensity,
        kBaseCurvature,
        kCurvatureMotion,
        kSpreadBase,
        kSpreadMotion,
        kSpreadCurve,
        kClusterBase,
        kClusterMotion,
        kBody,
        kBrightness,
        kOddEven,
        kEnvelopeShape,
        kNormMode,
        kParameterCount
    };

    HarmonicManifoldEngine();

    // Zeroes every channel of the buffer and writes the frame into channel 0. A morph that is
    // not finite reads as 0.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override;
    juce::String getRecipeName() const override;
    // Random walk of every parameter but Fundamental and Norm Mode, a chance of 0.25 x amount
    // to toggle Norm Mode, then a new partial table.
    void mutate (float amount) override;
    std::vector<ParameterInfo> getParameterInfo() const override;
    void setParameter (int id, float value) override;
    float getParameterValue (int id) override;
    std::vector<ParameterSnapshot> getParameterSnapshots() override;

    using IGenerator::getParameterValue;
    using IGenerator::setParameter;

private:
    struct Partial
    {
        float sign;  // +1 or -1: the direction of this slot's spread
        float gain;  // 0.98 .. 1.02
        float phase; // radians in [0, 2 pi)
    };

    void rebuildRandomTables();

    std::array<float, kParameterCount> values{};
    float renderRate = 44100.0f;
    int frameLength = 2048;
    bool ready = false;
    std::vector<Partial> partials;
};

// A Harmonic Manifold Engine with its default values.
std::unique_ptr<IGenerator> createHarmonicManifoldEngine();
} // namespace ORLUNE::Generators
