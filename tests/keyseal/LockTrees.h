#pragma once

#include <gtest/gtest.h>

#include "keyseal/KeySealIds.h"
#include "keyseal/Runtime.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>
#include <initializer_list>
#include <set>

// Small builders for lock trees and a checker of the compiled runtime's invariants,
// shared by the Key Seal tests.
namespace orlune::test::keyseal
{
namespace Ids = ORLUNE::KeySeal::Ids;

inline juce::ValueTree lock (const juce::var& target, const juce::var& mode, const juce::var& value)
{
    juce::ValueTree node (Ids::lock);
    node.setProperty (Ids::target, target, nullptr);
    node.setProperty (Ids::mode, mode, nullptr);
    node.setProperty (Ids::value, value, nullptr);
    return node;
}

inline juce::ValueTree discreteLock (const juce::var& target, const juce::var& value, const juce::var& nativeIndex)
{
    auto node = lock (target, "abs", value);
    node.setProperty (Ids::nativeIndex, nativeIndex, nullptr);
    return node;
}

inline juce::ValueTree note (const juce::var& midi, std::initializer_list<juce::ValueTree> locks)
{
    juce::ValueTree node (Ids::note);
    node.setProperty (Ids::midi, midi, nullptr);
    for (const auto& l : locks)
        node.appendChild (l, nullptr);
    return node;
}

inline juce::ValueTree keySeal (std::initializer_list<juce::ValueTree> notes, const juce::var& version = 1)
{
    juce::ValueTree node (Ids::keySeal);
    if (! version.isVoid())
        node.setProperty (Ids::version, version, nullptr);
    for (const auto& n : notes)
        node.appendChild (n, nullptr);
    return node;
}

// A sound-state root holding one unrelated parameter child and, when valid, the given lock tree.
inline juce::ValueTree sound (const juce::ValueTree& keySealNode = {})
{
    juce::ValueTree root ("PARAMS_V2");
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "MASTER_LEVEL", nullptr);
    param.setProperty ("value", 0.0, nullptr);
    root.appendChild (param, nullptr);
    if (keySealNode.isValid())
        root.appendChild (keySealNode, nullptr);
    return root;
}

// The invariants every successfully compiled runtime keeps: each target maps to no slot
// or to a used slot holding that target, no target twice per note, discrete locks are
// absolute with an index in range, continuous payloads are finite and within their mode's bounds.
inline void expectRuntimeInvariants (const ORLUNE::KeySeal::Runtime& runtime)
{
    using namespace ORLUNE::KeySeal;

    for (int n = 0; n < kNoteCount; ++n)
    {
        const auto& note = runtime.notes[(std::size_t) n];
        ASSERT_LE (note.lockCount, kMaxLocksPerNote) << "note " << n;

        std::set<int> targets;
        for (int slot = 0; slot < note.lockCount; ++slot)
        {
            const auto& l = note.locks[(std::size_t) slot];
            ASSERT_LT (l.target, kTargetCount);
            EXPECT_TRUE (targets.insert (l.target).second) << "note " << n << " slot " << slot;
            EXPECT_EQ (note.slotOfTarget[l.target], slot);

            const auto& definition = kDefinitions[l.target];
            if (definition.isDiscrete)
            {
                EXPECT_EQ (l.mode, LockMode::Absolute);
                EXPECT_GE (l.nativeIndex, definition.minNativeIndex);
                EXPECT_LE (l.nativeIndex, definition.maxNativeIndex);
            }
            else
            {
                EXPECT_TRUE (std::isfinite (l.value));
                EXPECT_LE (l.value, 1.0f);
                EXPECT_GE (l.value, l.mode == LockMode::Absolute ? 0.0f : -1.0f);
            }
        }

        for (int t = 0; t < kTargetCount; ++t)
        {
            const auto slot = note.slotOfTarget[(std::size_t) t];
            if (slot != RuntimeNote::kNoSlot)
            {
                ASSERT_LT (slot, note.lockCount) << "note " << n << " target " << t;
                EXPECT_EQ (note.locks[slot].target, t);
            }
        }
    }
}
} // namespace orlune::test::keyseal
