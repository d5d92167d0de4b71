// ZOZ flux: each oscillator's live-mutated copy of the table it plays, re-mutated on the Dedav
// worker whenever its mode, seed, source switch, SMF controls or the table itself change (at
// most every 40 ms), and handed to the voices with the oscillator's other tables.
#include "processor/mutation/ZOZFlux.h"

#include "dsp/generators/BoundedConversions.h"
#include "processor/mutation/MutationSeeds.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"

namespace
{
// Least time between two requests the poll makes for one oscillator. ensureZOZFluxReadyForOsc does
// not wait for it.
constexpr uint32_t kMinRequestSpacingMs = 40;
// Valid modes are 0 to 7, so the fallback normalisation in ensureZOZFluxReadyForOsc divides by 7.
constexpr int kNumMutationModes = 8;
constexpr int kDefaultMutationMode = 2;

// The seeds are properties of the state tree, not parameters, so they are read and written through
// apvts.state.
const juce::Identifier fluxSeedProperty[] = {"OSC1_DNAFLUX_SEED", "OSC2_DNAFLUX_SEED"};
const char* const fluxModeParameter[] = {"OSC1_DNAFLUX_MODE", "OSC2_DNAFLUX_MODE"};

// A null pointer stands for a parameter the tree lacks; the caller's default then applies.
float rawOr (const std::atomic<float>* raw, float absent) noexcept
{
    return raw != nullptr ? raw->load() : absent;
}

// A raw value truncated to an integer; NaN and far-out values are limited first.
int truncatedOr (const std::atomic<float>* raw, int absent) noexcept
{
    if (raw == nullptr)
        return absent;
    // Converting a float that int cannot hold is undefined, hence the limit before the cast. The
    // cast drops the fraction, so 2.9 gives 2.
    return (int)ORLUNE::Generators::Bounded::clamp (raw->load(), -1.0e6f, 1.0e6f);
}

bool sameSmf (float a, float b) noexcept
{
    // An absolute tolerance, so rounding noise in a control does not queue another mutation.
    return std::abs (a - b) <= 1.0e-6f;
}
} // namespace

namespace ORLUNE
{
// h is already moved from when the body runs, so the lookups go through host. The pointers belong
// to the parameter tree, which must outlive this object.
ZOZFlux::ZOZFlux (Host h) : host (std::move (h))
{
    for (int osc = 1; osc <= 2; ++osc)
    {
        // Builds IDs such as OSC1_DNAFLUX_SMF_DENSITY.
        const auto raw = [this, osc] (const char* suffix)
        { return host.apvts.getRawParameterValue ("OSC" + juce::String (osc) + "_DNAFLUX_" + suffix); };
        auto& p = parameters[(size_t)(osc - 1)];
        p.enable = raw ("ENABLE");
        p.mode = raw ("MODE");
        p.sourceForge = raw ("SOURCE_FORGE");
        p.density = raw ("SMF_DENSITY");
        p.decay = raw ("SMF_DECAY");
        p.gain = raw ("SMF_GAIN");
    }
}

int ZOZFlux::resolveZOZFluxModeChoiceIndex (int mode) noexcept
{
    // 7 stays 7, while 8 and -1 both become 2.
    return mode >= 0 && mode < kNumMutationModes ? mode : kDefaultMutationMode;
}

// Expects k to be 0 or 1 and the mode to be resolved already; neither is checked here.
ZOZFluxSettings ZOZFlux::currentZOZFluxSettings (size_t k, int mode,
                                                                                       int64_t seed) const
{
    const auto& p = parameters[k];
    ZOZFluxSettings settings;
    settings.mode = mode;
    settings.amount = 1.0f;
    settings.seed = seed;
    settings.smfDensity = rawOr (p.density, 1.0f);
    settings.smfDecay = rawOr (p.decay, 1.0f);
    settings.smfGain = rawOr (p.gain, 1.0f);
    settings.sourceForge = rawOr (p.sourceForge, 0.0f) > 0.5f;
    return settings;
}

// Repairs the mode and the seed first, then records the request and queues it, so the queued
// settings match what the parameter and the state now hold.
int ZOZFlux::ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed)
{
    if (osc != 1 && osc != 2)
        return -1;
    const auto k = (size_t)(osc - 1);
    const auto& p = parameters[k];
    // Written as a negated comparison so that a NaN counts as off.
    if (!(rawOr (p.enable, 0.0f) > 0.5f))
        return -1;

    const int mode = truncatedOr (p.mode, kDefaultMutationMode);
    const int resolved = resolveZOZFluxModeChoiceIndex (mode);
    if (resolved != mode)
    {
        if (auto* parameter = host.apvts.getParameter (fluxModeParameter[k]))
        {
            float normalised = (float)resolved / (float)(kNumMutationModes - 1);
            // A choice parameter normalises by its own list length: with 8 entries mode 2 becomes
            // 2/7, about 0.286. A list of fewer than two entries would divide by zero or less, so
            // it gets 0.
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
                normalised = choice->choices.size() < 2 ? 0.0f : (float)resolved / (float)(choice->choices.size() - 1);
            // The gesture brackets the write so the host sees it as one complete edit.
            parameter->beginChangeGesture();
            // With only two choices mode 2 would give 2/1, so the value is capped at 1.
            parameter->setValueNotifyingHost (std::min (normalised, 1.0f));
            parameter->endChangeGesture();
        }
    }

    auto seed = seedFromVar (host.apvts.state.getProperty (fluxSeedProperty[k]));
    // Seed 0 means that none has been drawn yet.
    if (forceNewSeed || seed == 0)
    {
        const auto fresh = drawFreshZOZFluxSeed (seed);
        if (fresh != seed)
        {
            // No undo manager is passed, so drawing a seed adds no undo step.
            host.apvts.state.setProperty (fluxSeedProperty[k], (juce::int64)fresh, nullptr);
            seed = fresh;
        }
    }

    const auto settings = currentZOZFluxSettings (k, resolved, seed);

    // Recorded before queueing, so the next poll finds the settings unchanged and does not queue
    // the same mutation again.
    zozFluxLastRequests[k] = ZOZFluxRequestRecord::of (settings, millisecondClock());
    zozFluxActive[k].store (true);
    requestZOZFluxRegenerate (osc, settings);
    host.changes.sendChangeMessage();
    return resolved;
}

