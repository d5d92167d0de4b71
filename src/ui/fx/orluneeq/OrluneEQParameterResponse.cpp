/*
 * Turns the panel's band readings into a response snapshot: the values that shape the curve are
 * bounded first, then OrluneEQBiquad designs the coefficients from them. Dynamic gain is set to
 * zero, so the result shows the static gains. Fallback frequencies and Qs come from the schema,
 * which is searched once and then kept.
 */
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"

#include "core/OrluneEQSchema.h"
#include "dsp/fx/OrluneEQBiquad.h"

#include <algorithm>
#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Snapshot = ORLUNE::DSP::OrluneEQResponseSnapshot;

// The schema's default of band `band`'s field (e.g. "freq").
float bandDefault (int band, const char* field)
{
    // Schema names count bands from 1, so band 0 with "freq" looks up "b1_freq"; a name the schema
    // lacks gives 0.
    const auto name = "b" + juce::String (band + 1) + "_" + field;
    for (const auto& descriptor : Orlune::OrluneEQSchema::kFields)
        if (name == descriptor.field)
            return descriptor.defaultValue;
    return 0.0f;
}

struct BandDefaults
{
    float frequency, q;
};

const std::array<BandDefaults, 6>& bandDefaults()
{
    static const auto defaults = []
    {
        std::array<BandDefaults, 6> d{};
        for (int b = 0; b < 6; ++b)
            d[(size_t)b] = {bandDefault (b, "freq"), bandDefault (b, "q")};
        return d;
    }();
    return defaults;
}
} // namespace

Snapshot buildOrluneEQParameterResponse (const OrluneEQLaneReading& reading, double liveSampleRate)
{
    Snapshot snapshot;
    const double fs = std::isfinite (liveSampleRate) && liveSampleRate > 0.0 ? liveSampleRate : 48000.0;
    // At 44.1 kHz this is 19845 Hz; at 48 kHz the 20 kHz cap takes over.
    const double limit = std::min (0.45 * fs, 20000.0);
    snapshot.sampleRate = fs;
    snapshot.lane = -1;
    snapshot.ownerKey = 0;
    snapshot.instanceKey = 0;
    snapshot.mode = snapshot.previousMode = std::clamp (reading.mode, 0, 2);
    snapshot.outputGain = std::isfinite (reading.outputGain) ? std::clamp (reading.outputGain, -24.0f, 24.0f) : 0.0f;
    snapshot.transitioning = false;
    snapshot.progress = 1.0f;

    for (int b = 0; b < Snapshot::kBands; ++b)
    {
        const auto& in = reading.bands[(size_t)b];
        const auto& defaults = bandDefaults()[(size_t)b];
        auto& band = snapshot.bands[(size_t)b];
        const int type = std::clamp (in.type, 0, 6);
        // A slope out of range falls back to 1, while a type out of range goes to the nearest end.
        const int slope = in.slope >= 0 && in.slope <= 3 ? in.slope : 1;
        double frequency = std::isfinite (in.frequency) ? std::clamp ((double)in.frequency, 20.0, 20000.0)
                                                        : (double)defaults.frequency;
        // The floor is applied last, so 20 Hz wins even where a very low rate puts the limit
        // beneath it.
        frequency = std::max (std::min (frequency, limit), 20.0);
        const double q = std::isfinite (in.q) ? std::clamp ((double)in.q, 0.1, 18.0) : (double)defaults.q;
        const float gain = std::isfinite (in.gain) ? std::clamp (in.gain, -24.0f, 24.0f) : 0.0f;

        band.on = in.on;
        band.type = type;
        band.slope = slope;
        band.frequency = (float)frequency;
        band.q = (float)q;
        band.staticGain = gain;
        band.dynamicGain = 0.0f;
        band.totalGain = gain;
        band.threshold = in.threshold;
        band.amount = in.amount;

        auto& section = band.bankA;
        section.on = in.on;
        section.type = type;
        section.slope = slope;
        // Types 0 and 1 cascade slope + 1 equal stages, so slope 3 gives four; the other types use
        // one.
        section.stageCount = !in.on ? 0 : type <= 1 ? slope + 1 : 1;
        ORLUNE::DSP::OrluneEQBiquad::Coefficients c;
        // Clearing c keeps anything a failed design may have left in it out of the stages.
        if (in.on && !ORLUNE::DSP::OrluneEQBiquad::designBand (type, frequency, q, gain, fs, c))
            c = {};
        for (auto& stage : section.stages)
            stage = in.on ? Snapshot::Stage{c.b0, c.b1, c.b2, c.a1, c.a2} : Snapshot::Stage{};
        band.bankB = band.bankA;
    }
    return snapshot;
}
} // namespace Zuzorudiv
