/*
 * Validates the KeySeal tree and turns it into one fixed slot array per MIDI note.
 * Document::compile resets the runtime, checks the schema version and each Note node, and passes
 * the node to compileNoteLocks, which checks the Lock children and fills the slots together with
 * the target-to-slot table. The note's signature is computed last, from the finished slots. The
 * first error is recorded through appendError and ends the compilation, while a well-formed lock
 * for an unknown target is merely counted and skipped.
 */
#include "keyseal/Document.h"

#include "keyseal/KeySealIds.h"
#include "keyseal/StoredValues.h"
#include "keyseal/TargetRegistry.h"

#include <bit>
#include <cmath>

namespace ORLUNE::KeySeal
{
namespace
{
// Largest accepted gap between a stored value and the unit position of its stored index, leaving
// room for float rounding. For an expected 0.5, a stored 0.50005 passes and 0.501 does not.
constexpr float kIndexValueTolerance = 0.0001f;

// Returns false in every case, so callers can record an error and leave in one statement. Without
// diagnostics the compilation still fails, just without a message.
bool appendError (CompileDiagnostics* diagnostics, const juce::String& message)
{
    if (diagnostics != nullptr)
    {
        diagnostics->ok = false;
        diagnostics->errors.add (message);
    }

    return false;
}

juce::String quoted (const juce::String& target)
{
    return "'" + target + "'";
}

// 32-bit FNV-1a over the lock count and each used slot (target low and high byte, mode,
// payload bytes from least to most significant).
std::uint32_t computeSignature (const RuntimeNote& note) noexcept
{
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash] (std::uint8_t byte)
    {
        // FNV-1a needs the XOR before the multiplication; the product wraps modulo 2^32, as
        // unsigned arithmetic does.
        hash ^= byte;
        hash *= 16777619u;
    };

    mix (note.lockCount);

    for (int slot = 0; slot < note.lockCount; ++slot)
    {
        const auto& lock = note.locks[(std::size_t)slot];
        // Splitting by shifts keeps the result independent of the machine's byte order: target
        // 0x0102 feeds 0x02, then 0x01.
        mix (static_cast<std::uint8_t> (lock.target & 0xFF));
        mix (static_cast<std::uint8_t> (lock.target >> 8));
        mix (static_cast<std::uint8_t> (lock.mode));

        // Only the field the target uses is hashed: the index of a discrete target, or the bit
        // pattern of a continuous value. By bits, 0.0 and -0.0 give different signatures, and so
        // does the same set of locks in another slot order.
        const auto payload = TargetRegistry::definitionFor (lock.target).isDiscrete
                                 ? std::bit_cast<std::uint32_t> (lock.nativeIndex)
                                 : std::bit_cast<std::uint32_t> (lock.value);
        for (int shift = 0; shift < 32; shift += 8)
            mix (static_cast<std::uint8_t> (payload >> shift));
    }

    return hash;
}

// Compiles the "Lock" children of one note into `note`; false after recording an error.
bool compileNoteLocks (const juce::ValueTree& noteNode, int midi, RuntimeNote& note, CompileDiagnostics* diagnostics)
{
    // Holds unknown targets too, so a repeated target is an error even when the registry does not
    // know it.
    juce::StringArray targetsSeen;
    const auto midiText = juce::String (midi);

    for (const auto& lockNode : noteNode)
    {
        if (!lockNode.hasType (Ids::lock))
            return appendError (diagnostics, "Key Seal compile: unexpected child under Note.");

        const auto target = lockNode[Ids::target].toString();
        if (target.isEmpty())
            return appendError (diagnostics, "Key Seal compile: lock has empty target ID.");

        if (targetsSeen.contains (target))
            return appendError (diagnostics,
                                "Key Seal compile: duplicate target " + quoted (target) + " on MIDI " + midiText + ".");
        targetsSeen.add (target);

        const auto modeText = lockNode[Ids::mode].toString();
        const bool relative = modeText == Ids::kRelative;
        if (!relative && modeText != Ids::kAbsolute)
            return appendError (diagnostics, "Key Seal compile: invalid lock mode for target " + quoted (target) + ".");

        if (!lockNode.hasProperty (Ids::value))
            return appendError (diagnostics,
                                "Key Seal compile: lock is missing value for target " + quoted (target) + ".");

        const auto value = StoredValues::toFloat (lockNode[Ids::value]);
        // The same limits as in Document::setLock, applied again because a restored tree need not
        // have come through the setters.
        const bool valueValid =
            std::isfinite (value) && (relative ? std::abs (value) <= 1.0f : value >= 0.0f && value <= 1.0f);
        if (!valueValid)
            return appendError (diagnostics, "Key Seal compile: invalid value for target " + quoted (target) + ".");

        // Looked up only after the generic checks, so an unknown target with a bad mode or value
        // still fails the compilation.
        const auto* definition = TargetRegistry::findByPersistentId (target);
        if (definition == nullptr)
        {
            if (diagnostics != nullptr)
                ++diagnostics->skippedTargets;
            // A skipped lock takes no runtime slot, and its node stays in the tree, so the stored
            // data is not lost.
            continue;
        }

        // A discrete target accepts absolute mode only, whatever its allowsRelative says.
        const bool modeAllowed = definition->isDiscrete
                                     ? (!relative && definition->allowsAbsolute)
                                     : (relative ? definition->allowsRelative : definition->allowsAbsolute);
        if (!modeAllowed)
            return appendError (diagnostics,
                                "Key Seal compile: mode is not allowed for target " + quoted (target) + ".");

        RuntimeLock lock;
        lock.target = definition->id;
        lock.mode = relative ? LockMode::Relative : LockMode::Absolute;

        if (definition->isDiscrete)
        {
            const auto lo = definition->minNativeIndex;
            const auto hi = definition->maxNativeIndex;

            if (lockNode.hasProperty (Ids::nativeIndex))
            {
                const auto index = StoredValues::readNativeIndex (lockNode[Ids::nativeIndex]);
                // An index that is present but unreadable is an error; it does not fall back to
                // deriving one from the value.
                if (!index.has_value() || hi < lo || *index < lo || *index > hi)
                    return appendError (diagnostics,
                                        "Key Seal compile: invalid nativeIndex for target " + quoted (target) + ".");

                // Index and value describe the same choice twice. If they disagree there is no
                // telling which is right, so the lock is refused.
                const auto expected = static_cast<float> (TargetRegistry::unitPositionOfIndex (*definition, *index));
                if (std::abs (expected - value) > kIndexValueTolerance)
                    return appendError (diagnostics, "Key Seal compile: nativeIndex/value mismatch for target " +
                                                         quoted (target) + ".");

                lock.nativeIndex = *index;
            }
            else
            {
                // A lock without a stored index takes it from the value, which is already known to
                // lie in 0..1 because discrete locks must be absolute.
                lock.nativeIndex = TargetRegistry::nativeIndexOfUnit (*definition, value);
            }
        }
        else
        {
            lock.value = value;
        }

        // Protects the array write below. The caller's child count limit already keeps a note
        // within 16, so this guards the function by itself.
        if (note.lockCount >= kMaxLocksPerNote)
            return appendError (diagnostics, "Key Seal compile: runtime capacity exceeded.");

        // targetsSeen compares ID texts, while this compares resolved targets, so it also catches
        // two texts that lead to the same definition.
        if (note.slotOfTarget[definition->id] != RuntimeNote::kNoSlot)
            return appendError (diagnostics, "Key Seal compile: duplicate runtime target " + quoted (target) + ".");

        // The slot number is the count before the increment: the third lock goes into slot 2,
        // slotOfTarget records 2, and lockCount becomes 3.
        note.locks[note.lockCount] = lock;
        note.slotOfTarget[definition->id] = note.lockCount;
        ++note.lockCount;

        if (diagnostics != nullptr)
            ++diagnostics->locksCompiled;
    }

    return true;
}
} // namespace

