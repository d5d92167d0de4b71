#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Seeds of the wavetable mutations. A mutation rebuilt from its stored seed gives the same
// table, so the seeds that are derived (rather than drawn) are part of what a saved sound
// means. Any thread.
namespace ORLUNE
{
// The seed an automatic re-mutation uses when nothing is stored: the 64-bit string hash of
// "ORLUNE_AUTO_MUTATE_SEED|osc=" + osc + "|src=" + ("forge:" or "wt:") + key.
int64_t makeStableAutoMutationSeed (int osc, bool forge, const juce::String& key);
// The seed of a hash: the hash itself, except that 0 gives a fixed non-zero seed of its kind.
int64_t stableSeedFromHash (uint64_t hash, bool forge) noexcept;

// A fresh seed of an explicit mutation: the first non-zero draw of `random`.
int64_t drawFreshMutationSeed (juce::Random& random);
// A new ZOZ-flux seed, neither 0 nor `current`, from this thread's generator (seeded
// unpredictably on first use); after 8 failed draws, the wall clock mixed with one more draw.
int64_t drawFreshZOZFluxSeed (int64_t current);
// A seed stored in the sound state (a number, or its decimal text after a reload); 0 for
// anything else. Text beyond the 64-bit range saturates.
int64_t seedFromVar (const juce::var& value);

// The seed of a ZOZ-flux render asked for with seed 0: the wall clock mixed with a draw of
// this thread's generator.
int64_t drawZOZFluxRenderSeed();
} // namespace ORLUNE
