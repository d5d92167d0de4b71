#pragma once

#include "keyseal/LockInfo.h"
#include "keyseal/Runtime.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <bitset>
#include <memory>
#include <vector>

namespace ORLUNE::KeySeal
{
// The live lock tree compiled once and listed once per note, for the controller's reads
// that controls ask on every paint. Kept until it is invalidated: by the controller after
// each commit and state sync, and by this cache itself when the lock tree inside the live
// state changes or the state is replaced (it listens to the live root). Filled lazily on
// the first read after that. The caller provides the exclusion (the controller's mutex);
// message thread only.
class LockReadCache : private juce::ValueTree::Listener
{
public:
    // `liveRoot` is the sound state the parameter tree holds (its `state` member), which
    // outlives the cache.
    explicit LockReadCache (juce::ValueTree& liveRoot);
    ~LockReadCache() override;

    void invalidate() noexcept;

    // The compiled live locks; null when the live lock tree does not compile.
    const Runtime* runtime();
    // The note's locks in tree order; empty for a note outside 0..127 or without locks.
    const std::vector<LockInfo>& locksOf (int note);

    LockReadCache (const LockReadCache&) = delete;
    LockReadCache& operator= (const LockReadCache&) = delete;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    static bool isLockNode (const juce::ValueTree& tree) noexcept;

    // Drops what was read from another root than the live one: a replaced state is noticed
    // even by a reader that hears of the replacement before this cache does.
    void forgetOtherRoot();

    juce::ValueTree& root;
    juce::ValueTree readRoot; // the root the kept reads came from; invalid when none
    std::unique_ptr<Runtime> compiled; // allocated once, refilled by each compile
    bool compiledValid = false;
    bool compiledUsable = false;
    juce::ValueTree keySeal; // the live "KeySeal" child the listings were read from
    bool keySealFound = false;
    std::bitset<kNoteCount> listed;
    std::array<std::vector<LockInfo>, kNoteCount> listings;
    const std::vector<LockInfo> none;
};
} // namespace ORLUNE::KeySeal