bool Document::compile (const juce::ValueTree& root, Runtime& runtime, CompileDiagnostics* diagnostics)
{
    // Reset in place: a Runtime is large, so no temporary.
    for (auto& note : runtime.notes)
        note = RuntimeNote{};
    // Cleared with the notes, so nothing from an earlier use of the same object survives.
    runtime.revision = 0;

    if (diagnostics != nullptr)
        *diagnostics = CompileDiagnostics{};

    if (!root.isValid())
        return appendError (diagnostics, "Key Seal compile: SOUND root is invalid.");

    const auto keySeal = root.getChildWithName (Ids::keySeal);
    // A state without locks is valid, and its runtime consists of the freshly reset notes.
    if (!keySeal.isValid())
        return true;

    const auto version = StoredValues::toInt (keySeal[Ids::version]);
    if (version != Ids::kSchemaVersion)
        return appendError (diagnostics,
                            "Key Seal compile: unsupported schema version " + juce::String (version) + ".");

    std::array<bool, kNoteCount> seen{};

    for (const auto& noteNode : keySeal)
    {
        if (!noteNode.hasType (Ids::note))
            return appendError (diagnostics, "Key Seal compile: unexpected child under KeySeal.");

        if (!noteNode.hasProperty (Ids::midi))
            return appendError (diagnostics, "Key Seal compile: Note is missing midi property.");

        const auto midi = StoredValues::toInt (noteNode[Ids::midi]);
        const auto midiText = juce::String (midi);

        // Must precede the lookup in `seen` and the access to runtime.notes, both of which use the
        // note as an index.
        if (midi < 0 || midi >= kNoteCount)
            return appendError (diagnostics, "Key Seal compile: MIDI note out of range: " + midiText + ".");

        if (seen[(std::size_t)midi])
            return appendError (diagnostics, "Key Seal compile: duplicate Note node for MIDI " + midiText + ".");
        seen[(std::size_t)midi] = true;

        // An empty Note is an error rather than a no-op, which is why the editing functions prune
        // such nodes.
        if (noteNode.getNumChildren() == 0)
            return appendError (diagnostics,
                                "Key Seal compile: sparse Note node for MIDI " + midiText + " contains no locks.");

        // Counts nodes, not compiled locks: 17 children fail even if one of them has an unknown
        // target and would be skipped.
        if (noteNode.getNumChildren() > kMaxLocksPerNote)
            return appendError (diagnostics, "Key Seal compile: MIDI " + midiText + " exceeds the 16-lock capacity.");

        // Filled in place, so a failure further on leaves the locks compiled so far in the
        // runtime.
        auto& note = runtime.notes[(std::size_t)midi];
        if (!compileNoteLocks (noteNode, midi, note, diagnostics))
            return false;

        // Has to follow compileNoteLocks, since the hash covers lockCount and every used slot. A
        // note whose targets are all unknown gets the hash of a zero count and still adds to
        // notesCompiled.
        note.signature = computeSignature (note);

        if (diagnostics != nullptr)
            ++diagnostics->notesCompiled;
    }

    return true;
}
} // namespace ORLUNE::KeySeal
