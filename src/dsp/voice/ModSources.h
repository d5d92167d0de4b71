#pragma once

#include <array>
#include <cstddef>

// The values the modulation matrix reads, one float per source. The producer (a voice per
// control chunk, or the processor once per block) fixes their ranges; the matrix reads them
// as they are.
struct ModSources
{
    std::array<float, 8> lfo{};
    float ampEnv = 0.0f;
    float filterEnv = 0.0f;
    float modEnv1 = 0.0f;
    float modEnv2 = 0.0f;
    float velocity = 0.0f;
    float note = 0.0f;
    float arpPosition = 0.0f;
    float modWheel = 0.0f;
    std::array<float, 8> macro{};
    float deltaMod = 0.0f;

    // The value of a route source id ("LFO1" is 1, "Mod Wheel" 25); 0 ("Off") and unknown
    // ids read 0.
    float valueOf (int sourceId) const noexcept
    {
        if (sourceId >= 1 && sourceId <= 4)
            return lfo[(std::size_t) (sourceId - 1)];
        if (sourceId >= 9 && sourceId <= 12)
            return lfo[(std::size_t) (sourceId - 5)];
        if (sourceId >= 16 && sourceId <= 23)
            return macro[(std::size_t) (sourceId - 16)];

        switch (sourceId)
        {
        case 5:
            return ampEnv;
        case 6:
            return filterEnv;
        case 7:
            return modEnv1;
        case 8:
            return modEnv2;
        case 13:
            return velocity;
        case 14:
            return note;
        case 15:
            return arpPosition;
        case 24:
            return deltaMod;
        case 25:
            return modWheel;
        default:
            return 0.0f;
        }
    }
};

static_assert (sizeof (ModSources) == 25 * sizeof (float));
