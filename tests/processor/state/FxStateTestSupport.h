#pragma once

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/StateTestSupport.h"

#include <optional>
#include <vector>

namespace orlune::test
{
// One "Slot" of a chain tree; an absent lane or bypass leaves the property out.
struct SlotSpec
{
    juce::String type;
    std::optional<int> lane = {};
    std::optional<int> bypass = {};
    juce::String id = {};
};

inline juce::ValueTree makeChain (const std::vector<SlotSpec>& slots)
{
    juce::ValueTree chain ("ZuzorudivChain");
    chain.setProperty ("version", 1, nullptr);
    for (const auto& spec : slots)
    {
        juce::ValueTree slot ("Slot");
        slot.setProperty ("type", spec.type, nullptr);
        slot.setProperty ("id", spec.id, nullptr);
        if (spec.bypass)
            slot.setProperty ("bypass", *spec.bypass, nullptr);
        if (spec.lane)
            slot.setProperty ("namespaceLane", *spec.lane, nullptr);
        chain.appendChild (slot, nullptr);
    }
    return chain;
}

// Replaces (or, with an invalid tree, removes) every child of the tree's type.
inline void setChild (juce::ValueTree& state, const juce::Identifier& type, const juce::ValueTree& child)
{
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (type))
            state.removeChild (i, nullptr);
    if (child.isValid())
        state.appendChild (child, nullptr);
}

// A state as saved before the FX lanes existed: no lane parameter of the classic module types.
inline void removeClassicLaneParameters (juce::ValueTree& state)
{
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto id = state.getChild (i).getProperty ("id").toString();
        if (id.startsWith ("zuzorudiv_") && !id.contains ("_oeq_"))
            state.removeChild (i, nullptr);
    }
}

// Whether the rack builds modules of the type.
inline bool rackBuilds (const juce::String& type)
{
    return ZuzorudivEngine::createModuleForType (type) != nullptr;
}

struct RackEntry
{
    juce::String type;
    int lane;
    bool bypass;

    bool operator== (const RackEntry&) const = default;
};

inline std::ostream& operator<< (std::ostream& os, const RackEntry& e)
{
    return os << e.type << "@" << e.lane << (e.bypass ? " bypassed" : "");
}

// The rack as the message thread sees it, and as the audio thread plays it.
inline std::vector<RackEntry> mirrorOf (const ZuzorudivEngine& rack)
{
    std::vector<RackEntry> entries;
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        entries.push_back ({rack.getMirrorEntry (p).type, rack.getMirrorEntry (p).lane, rack.getMirrorEntry (p).bypass});
    return entries;
}

inline std::vector<RackEntry> chainOf (const ZuzorudivEngine& rack)
{
    std::vector<RackEntry> entries;
    for (int p = 0; p < rack.getActiveCount(); ++p)
    {
        const auto entry = rack.getChainEntry (p);
        entries.push_back ({entry.type, entry.lane, entry.bypass});
    }
    return entries;
}

// The modules a state's "ZuzorudivChain" names, in slot order (missing lane -1, bypass 0).
inline std::vector<RackEntry> slotsOf (const juce::ValueTree& state)
{
    std::vector<RackEntry> entries;
    for (const auto& slot : state.getChildWithName ("ZuzorudivChain"))
        if (slot.hasType ("Slot"))
            entries.push_back ({slot["type"].toString(), slot.getProperty ("namespaceLane", -1),
                                (int)slot.getProperty ("bypass", 0) != 0});
    return entries;
}

inline float nativeValue (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}
} // namespace orlune::test
