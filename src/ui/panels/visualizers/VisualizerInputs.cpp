/*
 * Keeps NaN and infinity out of the picture's inputs. Samples fall back to 0 and telemetry fields
 * to their default-constructed values, while the resampler cleans each sample as it reads it.
 */
#include "ui/panels/visualizers/VisualizerInputs.h"

#include <cmath>

namespace OrluneUI::VisualizerInputs
{
float finiteSample (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

ORLUNE::Visualization::VisualizerTelemetry
finiteTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& record) noexcept
{
    // A default-constructed record supplies the fallbacks, so they follow the struct's own initial
    // values.
    const ORLUNE::Visualization::VisualizerTelemetry initial;
    auto safe = record;
    // Walks the fields through member pointers; a field absent from this list is copied through
    // unchecked.
    for (auto field : {&ORLUNE::Visualization::VisualizerTelemetry::level,
                       &ORLUNE::Visualization::VisualizerTelemetry::pitchOffset,
                       &ORLUNE::Visualization::VisualizerTelemetry::cutoffHz,
                       &ORLUNE::Visualization::VisualizerTelemetry::resonance,
                       &ORLUNE::Visualization::VisualizerTelemetry::fmAmount,
                       &ORLUNE::Visualization::VisualizerTelemetry::warpAmount,
                       &ORLUNE::Visualization::VisualizerTelemetry::mutateAmount,
                       &ORLUNE::Visualization::VisualizerTelemetry::unisonSpread,
                       &ORLUNE::Visualization::VisualizerTelemetry::swarmSpread,
                       &ORLUNE::Visualization::VisualizerTelemetry::swarmDrive,
                       &ORLUNE::Visualization::VisualizerTelemetry::lfoPhase1,
                       &ORLUNE::Visualization::VisualizerTelemetry::lfoPhase2,
                       &ORLUNE::Visualization::VisualizerTelemetry::lfoPhase3,
                       &ORLUNE::Visualization::VisualizerTelemetry::lfoPhase4,
                       &ORLUNE::Visualization::VisualizerTelemetry::fmMagnitude,
                       &ORLUNE::Visualization::VisualizerTelemetry::warpMagnitude,
                       &ORLUNE::Visualization::VisualizerTelemetry::mutateMagnitude,
                       &ORLUNE::Visualization::VisualizerTelemetry::cutoffMotion,
                       &ORLUNE::Visualization::VisualizerTelemetry::transient,
                       &ORLUNE::Visualization::VisualizerTelemetry::transposeSemitones,
                       &ORLUNE::Visualization::VisualizerTelemetry::aux2,
                       &ORLUNE::Visualization::VisualizerTelemetry::aux3})
        if (!std::isfinite (safe.*field))
            safe.*field = initial.*field;
    return safe;
}

// Needs n >= 1 and points >= 2, as points - 1 is the divisor. The first and last outputs land on
// the first and last inputs: with n = 4 and points = 3 the positions are 0, 1.5 and 3, so the
// middle output is halfway between input[1] and input[2].
void resampleLinear (const float* input, int n, float* output, int points) noexcept
{
    for (int i = 0; i < points; ++i)
    {
        const float position = (float)i * (float)(n - 1) / (float)(points - 1);
        const int lower = (int)position;
        // At the last position lower is already n - 1, so upper stays there instead of reading
        // past the end.
        const int upper = lower + 1 < n ? lower + 1 : n - 1;
        // Cleaned before blending, because a NaN stays NaN even at weight 0 and would spoil a
        // neighbouring output too.
        const float a = finiteSample (input[lower]);
        const float b = finiteSample (input[upper]);
        output[i] = a + (b - a) * (position - (float)lower);
    }
}
} // namespace OrluneUI::VisualizerInputs
