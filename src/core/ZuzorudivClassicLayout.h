#pragma once

#include <utility>

namespace orlune::state
{
// The six classic effects and their lanes: the rack of a state without a chain tree, and the
// layout of older sounds' fixed effects.
inline constexpr std::pair<const char*, int> kClassicZuzorudivLayout[] = {
    {"Distortion", 0}, {"EQ", 1}, {"Delay", 2}, {"Reverb", 3}, {"Chorus", 4}, {"Phaser", 5}};
} // namespace orlune::state
