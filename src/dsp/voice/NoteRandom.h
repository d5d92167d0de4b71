#pragma once

#include "core/Lowbias32.h"

#include <cstdint>

// Deterministic per-note randomness: a seed hash that turns a note seed plus a fixed salt
// into a stream state, and xorshift32 streams. The same seed reproduces the same sound.
namespace NoteRandom
{
// A stream state from a hash input; an input of 0 gives 1 so that no stream starts at 0.
inline constexpr uint32_t seedState (uint32_t input) noexcept
{
    return input == 0 ? 1u : ORLUNE::lowbias32 (input);
}

// Advances a xorshift32 stream and returns its new value in [-1, 1).
inline float nextBipolar (uint32_t& s) noexcept
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (float)(s >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f;
}
} // namespace NoteRandom