std::shared_ptr<const WavetableSet> ZOZFlux::chooseZOZFluxSource (size_t k, bool sourceForge)
{
    std::shared_ptr<const WavetableSet> source;
    // One lock covers the whole choice because the _NoLock getters rely on it. The returned shared
    // pointer keeps the table alive after the lock is released.
    const juce::ScopedLock lock (host.tablesLock);
    if (sourceForge)
        source = host.forge.getForgeWavetableForOsc_NoLock ((int)k + 1);
    else if (host.mutation.isPlayingMutatedTable ((int)k + 1))
        source = host.mutation.getMutatedWavetableForOsc_NoLock ((int)k + 1);
    else if (const int slot = truncatedOr (host.tableParameters[k], 0); slot >= 1)
        source = host.catalog.getSet (slot);
    // Reached for a slot below 1 and also when the preferred table is missing, for example with
    // the Dedav switch on before that table exists.
    if (source == nullptr)
        source = host.catalog.getSet (1);
    return source;
}

// Leaves the last-request record alone; ensureZOZFluxReadyForOsc and pollZOZFluxForOsc write it
// before they call this.
void ZOZFlux::requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings)
{
    if (osc != 1 && osc != 2)
        return;
    const auto k = (size_t)(osc - 1);

    auto source = chooseZOZFluxSource (k, settings.sourceForge);
    if (source == nullptr)
        return;

    // Must come before the move below empties source. Only a weak reference is kept, so this does
    // not hold an old table in memory.
    zozFluxSources[k] = source;
    // Whatever amount the caller passed, the mutation runs at full amount.
    settings.amount = 1.0f;
    host.forge.queueZOZFluxJob ({osc, settings, std::move (source), nullptr});
}

void ZOZFlux::clearZOZFlux (int osc)
{
    if (osc != 1 && osc != 2)
        return;
    const auto k = (size_t)(osc - 1);

    host.forge.clearZOZFluxJobsOf (osc);
    // Declared outside the locked block so that, if this was the last reference, the table is
    // freed after the lock is released.
    std::shared_ptr<const WavetableSet> released;
    {
        const juce::ScopedLock lock (host.tablesLock);
        released = std::exchange (zozFluxWavetables[k], nullptr);
    }
    zozFluxActive[k].store (false);
    // With the source forgotten, a poll after switching on again sees a changed source and
    // requests a new mutation.
    zozFluxSources[k].reset();
    host.tablesChanged();
}

void ZOZFlux::installZOZFluxResult (ZOZFluxJob& job)
{
    // A job without a result leaves the table that is playing in place.
    if (job.result == nullptr)
        return;

    if (job.osc == 1 || job.osc == 2)
    {
        const auto k = (size_t)(job.osc - 1);
        std::shared_ptr<const WavetableSet> replaced = std::move (job.result);
        {
            const juce::ScopedLock lock (host.tablesLock);
            // The swap keeps the locked section short; the old table is let go only after the lock
            // is released.
            std::swap (zozFluxWavetables[k], replaced);
        }
        // A result that arrives after clearZOZFlux raises the flag again, so with the flux still
        // off the next poll clears it once more.
        zozFluxActive[k].exchange (true);
    }
    host.tablesChanged();
}

