#pragma once

#include <cstdint>

namespace ORLUNE::Envelopes
{
// The timing and shape of one DAHDSR envelope at one render rate. The voice rebuilds it
// every control chunk from the envelope's parameters plus modulation.
struct DahdsrCoefficients
{
    float delaySec = 0.0f;      // 0..4 s
    float attackSec = 0.0005f;  // 0.0005..4 s
    float holdSec = 0.0f;       // 0..4 s
    float decaySec = 0.0005f;   // 0.0005..4 s
    float sustain = 1.0f;       // 0..1
    float releaseSec = 0.0005f; // 0.0005..4 s
    float curve = 0.0f;         // -1..1

    int64_t delaySamples = 0;
    int64_t holdSamples = 0;
    float attackStep = 1.0f;    // level added per attack sample
    float curveExponent = 1.0f; // 10^-curve: below 1 bows the attack upward, above 1 downward
    float decayFactor = 0.0f;   // one-pole factors covering e^-5 of the distance in the stage time
    float releaseFactor = 0.0f;

    // Fills the derived fields from the seconds, the sustain and the curve at a render rate.
    // A rate that is not positive gives decay and release factors of 0.
    static DahdsrCoefficients make (float delaySec, float attackSec, float holdSec, float decaySec, float sustain,
                                    float releaseSec, float curve, double sampleRate) noexcept;
};
} // namespace ORLUNE::Envelopes
