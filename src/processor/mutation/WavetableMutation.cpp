// Offline wavetable mutation: an oscillator's library table becomes its mutated table, or its
// Dedav design is rendered again and replaced by its mutation. The seeds are stored in the
// sound state so that a restore (or an automatic re-mutation) rebuilds the same table.
#include "processor/mutation/WavetableMutation.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/ForgeTableRenderer.h"
#include "dsp/generators/MutatorEngine.h"
#include "processor/mutation/MutationControls.h"
#include "processor/mutation/MutationSeeds.h"
#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/forge/ForgeTables.h"

namespace
{
// Sound-state property names of one oscillator; the rows below fill the fields by position, so
// both orders must change together.
struct MutationProperties
{
    juce::Identifier isMutated, sourceTable, seed, forgeSeed, autoMutate, forgeJson;
};

// Row 0 belongs to oscillator 1 and row 1 to oscillator 2, hence the osc - 1 index. The names are
// the keys of saved sounds, so renaming one would lose what is stored under it.
const MutationProperties mutationProperties[] = {
    {"OSC1_IS_MUTATED", "OSC1_MUTATE_SRC_TABLE", "OSC1_MUTATE_SEED", "OSC1_FORGE_MUTATE_SEED",
     "OSC1_AUTO_MUTATE_ENABLED", "OSC1_FORGE_JSON"},
    {"OSC2_IS_MUTATED", "OSC2_MUTATE_SRC_TABLE", "OSC2_MUTATE_SEED", "OSC2_FORGE_MUTATE_SEED",
     "OSC2_AUTO_MUTATE_ENABLED", "OSC2_FORGE_JSON"}};

// A raw value truncated to an integer (0 for a missing parameter); NaN and far-out values are
// limited first.
int truncatedOrZero (const std::atomic<float>* raw) noexcept
{
    return raw != nullptr ? (int)ORLUNE::Generators::Bounded::clamp (raw->load(), -1.0e6f, 1.0e6f) : 0;
}

float rawOrZero (const std::atomic<float>* raw) noexcept
{
    return raw != nullptr ? raw->load() : 0.0f;
}

// A stored slot number (an int, or its text after a reload).
int slotFromVar (const juce::var& value)
{
    // Limited before narrowing, so that a stored 4294967297 becomes 1000000 instead of wrapping to
    // slot 1.
    return (int)juce::jlimit ((int64_t)-1, (int64_t)1000000, ORLUNE::seedFromVar (value));
}
} // namespace

namespace ORLUNE
{
WavetableMutation::WavetableMutation (Host h) : host (std::move (h))
{
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto k = (size_t)(osc - 1);
        mutateModeParameters[k] = host.apvts.getRawParameterValue ("OSC" + juce::String (osc) + "_MUTATE_MODE");
        mutateAmountParameters[k] = host.apvts.getRawParameterValue ("OSC" + juce::String (osc) + "_MUTATE_AMOUNT");
    }
    // Empty sets rather than null pointers, so the getters have a table to return before the first
    // mutation.
    for (auto& table : mutatedWavetables)
        table = std::make_shared<WavetableSet>();
    mutationRandom.setSeed (juce::Time::currentTimeMillis());
}

// The seed alone does not fix the result: mode, amount and the SMF controls are read at the time
// of the call. A restore must therefore have set these parameters before it rebuilds a table.
// Callers treat a null result as failure.
std::shared_ptr<WavetableSet> WavetableMutation::mutateForOsc (int osc, const WavetableSet& source,
                                                                     int64_t seed) const
{
    const auto k = (size_t)(osc - 1);
    const auto controls = loadOfflineMutationControlsForOsc (host.apvts, osc);
    // A local generator started from the seed gives the engine the same random sequence at each
    // repeat, whatever was drawn elsewhere.
    juce::Random random (seed);
    return MutatorEngine::generate (source, (MutatorEngine::MutatorMode)truncatedOrZero (mutateModeParameters[k]),
                                    rawOrZero (mutateAmountParameters[k]), random, controls[0], controls[1], controls[2]);
}

