#pragma once

#include <juce_core/juce_core.h>

namespace orlune::test
{
// A voice draws its note's seed (unison phases, drift, sample start) from JUCE's process-wide
// generator when the note starts. For the life of this object that generator runs from `seed`,
// so the notes started meanwhile repeat from run to run, sample for sample; afterwards it goes
// on from where it was, so what else in the process draws from it (fresh file names) keeps its
// own sequence.
//
// Random::setSeed() cannot do this: on the process-wide generator it asserts and returns,
// leaving the generator as it was. Assigning a generator seeded as asked does.
class SeededSystemRandom
{
public:
    explicit SeededSystemRandom (juce::int64 seed)
        : outer (juce::Random::getSystemRandom())
    {
        juce::Random::getSystemRandom() = juce::Random (seed);
    }

    ~SeededSystemRandom() { juce::Random::getSystemRandom() = outer; }

private:
    juce::Random outer;

    JUCE_DECLARE_NON_COPYABLE (SeededSystemRandom)
};
} // namespace orlune::test
