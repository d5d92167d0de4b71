#pragma once

#include "ui/modulation/LfoLiveValues.h"

#include <array>

namespace orlune::test::ui
{
// Published LFO values a test sets by hand: each LFO's output, phase and trace cycle, and
// its 256 trace bins (a bin marked `beingWritten` refuses to be read, as one the audio thread
// is writing does).
struct ScriptedLfoValues final : LfoLiveValues
{
    struct Entry
    {
        LfoTrace::Bin bin;
        bool beingWritten = false;
    };

    std::array<float, 8> outputs{};
    std::array<float, 8> phases{};
    std::array<int32_t, 8> cycles{};
    std::array<std::array<Entry, LfoTrace::kBins>, 8> trace{};

    float getOutput (int lfo) const noexcept override { return outputs[(size_t)lfo]; }
    float getPhase (int lfo) const noexcept override { return phases[(size_t)lfo]; }
    int32_t getCycle (int lfo) const noexcept override { return cycles[(size_t)lfo]; }
    bool readBin (int lfo, int bin, LfoTrace::Bin& out) const noexcept override
    {
        const auto& entry = trace[(size_t)lfo][(size_t)bin];
        if (entry.beingWritten)
            return false;
        out = entry.bin;
        return true;
    }

    // Bin b of the LFO holds `value`, written in cycle `cycle`.
    void write (int lfo, int b, int32_t cycle, float value)
    {
        trace[(size_t)lfo][(size_t)b].bin = {cycle, ((float)b + 0.5f) / (float)LfoTrace::kBins, value};
    }
};
} // namespace orlune::test::ui
