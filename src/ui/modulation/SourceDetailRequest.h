#pragma once

#include <cstdint>

// A source orb's request to open the editor of its source: an LFO (index 0..7 for LFO 1..8)
// or an envelope (index 0 amp, 1 filter, 2 mod 1, 3 mod 2). Velocity, note, arpeggiator
// position and the mod wheel have no editor and ask for None.
struct SourceDetailRequest
{
    enum Kind : std::int32_t
    {
        None = 0,
        Lfo = 1,
        Envelope = 2,
    };

    Kind kind = None;
    std::int32_t index = -1;
};
