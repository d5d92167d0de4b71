#pragma once

#include <juce_core/juce_core.h>

namespace orlune::test
{
// How many draws took a juce::Random seeded with `seed` to the state of `after`; -1 when it is
// not within the first 100000 draws. Every draw (int, bool or float) advances the state once.
inline int drawsBetween (juce::int64 seed, const juce::Random& after)
{
    juce::Random reference (seed);
    for (int draws = 0; draws < 100000; ++draws)
    {
        if (reference.getSeed() == after.getSeed())
            return draws;
        reference.nextInt();
    }
    return -1;
}
} // namespace orlune::test
