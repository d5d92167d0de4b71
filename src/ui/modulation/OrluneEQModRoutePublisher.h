#pragma once

#include <juce_core/juce_core.h>

class MirewhelpAudioProcessor;

namespace ORLUNE::UI
{
// Writes dynamic-EQ field routes: a route slot aimed at one field of one band of an EQ
// instance in the FX rack, bound to that instance's persistent id and lane. Every write is
// read back; a publication that fails after its first write is rolled back so that no
// half-bound EQ route survives. Stateless. Message thread.
//
// An empty paramId or displayName is replaced by the lane parameter id and the owner-based
// label of the selection ("OrluneEQ 1 / L4 / B1 Frequency").
struct OrluneEQModRoutePublisher
{
    // A new route from the source to selector 1..30 of the instance, in the lowest free slot,
    // starting at depth 0. Returns the slot, or -1; a failure leaves the slot free (depth at
    // its default) and writes nothing at all when it fails before its first write (bad
    // arguments, no owner, no free slot).
    static int createRoute (MirewhelpAudioProcessor& processor, int sourceId, int eqSelector,
                            const juce::String& instanceId, const juce::String& paramId,
                            const juce::String& displayName);

    // Points existing slot 0..31 at selector 1..30 of the instance: its plain and grain
    // targets go, its source and depth stay. On failure the slot gets back the source, plain
    // and grain targets, lane, parameter id and display it had, without any EQ target.
    static bool applySelectionToSlot (MirewhelpAudioProcessor& processor, int slotIndex, int eqSelector,
                                      const juce::String& instanceId, const juce::String& paramId,
                                      const juce::String& displayName);

    // Removes the slot's EQ selector, owner binding, lane, parameter id and display; the
    // source, plain and grain targets and the depth stay. No change message.
    static void rollbackFailedPublication (MirewhelpAudioProcessor& processor, int slotIndex);

    // Removes the EQ part of the slot. A slot that keeps a plain or grain target keeps its
    // route and loses only EQ descriptions (a parameter id containing "_oeq_", a display
    // beginning "ORLUNE EQ"); any other slot is freed, its depth back to the default.
    static void clearRoute (MirewhelpAudioProcessor& processor, int slotIndex);

    // Removes only the EQ selector and the owner binding; no change message.
    static void clearSideband (MirewhelpAudioProcessor& processor, int slotIndex);
};
} // namespace ORLUNE::UI
