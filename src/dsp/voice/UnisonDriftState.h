#pragma once

#include <array>
#include <cstdint>

// The slow random pitch drift of one unison voice: its own xorshift stream read in blocks of
// white noise, smoothed by a one-pole filter, plus a fixed per-note offset.
struct UnisonDriftState
{
    static constexpr int kBlockSize = 32;

    uint32_t rngState = 1;
    float current = 0.0f;     // smoothed value, -1..1
    float offsetCents = 0.0f; // fixed for the note
    std::array<float, kBlockSize> block{};
    int32_t index = 0;
};