// Chooses a slot and a seed, builds the table, and only then installs it and writes the state, so
// a failure on the way leaves the former mutation and its stored values as they were.
bool WavetableMutation::applyWavetableMutation (int osc, MutationSeedPolicy policy)
{
    if (osc != 1 && osc != 2)
        return false;
    const auto k = (size_t)(osc - 1);
    const auto& names = mutationProperties[k];
    const int current = truncatedOrZero (host.tableParameters[k]);

    int slot = current;
    int64_t seed = 0;
    if (policy == MutationSeedPolicy::FreshRandom)
    {
        seed = drawFreshMutationSeed (mutationRandom);
    }
    else
    {
        const auto& state = host.apvts.state;
        const auto storedSeed = seedFromVar (state.getProperty (names.seed));
        // Slot and seed are taken together or not at all, since a seed repeats its table only on
        // the same source. With table 5 chosen but slot 3 and seed 42 stored, slot 3 is mutated
        // with 42.
        if ((bool)state.getProperty (names.isMutated, false) && state.hasProperty (names.sourceTable) && storedSeed != 0)
        {
            // The table mutated before is mutated again with the same seed.
            slot = slotFromVar (state.getProperty (names.sourceTable));
            seed = storedSeed;
        }
        else
        {
            // Derived from the chosen table, so repeating the call without a stored mutation gives
            // the same seed again.
            seed = makeStableAutoMutationSeed (osc, false, "table:" + juce::String (current));
        }
    }

    // Slots count from 1 here but from 0 in getWavetableSet, so slot 5 reads index 4. A missing
    // table parameter reads as 0 and ends here.
    if (slot <= 0 || seed == 0)
        return false;
    const auto source = host.slots.getWavetableSet (slot - 1);
    if (source == nullptr)
        return false;
    auto result = mutateForOsc (osc, *source, seed);
    if (result == nullptr)
        return false;

    // The table must be in place before tablesChanged hands tables to the voices, or they would be
    // given the previous one.
    installMutatedWavetable (osc, std::move (result));
    host.apvts.state.setProperty (names.isMutated, true, nullptr);
    host.apvts.state.setProperty (names.sourceTable, slot, nullptr);
    // The slot is stored beside the seed because the table choice may differ by the time of a
    // restore. The cast picks the integer type juce::var accepts, as int64_t can be a distinct
    // type on some platforms.
    host.apvts.state.setProperty (names.seed, (juce::int64)seed, nullptr);
    host.tablesChanged();
    // The message is delivered asynchronously, so listeners run after the state and tables are
    // both up to date.
    host.changes.sendChangeMessage();
    return true;
}

// Takes its source from the live design instead of a slot. The result goes to ForgeTables, so this
// path leaves mutatedWavetables, the played flag and OSCn_IS_MUTATED untouched.
bool WavetableMutation::applyForgeWavetableMutation (int osc, MutationSeedPolicy policy)
{
    if (osc != 1 && osc != 2)
        return false;
    const auto k = (size_t)(osc - 1);
    const auto& names = mutationProperties[k];

    int64_t seed = 0;
    if (policy == MutationSeedPolicy::FreshRandom)
    {
        seed = drawFreshMutationSeed (mutationRandom);
    }
    else
    {
        seed = seedFromVar (host.apvts.state.getProperty (names.forgeSeed));
        // The hash of the design text serves only until a seed is stored. A successful run stores
        // the one it used, so later stable runs keep that seed even if the design has been edited
        // since.
        if (seed == 0)
        {
            const auto jsonHash = host.apvts.state.getProperty (names.forgeJson).toString().hashCode64();
            seed = makeStableAutoMutationSeed (osc, true, "forge:" + juce::String (jsonHash));
        }
    }

    // The design rendered as the worker renders it, without cleaning the corner frames.
    juce::AudioBuffer<float> rendered;
    DSP::ForgeTableRenderer::render (host.forge.getLiveForgePreset (osc), rendered, false);
    const auto* samples = rendered.getReadPointer (0);
    // A temporary set holding a copy of channel 0; it serves as the mutation's source and is
    // dropped on return.
    WavetableSet design;
    design.loadFromFloatVector (std::vector<float> (samples, samples + rendered.getNumSamples()),
                                std::string ("Temp for Mutate"));

    auto result = mutateForOsc (osc, design, seed);
    if (result == nullptr)
        return false;

    // The mutated frames become the oscillator's Dedav table, named as a render of it.
    result->name = osc == 1 ? "Live Dedav 1" : "Live Dedav 2";
    // The name is set before this line because the set is handed over as const and result is empty
    // afterwards.
    host.forge.updateForgeWavetable (std::shared_ptr<const WavetableSet> (std::move (result)), osc);
    host.apvts.state.setProperty (names.forgeSeed, (juce::int64)seed, nullptr);
    return true;
}

