/*
 * Decides which shared table each oscillator of a SynthVoice plays and hands it over. A slot
 * lookup falls back to slot 1, so it yields null only when slot 1 is empty too. The parameters are
 * read when the assignment runs, so a later change reaches the voices only with the next call.
 */
#include "processor/assets/VoiceWavetableAssignment.h"

#include "dsp/voice/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE
{
namespace
{
// The table at a 0-based index, slot 1's when that is empty (which may be empty too).
std::shared_ptr<const WavetableSet> resolve (const RealtimeWavetableSlots& slots, int index)
{
    if (auto table = slots.getWavetableSet (index))
        return table;
    return slots.getWavetableSet (0);
}
} // namespace

std::shared_ptr<const WavetableSet> resolveSlotTable (const RealtimeWavetableSlots& slots,
                                                      const std::atomic<float>* tableParameter)
{
    int index = 0;
    // A null parameter leaves index 0. A raw 3.4 rounds to 3 and gives index 2; 0 or -5 is raised
    // to 1 and gives index 0. The clamp precedes the cast because converting a float outside int's
    // range is undefined.
    if (tableParameter != nullptr)
    {
        // Nearest integer, ties to even. Far-out values stay outside the table, and NaN
        // reads as slot 1.
        if (const float raw = tableParameter->load(); std::isfinite (raw))
            index = std::max ((int)std::nearbyint (std::clamp (raw, -1.0e6f, 1.0e6f)), 1) - 1;
    }
    return resolve (slots, index);
}

void assignVoiceWavetables (juce::Synthesiser& synth, const RealtimeWavetableSlots& slots,
                            const std::array<OscillatorWavetableSources, 2>& sources)
{
    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (v));
        if (voice == nullptr)
            continue;

        for (int osc = 1; osc <= 2; ++osc)
        {
            const auto& source = sources[(size_t)(osc - 1)];
            const bool forgeMode = source.forgeModeParameter != nullptr && source.forgeModeParameter->load() > 0.5f;
            if (forgeMode)
            {
                voice->setForgeWavetableForOsc (osc, source.forgeTable != nullptr ? source.forgeTable
                                                                                 : resolve (slots, 0));
            }
            else
            {
                // The flag alone is not enough: without a mutated table the parameter's slot is
                // used.
                voice->setWavetableForOsc (osc, source.isMutated && source.mutatedTable != nullptr
                                                    ? source.mutatedTable
                                                    : resolveSlotTable (slots, source.tableParameter));
            }

            voice->setZOZFluxWavetableForOsc (osc, source.zozFluxActive ? source.zozFluxTable : nullptr);
        }
    }
}
} // namespace ORLUNE
