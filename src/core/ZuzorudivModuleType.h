#pragma once

#include <array>

namespace Zuzorudiv
{
// The FX rack's module types. Stored and compared as int; the rack stores a module's type
// by its name in moduleTypeNames.
enum ModuleType : int
{
    Distortion = 0,
    EQ = 1, // the fixed three-band EQ
    Delay = 2,
    Reverb = 3,
    Chorus = 4,
    Phaser = 5,
    Parallax = 6,
    Rerarera = 7,
    Prism = 8,
    Dynamics = 9,
    Unknown = 10,
    OrluneEQ = 11, // the six-band dynamic EQ
};

inline constexpr int kNumModuleTypeNames = 12;

// Stored names, indexed by the type's value.
inline constexpr std::array<const char*, kNumModuleTypeNames> moduleTypeNames{
    "Distortion", "EQ",       "Delay", "Reverb",   "Chorus",  "Phaser",
    "Parallax",   "Rerarera", "Prism", "Dynamics", "Unknown", "OrluneEQ",
};

// The stored name of a type value; any value outside 0..11 reads as "Unknown". Any thread.
constexpr const char* getModuleTypeName (int type) noexcept
{
    return (type >= 0 && type < kNumModuleTypeNames) ? moduleTypeNames[(std::size_t)type] : moduleTypeNames[Unknown];
}
} // namespace Zuzorudiv