// Returns without touching the table or the played flag when nothing is stored or the source is
// absent. The caller must therefore clear the flag first and assign the voices afterwards, as
// syncAWCFromState does.
void WavetableMutation::rebuildMutatedWavetableFromState (int osc)
{
    const auto& names = mutationProperties[osc == 1 ? 0 : 1];
    if (!(bool)host.apvts.state.getProperty (names.isMutated, false))
        return;

    // The stored mutation of the stored source slot, with the oscillator's mutation controls.
    const int slot = slotFromVar (host.apvts.state.getProperty (names.sourceTable, 1));
    // A missing slot property reads as 1 and passes, while text without digits reads as 0 and is
    // refused.
    if (slot < 1 || slot > RealtimeWavetableSlots::kNumSlots)
        return;
    const auto source = host.slots.getWavetableSet (slot - 1);
    if (source == nullptr)
        return;
    if (auto result = mutateForOsc (osc, *source, seedFromVar (host.apvts.state.getProperty (names.seed))))
        installMutatedWavetable (osc, std::move (result));
}

void WavetableMutation::installMutatedWavetable (int osc, std::shared_ptr<const WavetableSet> table)
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    {
        // Table and flag change under one lock, so a caller holding it cannot see the new table
        // with the old flag.
        const juce::ScopedLock lock (host.tablesLock);
        std::swap (mutatedWavetables[k], table);
        wavetableIsMutated[k].store (true);
    }
    // `table` now holds the replaced one, released here after the lock.
}

// The copy made under the lock shares ownership, so the table outlives a replacement while the
// caller uses it.
std::shared_ptr<const WavetableSet> WavetableMutation::getMutatedWavetableForOsc (int osc) const
{
    const juce::ScopedLock lock (host.tablesLock);
    return mutatedWavetables[osc == 1 ? 0 : 1];
}

bool WavetableMutation::isAutoMutateEnabled (int osc) const
{
    if (osc != 1 && osc != 2)
        return false;
    return (bool)host.apvts.state.getProperty (mutationProperties[(size_t)(osc - 1)].autoMutate, false);
}

void WavetableMutation::setAutoMutateEnabled (int osc, bool enabled)
{
    if (osc != 1 && osc != 2)
        return;
    host.apvts.state.setProperty (mutationProperties[(size_t)(osc - 1)].autoMutate, enabled, nullptr);
}

// Reads the flag without the lock, so it may change straight after; code that needs flag and table
// to match holds the lock and calls getPlayedMutatedWavetable_NoLock.
bool WavetableMutation::isPlayingMutatedTable (int osc) const noexcept
{
    return wavetableIsMutated[osc == 1 ? 0 : 1].load();
}

void WavetableMutation::stopPlayingMutatedTable (int osc) noexcept
{
    wavetableIsMutated[osc == 1 ? 0 : 1].store (false);
}

// Returns a reference to the member itself, which an installation swaps, so it must not be used
// after the lock is released.
const std::shared_ptr<const WavetableSet>& WavetableMutation::getMutatedWavetableForOsc_NoLock (int osc) const noexcept
{
    return mutatedWavetables[osc == 1 ? 0 : 1];
}

std::shared_ptr<const WavetableSet> WavetableMutation::getPlayedMutatedWavetable_NoLock (int osc) const
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    // Returns an owning copy, which a caller can keep across a change and give to
    // putBackPlayedMutatedWavetable_NoLock.
    return wavetableIsMutated[k].load() ? mutatedWavetables[k] : nullptr;
}

void WavetableMutation::putBackPlayedMutatedWavetable_NoLock (int osc, std::shared_ptr<const WavetableSet> kept)
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    // Noted before the move, which leaves kept null.
    const bool played = kept != nullptr;
    if (played)
        mutatedWavetables[k] = std::move (kept);
    wavetableIsMutated[k].store (played);
}
} // namespace ORLUNE
