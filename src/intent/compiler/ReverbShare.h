#pragma once

// How much of a rack Reverb's output its wet is, as the engine's mix law plays it: the dry
// at 1 − mix, Legacy's wet at the square of the mix (it takes the mix as its wet level and its
// output stage applies it again) and the other engines' wet at the mix itself. A Transform
// that asks for more or less reverb moves this share by a number of decibels, so that it is
// as much more or less on every engine and at every mix. Pure functions; any thread.
namespace orlune::intent
{
// The wet gain over the dry gain at `mix` on `engine` (0 Legacy, 1..3), in dB; -200 at mix 0.
float reverbWetOverDryDb (int engine, float mix) noexcept;

// The mix at which the engine plays its wet `dB` over its dry, within 0 .. 0.98.
float reverbMixForWetOverDryDb (int engine, float dB) noexcept;
} // namespace orlune::intent
