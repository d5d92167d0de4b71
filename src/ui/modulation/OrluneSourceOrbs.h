#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class MirewhelpAudioProcessor;
class SourceOrb;

// The interface's set of sixteen source orbs: LFO 1..8, the amp, filter and two mod
// envelopes, velocity, note, arpeggiator position and the mod wheel, each with its label,
// colour (the source's row of OrluneModRouting::kModSources), parameters and, in the compact
// layout, a short caption. Message thread.
namespace OrluneSourceOrbs
{
enum ProductionLayout : int
{
    Standard = 0,       // previews and labels, LFOs first
    AdvancedFilter = 1, // compact orbs with captions, in source-id order
};

inline constexpr std::array<int, 16> kStandardSourceBarOrder{1, 2, 3, 4, 9, 10, 11, 12, 5, 6, 7, 8, 13, 14, 15, 25};
inline constexpr std::array<int, 16> kAdvancedFilterOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25};

// Replaces the orbs of `orbs` (deleted last to first) with a new set in the layout's order.
// The envelope orbs get `processor` for their Key Seal writes (may be null); no orb gets an
// editor-request handler. The caller adds the orbs to its component and lays them out.
void populateProductionSourceOrbs (juce::OwnedArray<SourceOrb, juce::DummyCriticalSection>& orbs,
                                   juce::AudioProcessorValueTreeState& parameters, ProductionLayout layout,
                                   MirewhelpAudioProcessor* processor);
} // namespace OrluneSourceOrbs
