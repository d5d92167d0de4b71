#pragma once

#include <juce_core/juce_core.h>

class MirewhelpAudioProcessor;

namespace ORLUNE::UI
{
// Writes grain-engine routes: a route whose target is a grain selector (1..9 oscillator 1,
// 10..18 oscillator 2) instead of a plain destination. Stateless. Message thread.
struct GrainModRoutePublisher
{
    // Takes the lowest free slot whose five parameters exist: depth 0, lane -1, the parameter
    // id and display (removed when empty), the source (clamped to 0..25), no plain
    // destination and the grain selector (at most 18); then the processor's change message.
    // Returns the slot index, or -1 when no slot is free.
    static int createGrainRoute (MirewhelpAudioProcessor& processor, int sourceId, int grainSelector,
                                 const juce::String& paramId, const juce::String& displayName);

    // Sets slot 0..31's grain selector to 0 and nothing else; no change message.
    static void clearGrainSideband (MirewhelpAudioProcessor& processor, int slotIndex);
};
} // namespace ORLUNE::UI
