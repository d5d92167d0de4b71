#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orlune::ui
{
// The one way every atlas signature folds its inputs: seed ^= v + 0x9e3779b97f4a7c15 +
// (seed << 6) + (seed >> 2) on 64 bits. Signed integers are sign-extended and floats enter as
// their 32-bit patterns, so equal inputs always give equal signatures.
class WavetableAtlasSignature
{
public:
    explicit constexpr WavetableAtlasSignature (uint64_t seed) noexcept
        : value (seed)
    {
    }

    constexpr WavetableAtlasSignature& add (uint64_t v) noexcept
    {
        value ^= v + 0x9e3779b97f4a7c15ULL + (value << 6) + (value >> 2);
        return *this;
    }
    constexpr WavetableAtlasSignature& add (uint32_t v) noexcept { return add ((uint64_t)v); }
    constexpr WavetableAtlasSignature& add (int64_t v) noexcept { return add ((uint64_t)v); }
    constexpr WavetableAtlasSignature& add (int32_t v) noexcept { return add ((uint64_t)(int64_t)v); }
    constexpr WavetableAtlasSignature& add (bool v) noexcept { return add ((uint64_t)(v ? 1 : 0)); }
    WavetableAtlasSignature& add (float v) noexcept
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &v, sizeof (bits));
        return add ((uint64_t)bits);
    }
    // 32-bit enums of the atlas records.
    template <typename Enum, typename = std::enable_if_t<std::is_enum_v<Enum>>>
    constexpr WavetableAtlasSignature& add (Enum v) noexcept
    {
        return add ((int32_t)v);
    }

    constexpr uint64_t get() const noexcept { return value; }
    // The same, never 0 (0 stands for "never computed").
    constexpr uint64_t getNonZero() const noexcept { return value != 0 ? value : 1; }

private:
    uint64_t value;
};
} // namespace orlune::ui
