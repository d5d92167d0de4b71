#pragma once

#include <cstdint>

namespace orlune
{
// The two comparison slots of the preset manager. Code that receives a slot treats any value
// other than A as B.
enum class ABSlot : std::int32_t
{
    A = 0,
    B = 1
};
} // namespace orlune
