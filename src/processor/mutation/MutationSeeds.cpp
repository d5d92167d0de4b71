/*
 * Derives, draws and reads back the 64-bit seeds of the mutations, where a stored 0 counts as no
 * seed. Derived seeds hash a text and so repeat for the same oscillator and source, while fresh
 * ones come from a random generator. seedFromVar turns a stored number or its text back into an
 * integer.
 */
#include "processor/mutation/MutationSeeds.h"

#include <cmath>
#include <limits>

namespace ORLUNE
{
namespace
{
// One generator per thread lets callers on different threads draw without a lock.
juce::Random& threadRandom()
{
    thread_local juce::Random random; // seeded randomly when first used on a thread
    return random;
}
} // namespace

int64_t makeStableAutoMutationSeed (int osc, bool forge, const juce::String& key)
{
    // Changing this text changes the derived seeds; oscillator 1 with key table:5 hashes
    // ORLUNE_AUTO_MUTATE_SEED|osc=1|src=wt:table:5.
    const auto text = "ORLUNE_AUTO_MUTATE_SEED|osc=" + juce::String (osc) + "|src=" + (forge ? "forge:" : "wt:") + key;
    return stableSeedFromHash ((uint64_t)text.hashCode64(), forge);
}

int64_t stableSeedFromHash (uint64_t hash, bool forge) noexcept
{
    // applyWavetableMutation refuses seed 0, so a hash of 0 must not pass through.
    if (hash == 0)
        return forge ? (int64_t)0x4f6a9d3b21c5e77dULL : (int64_t)0x356b8f12d4e90c31ULL;
    return (int64_t)hash;
}

int64_t drawFreshMutationSeed (juce::Random& random)
{
    int64_t seed = 0;
    while (seed == 0)
        seed = random.nextInt64();
    return seed;
}

int64_t drawFreshZOZFluxSeed (int64_t current)
{
    auto& random = threadRandom();
    for (int attempt = 0; attempt < 8; ++attempt)
        if (const auto seed = random.nextInt64(); seed != 0 && seed != current)
            return seed;

    const auto seed = juce::Time::currentTimeMillis() ^ random.nextInt64();
    if (seed != 0)
        return seed;
    return current == 1 ? 2 : 1;
}

int64_t seedFromVar (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isBool())
        return (int64_t)(juce::int64)value;
    if (value.isDouble())
    {
        const double x = value;
        // The limits lie inside the int64_t range, since converting a double beyond it is
        // undefined.
        return std::isnan (x) ? 0 : (int64_t)juce::jlimit (-9.2e18, 9.2e18, x);
    }
    if (!value.isString())
        return 0;

    // Decimal digits after an optional sign, read without overflowing.
    const auto trimmed = value.toString().trim();
    auto text = trimmed.getCharPointer();
    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;
    const uint64_t limit = negative ? (uint64_t)std::numeric_limits<int64_t>::max() + 1
                                    : (uint64_t)std::numeric_limits<int64_t>::max();
    uint64_t magnitude = 0;
    for (; text.isDigit(); ++text)
    {
        const auto digit = (uint64_t)(*text - '0');
        // Overflow is tested by division before multiplying; once at the limit, further digits
        // leave it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // Negating as unsigned lets 2^63 become the lowest int64_t without signed overflow.
    return negative ? (int64_t)(0 - magnitude) : (int64_t)magnitude;
}

int64_t drawZOZFluxRenderSeed()
{
    return juce::Time::currentTimeMillis() ^ threadRandom().nextInt64();
}
} // namespace ORLUNE
