#pragma once

#include "processor/assets/RealtimeWavetableSlots.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace ORLUNE
{
// What decides the tables of one oscillator besides the realtime slot table: its table and
// Dedav-mode parameters (raw values; null when the tree lacks them) and the tables other
// services made for it.
struct OscillatorWavetableSources
{
    const std::atomic<float>* tableParameter = nullptr;     // OSCn_WT_TABLE, the 1-based slot
    const std::atomic<float>* forgeModeParameter = nullptr; // oscn_forge_mode, on above 0.5
    std::shared_ptr<const WavetableSet> forgeTable;         // the live Dedav table
    std::shared_ptr<const WavetableSet> mutatedTable;
    bool isMutated = false;
    std::shared_ptr<const WavetableSet> zozFluxTable;
    bool zozFluxActive = false;
};

// Pushes oscillator 1's and 2's tables into every SynthVoice of the synthesiser: in Dedav
// mode the Dedav table (slot 1's without one) to the Dedav engine, otherwise the mutated
// table or the table of the parameter's slot to the wavetable engine, and the ZOZ-flux
// table (or none) to both. Holds the synthesiser's lock only to look each voice up; the
// voices take their tables through their own lock-free hand-over. Any thread but the
// audio thread.
void assignVoiceWavetables (juce::Synthesiser& synth, const RealtimeWavetableSlots& slots,
                            const std::array<OscillatorWavetableSources, 2>& sources);

// The realtime table a table-parameter value selects: the rounded value is the 1-based
// slot, values below 1 select slot 1, and an empty slot plays slot 1's table.
std::shared_ptr<const WavetableSet> resolveSlotTable (const RealtimeWavetableSlots& slots,
                                                      const std::atomic<float>* tableParameter);
} // namespace ORLUNE