void ZOZFlux::pollZOZFluxForOsc (int osc, uint32_t nowMs)
{
    if (osc != 1 && osc != 2)
        return;
    const auto k = (size_t)(osc - 1);
    const auto& p = parameters[k];

    if (!(rawOr (p.enable, 0.0f) > 0.5f))
    {
        // The flag limits the clearing to one poll, so an idle oscillator does not call
        // tablesChanged on every tick.
        if (zozFluxActive[k].load())
            clearZOZFlux (osc);
        return;
    }

    const int mode = truncatedOr (p.mode, 0);
    const int resolved = resolveZOZFluxModeChoiceIndex (mode);
    const auto seed = seedFromVar (host.apvts.state.getProperty (fluxSeedProperty[k]));
    // ensureZOZFluxReadyForOsc writes the repaired values back and makes the request itself, so
    // this poll is finished.
    if (resolved != mode || seed == 0)
    {
        ensureZOZFluxReadyForOsc (osc, false);
        return;
    }

    const auto settings = currentZOZFluxSettings (k, mode, seed);

    // The table it mutates counts as a control too: a new table choice, a restored sound or a
    // new Dedav or mutated table is mutated afresh, so the flux never plays an earlier table.
    const auto source = chooseZOZFluxSource (k, settings.sourceForge);
    // No source counts as unchanged because nothing could be queued from it. An expired reference
    // locks to null and therefore counts as a changed table.
    const bool sameSource = source == nullptr || source == zozFluxSources[k].lock();

    auto& last = zozFluxLastRequests[k];
    const bool unchanged = sameSource && last.mode == settings.mode && last.seed == settings.seed
                           && last.sourceForge == settings.sourceForge && sameSmf (last.smfDensity, settings.smfDensity)
                           && sameSmf (last.smfDecay, settings.smfDecay) && sameSmf (last.smfGain, settings.smfGain);
    if (unchanged && zozFluxActive[k].load())
        return;

    // The record keeps the older values until a request is made, so the last change is
    // always requested once the spacing allows.
    if ((uint32_t)(nowMs - last.requestTimeMs) < kMinRequestSpacingMs)
        return;
    last = ZOZFluxRequestRecord::of (settings, nowMs);
    requestZOZFluxRegenerate (osc, settings);
}

bool ZOZFlux::awaitsTable() const
{
    const juce::ScopedLock lock (host.tablesLock);
    // True when the switch and the presence of a table disagree, in either direction, for at least
    // one oscillator.
    for (size_t k = 0; k < parameters.size(); ++k)
        if ((rawOr (parameters[k].enable, 0.0f) > 0.5f) != (zozFluxWavetables[k] != nullptr))
            return true;
    return false;
}

// The getters do not reject other numbers: anything but 1 reads the second oscillator.
bool ZOZFlux::isZOZFluxActive (int osc) const noexcept
{
    return zozFluxActive[osc == 1 ? 0 : 1].load();
}

// The pointer is copied under the lock because another thread must not read it while it is being
// replaced.
std::shared_ptr<const WavetableSet> ZOZFlux::getZOZFluxWavetableForOsc (int osc) const
{
    const juce::ScopedLock lock (host.tablesLock);
    return zozFluxWavetables[osc == 1 ? 0 : 1];
}

std::shared_ptr<const WavetableSet> ZOZFlux::getZOZFluxSourceForOsc (int osc) const
{
    return zozFluxSources[osc == 1 ? 0 : 1].lock();
}

ZOZFluxRequestRecord ZOZFlux::getZOZFluxLastRequest (int osc) const
{
    return zozFluxLastRequests[osc == 1 ? 0 : 1];
}

// Returns a reference into the array, so use it only while the lock is held, or copy it first.
const std::shared_ptr<const WavetableSet>& ZOZFlux::getZOZFluxWavetableForOsc_NoLock (int osc) const noexcept
{
    return zozFluxWavetables[osc == 1 ? 0 : 1];
}

// The clock is read once, so both oscillators measure their spacing from the same time.
void ZOZFlux::pollBothOscillators()
{
    const auto now = millisecondClock();
    pollZOZFluxForOsc (1, now);
    pollZOZFluxForOsc (2, now);
}

// Reads only atomics and takes no lock. The active flag keeps the timer polling after a switch-off
// until the table is cleared.
bool ZOZFlux::needsPolling() const noexcept
{
    for (size_t k = 0; k < parameters.size(); ++k)
        if (rawOr (parameters[k].enable, 0.0f) > 0.5f || zozFluxActive[k].load())
            return true;
    return false;
}

void ZOZFlux::setMillisecondClock (std::function<uint32_t()> clock)
{
    // The clock is never left empty, since calling an empty std::function throws.
    millisecondClock = clock ? std::move (clock) : [] { return juce::Time::getMillisecondCounter(); };
}
} // namespace ORLUNE
