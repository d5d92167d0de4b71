#pragma once

#include "dsp/generators/BoundedConversions.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace ORLUNE::Generators
{
// The random walk of a recipe's mutate: each step moves a value by up to half its scale times
// the mutation amount, either way, and limits it. A non-finite amount moves nothing. One walk
// per mutate call, freshly seeded.
class MutationWalk
{
public:
    explicit MutationWalk (float amountToUse)
        : amount (std::isfinite (amountToUse) ? amountToUse : 0.0f)
    {
        random.setSeedRandomly();
    }

    // `value` moved by (u - 0.5) x scale x amount, u uniform in [0, 1), limited to [lo, hi].
    void step (float& value, float scale, float lo = 0.0f, float hi = 1.0f)
    {
        value = Bounded::clamp (value + (random.nextFloat() - 0.5f) * scale * amount, lo, hi);
    }

    // The amount, 0 when it was not finite.
    const float amount;
    // The walk's generator, for the draws a recipe makes beside its steps.
    juce::Random random;
};
} // namespace ORLUNE::Generators
