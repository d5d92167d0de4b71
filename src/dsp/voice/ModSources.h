#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

    // True when every source whose id has its bit set in sourceMask (bit n for id n) holds
    // the same value, bit for bit, in a and b.
    static bool sameValues (const ModSources& a, const ModSources& b, uint32_t sourceMask) noexcept
    {
        for (uint32_t m = sourceMask; m != 0; m &= m - 1)
        {
            const int id = std::countr_zero (m);
            if (std::bit_cast<uint32_t> (a.valueOf (id)) != std::bit_cast<uint32_t> (b.valueOf (id)))
                return false;
        }
        return true;
    }
};

static_assert (sizeof (ModSources) == 25 * sizeof (float));
