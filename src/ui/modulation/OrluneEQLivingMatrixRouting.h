#pragma once

#include "ui/modulation/SlotClassification.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The interface's view of dynamic-EQ routes: how a route slot is classified, which EQ owners
// a destination menu may offer, and how an EQ selector (1..30: band (s - 1) / 5 + 1, field
// (s - 1) mod 5) turns into a lane parameter id and a label. Stateless; reads the sound
// state only. Message thread.
namespace ORLUNE::UI::OrluneEQLivingMatrixRouting
{
// One EQ owner offered to the user.
struct OwnerDescriptor
{
    juce::String instanceId;
    int lane = -1;       // 0..7
    int chainIndex = -1; // index of its "Slot" among the chain's children
    juce::String label;  // "OrluneEQ <ordinal> / L<lane + 1>", ordinals counting owners from 1
};

// An EQ field target resolved against its owner.
struct SelectionDescriptor
{
    juce::String instanceId;
    int lane = -1;
    juce::String ownerLabel;
    int selector = 0;
    int bandIndex = -1;      // 0..5
    int fieldIndex = -1;     // 0..4
    juce::String fieldLabel; // "Frequency", "Q", "Gain", "Dyn Threshold" or "Dyn Amount"
    juce::String laneParamId;
    juce::String displayName; // ownerLabel + " / B<band> " + fieldLabel
};

// Slot index 0..31 read from the tree's route parameters and root properties; the default
// classification for any other index. A missing parameter reads 0.
SlotClassification classifySlot (juce::AudioProcessorValueTreeState& parameters, int slotIndex);

// First match wins: a grain selector makes a grain route, an exactly bound EQ selector an
// EQ-lane route, a destination a plain route, an EQ request without an owner an unresolved
// one; else none.
SlotClassification classify (juce::ValueTree state, int sourceId, int destinationId, int grainDestination,
                             int eqSelector, int lane, const juce::String& instanceId);

// The id names exactly one owner and that owner sits on `lane` (0..7).
bool resolveExactOwner (juce::ValueTree state, const juce::String& instanceId, int lane);

// The owners in chain order: chain slots of type "OrluneEQ" (exact case) that resolve exactly
// on their own lane. Duplicated ids, missing module states and disagreeing lanes are left
// out and take no ordinal.
std::vector<OwnerDescriptor> buildOwnerCatalog (juce::ValueTree state);

// Fills `out` for selector 1..30 on the owner of the id; false (out untouched) without such
// an owner or selector. True exactly when the lane parameter id is not empty.
bool resolveSelection (juce::ValueTree state, const juce::String& instanceId, int selector, SelectionDescriptor& out);

// "b<band>_" + "freq", "q", "gain", "dyn_thresh" or "dyn_amt" for selector 1..30; "" otherwise.
juce::String targetKeyForSelector (int selector);
} // namespace ORLUNE::UI::OrluneEQLivingMatrixRouting
