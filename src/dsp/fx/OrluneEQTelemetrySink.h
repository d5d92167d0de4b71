#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"

#include <cstdint>

namespace ORLUNE::DSP
{
// Where a six-band dynamic EQ bound to an analyzer lane sends its telemetry: every input and
// output sample pair, and every 16 samples the filters in force. Everything carries the lane
// and the binding's two keys, so data of an instance that was rebound is never shown for
// another. Audio thread; implementations never block.
class OrluneEQTelemetrySink
{
public:
    virtual ~OrluneEQTelemetrySink() = default;

    virtual void pushPairedSample (int lane, uint64_t ownerKey, uint64_t instanceKey, float inLeft, float inRight,
                                   float outLeft, float outRight) noexcept = 0;
    virtual void publishResponseSnapshot (const OrluneEQResponseSnapshot& snapshot) noexcept = 0;
};
} // namespace ORLUNE::DSP
