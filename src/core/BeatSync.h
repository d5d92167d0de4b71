#pragma once

#include <array>

// Tempo-synced note divisions shared by the envelopes, the voice's host sync and the
// tempo-synced effects. Index 0..15 follows the order of the sync-rate choice lists.
namespace BeatSync
{
// Length of each division in beats: "4 Bars", "2 Bars", "1 Bar", "1/2", "1/2D", "1/2T",
// "1/4", "1/4D", "1/4T", "1/8", "1/8D", "1/8T", "1/16", "1/16D", "1/16T", "1/32".
inline constexpr std::array<float, 16> kDurations{
    16.0f,      8.0f, 4.0f,  2.0f,        3.0f,  1.3333334f, 1.0f,        1.5f,
    0.6666667f, 0.5f, 0.75f, 0.33333334f, 0.25f, 0.375f,     0.16666667f, 0.125f,
};

// Seconds one division lasts at a tempo in beats per minute.
inline constexpr double secondsFor (double beats, double bpm) noexcept
{
    return 60.0 / bpm * beats;
}
} // namespace BeatSync
