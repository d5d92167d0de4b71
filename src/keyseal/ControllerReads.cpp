/*
 * Answers questions about locks and effective parameter values, and couples replacement of the
 * whole sound state with a new publication. Note-dependent reads enter through lockForRead and
 * take the compiled runtime or lock list from readCache; the effective reads fall back to the
 * global value when the note, its eligibility or its lock gives nothing usable. Global reads load
 * the raw parameter atomics without the mutex. prepareStateSync locks, compiles the incoming root
 * and prepares its publication, and the object it returns carries the mutex until it is committed
 * or destroyed.
 */
#include "keyseal/Controller.h"

#include "keyseal/Document.h"
#include "keyseal/LockReadCache.h"
#include "keyseal/TargetRegistry.h"

#include <cmath>
#include <memory>
#include <utility>

// The controller's reads (answered from the live state, never from the published
// runtime) and its synchronisation with whole-state restores.
namespace ORLUNE::KeySeal
{
namespace
{
bool isValidNote (int note) noexcept
{
    return note >= 0 && note < kNoteCount;
}
} // namespace

// Nulling the source's pointer makes the moved-from object invalid, so only the new owner can
// commit.
Controller::PreparedStateSync::PreparedStateSync (PreparedStateSync&& other) noexcept
    : controller (std::exchange (other.controller, nullptr))
    , controllerLock (std::move (other.controllerLock))
    , publish (std::move (other.publish))
{
}

Controller::PreparedStateSync& Controller::PreparedStateSync::operator= (PreparedStateSync&& other) noexcept
{
    if (this != &other)
    {
        // Members are replaced in the order the destructor would release them: a publication
        // already held here goes before the mutex that covers it.
        publish = std::move (other.publish);
        controllerLock = std::move (other.controllerLock);
        controller = std::exchange (other.controller, nullptr);
    }

    return *this;
}

bool Controller::PreparedStateSync::commit()
{
    // A default-constructed, moved-from or already committed sync stops here, so a second commit
    // returns false and does nothing.
    if (controller == nullptr || !controllerLock.ownsLock() || !publish.isValid())
        return false;

    const bool published = publish.commit();
    // Done with the mutex still held and whether or not publishing succeeded, so the next reader
    // rebuilds from the new live tree instead of seeing locks of the replaced one.
    controller->readCache->invalidate();
    controller = nullptr;
    controllerLock.unlock();
    return published;
}

// The empty Lock owns nothing, so destroying it leaves the outer hold on the mutex in place.
OwnedMutex::Lock Controller::lockForRead()
{
    // A listener fired while this thread commits or holds a state sync reads the live
    // state as it stands instead of locking the mutex a second time.
    return mutex.isHeldByCurrentThread() ? OwnedMutex::Lock() : OwnedMutex::Lock (mutex);
}

// When the per-note hook is set it decides alone; targetEligible is then not consulted.
bool Controller::isEligibleForNote (TargetId target, int note) const
{
    if (callbacks.targetEligibleForNote)
        return callbacks.targetEligibleForNote (target, note);
    if (callbacks.targetEligible)
        return callbacks.targetEligible (target);
    return true;
}

std::vector<LockInfo> Controller::listLocks (int note)
{
    const auto lock = lockForRead();
    return readCache->locksOf (note);
}

bool Controller::readCompiledNote (int note, RuntimeNote& out)
{
    if (!isValidNote (note))
        return false;

    const auto lock = lockForRead();
    const auto* runtime = readCache->runtime();
    if (runtime == nullptr)
        return false;

    // Copied while the lock is held, because the cached runtime may be rebuilt after a later
    // change. On either failure above, `out` keeps its old contents.
    out = runtime->notes[(std::size_t)note];
    return true;
}

float Controller::readGlobalBase (TargetId target) const
{
    const auto& definition = TargetRegistry::definitionFor (target);
    // A target without a parameter in the tree has a null entry and reads as the start of its
    // range.
    if (const auto* raw = rawValues[definition.id])
        return raw->load();

    return definition.range.start;
}

int Controller::readGlobalDiscreteIndex (TargetId target) const
{
    const auto& definition = TargetRegistry::definitionFor (target);
    const auto lo = definition.minNativeIndex;
    const auto hi = definition.maxNativeIndex;

    const auto* raw = rawValues[definition.id];
    // A continuous target, a missing parameter and an empty index range all read as the minimum
    // index.
    if (!definition.isDiscrete || raw == nullptr || hi < lo)
        return lo;

    // Nearest integer with halves to even; NaN and values below the range read as the minimum.
    const auto rounded = std::nearbyint (static_cast<double> (raw->load()));
    // The negated comparison matters: comparisons with NaN are false, so NaN returns here, whereas
    // `rounded < lo` would let it reach the integer cast.
    if (!(rounded >= lo))
        return lo;

    // Capped as a double before the cast, since converting a value outside the int range is
    // undefined. With indices 0..3, a raw 2.5 rounds to 2, while 3.5 rounds to 4 and is capped to
    // 3.
    return static_cast<int> (juce::jmin (rounded, static_cast<double> (hi)));
}

float Controller::readEffectiveNoteBase (int note, TargetId target)
{
    const auto base = readGlobalBase (target);
    const auto& definition = TargetRegistry::definitionFor (target);

    // Eligibility is asked before the mutex is taken, so the hook may read the controller.
    // Discrete targets get the plain global value here; their locks are resolved by
    // readEffectiveDiscreteIndex.
    if (!isValidNote (note) || definition.isDiscrete || !isEligibleForNote (target, note))
        return base;

    const auto lock = lockForRead();
    const auto* runtime = readCache->runtime();
    if (runtime == nullptr)
        return base;

    if (const auto* noteLock = runtime->notes[(std::size_t)note].lockFor (target))
        return TargetRegistry::resolveBase (definition, base, noteLock->mode, noteLock->value);

    return base;
}

int Controller::readEffectiveDiscreteIndex (int note, TargetId target)
{
    const auto& definition = TargetRegistry::definitionFor (target);
    if (!definition.isDiscrete)
        return definition.minNativeIndex;

    const auto global = readGlobalDiscreteIndex (target);
    if (!isValidNote (note) || !isEligibleForNote (target, note))
        return global;

    // Holds the index beyond the inner scope, which ends the lock before the hook below is called.
    int locked = 0;
    {
        const auto lock = lockForRead();
        const auto* runtime = readCache->runtime();
        if (runtime == nullptr)
            return global;

        const auto* noteLock = runtime->notes[(std::size_t)note].lockFor (target);
        if (noteLock == nullptr)
            return global;

        locked = noteLock->nativeIndex;
    }

    if (locked < definition.minNativeIndex || locked > definition.maxNativeIndex)
        return global;

    // Asked after the mutex is released: the predicate may read the controller itself.
    if (callbacks.discreteValueAllowed && !callbacks.discreteValueAllowed (target, note, locked))
        return global;

    return locked;
}

bool Controller::isTargetEligible (const juce::String& parameterId, int note) const
{
    const auto* definition = TargetRegistry::findByPersistentId (parameterId);
    if (definition == nullptr || !isValidNote (note))
        return false;

    return isEligibleForNote (definition->id, note);
}

bool Controller::isTargetEligibleWithoutNote (TargetId target) const
{
    // The bounds test comes first, so the hook is not called with an id outside the target table.
    return target < kTargetCount && (!callbacks.targetEligible || callbacks.targetEligible (target));
}

bool Controller::isDiscreteValueAllowed (TargetId target, int note, int nativeIndex) const
{
    const auto& definition = TargetRegistry::definitionFor (target);
    // The hook can only narrow the choice: an index outside the target's range is refused without
    // asking it, and an empty range allows no index.
    if (!isValidNote (note) || !definition.isDiscrete || definition.maxNativeIndex < definition.minNativeIndex ||
        nativeIndex < definition.minNativeIndex || nativeIndex > definition.maxNativeIndex)
        return false;

    return !callbacks.discreteValueAllowed || callbacks.discreteValueAllowed (target, note, nativeIndex);
}

Controller::PreparedStateSync Controller::prepareStateSync (const juce::ValueTree& newRoot, juce::String* error)
{
    // A restore started by a listener during a commit, or while another sync is alive on this
    // thread, would wait for a mutex the thread already holds.
    if (mutex.isHeldByCurrentThread())
    {
        if (error != nullptr)
            *error = "Key Seal is busy committing another change; state replacement was not committed.";
        return {};
    }

    // Taken before compiling, so no edit can commit between the compilation of the new state and
    // its replacement of the live one. The early returns below release it.
    OwnedMutex::Lock lock (mutex);

    auto runtime = std::make_unique<Runtime>();
    CompileDiagnostics diagnostics;
    if (!Document::compile (newRoot, *runtime, &diagnostics))
    {
        if (error != nullptr)
            *error = diagnostics.errors.joinIntoString (" ");
        return {};
    }

    auto prepared = publication.prepare (*runtime);
    if (!prepared.isValid())
    {
        if (error != nullptr)
            *error = "Key Seal runtime publication is saturated; state replacement was not committed.";
        return {};
    }

    PreparedStateSync sync;
    sync.controller = this;
    // The mutex stays locked after this function returns, so the caller must commit or destroy the
    // sync before other threads can take it.
    sync.controllerLock = std::move (lock);
    sync.publish = std::move (prepared);
    return sync;
}
} // namespace ORLUNE::KeySeal
