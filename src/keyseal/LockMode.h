#pragma once

#include <cstdint>

namespace ORLUNE::KeySeal
{
// How a lock's stored value is read: Relative is a signed travel -1..1 away from the
// sound's own value, Absolute a 0..1 position in the target's range. Stored in the lock
// tree as "rel" and "abs"; carried by the compiled runtime as this byte.
enum class LockMode : std::uint8_t
{
    Relative = 0,
    Absolute = 1
};
} // namespace ORLUNE::KeySeal
