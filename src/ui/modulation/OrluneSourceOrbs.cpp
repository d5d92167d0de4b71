/*
 * Rebuilds an array of source orbs from one constant table. For each id in the layout's order,
 * populateProductionSourceOrbs finds the table row, and makeOrb picks the orb class from the
 * category that OrluneModRouting gives the source, taking label and index from the row. Nothing is
 * kept between calls, and the new orbs belong to the caller's array.
 */
#include "ui/modulation/OrluneSourceOrbs.h"

#include "core/OrluneModRouting.h"
#include "ui/modulation/EnvSourceOrb.h"
#include "ui/modulation/LfoSourceOrb.h"
#include "ui/modulation/SimpleSourceOrb.h"

#include <memory>

namespace
{
struct OrbRow
{
    int sourceId;
    const char* label;
    const char* caption;
    int index; // LFO or envelope index; -1 for the simple orbs
};

// Searched by source id, so the order of rows is free, but every id in the two order arrays needs
// a row here.
constexpr OrbRow kOrbRows[] = {
    {1, "LFO1", "1", 0},     {2, "LFO2", "2", 1},   {3, "LFO3", "3", 2},   {4, "LFO4", "4", 3},
    {5, "AMP", "A", 0},      {6, "FILT", "F", 1},   {7, "MOD1", "M1", 2},  {8, "MOD2", "M2", 3},
    {9, "LFO5", "5", 4},     {10, "LFO6", "6", 5},  {11, "LFO7", "7", 6},  {12, "LFO8", "8", 7},
    {13, "VEL", "V", -1},    {14, "NOTE", "N", -1}, {15, "ARP", "ARP", -1}, {25, "MW", "MW", -1},
};

// Indexed by the row's index, so the envelope rows must stay within 0..3.
constexpr const char* kEnvelopeModeSwitches[] = {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH",
                                                 "MOD2_MODE_SWITCH"};
constexpr const char* kTimeScaleParamId = "MSEG_TIME_SCALE";

const OrbRow* findRow (int sourceId)
{
    for (const auto& row : kOrbRows)
        if (row.sourceId == sourceId)
            return &row;
    return nullptr;
}

std::unique_ptr<SourceOrb> makeOrb (const OrbRow& row, juce::AudioProcessorValueTreeState& parameters,
                                    MirewhelpAudioProcessor* processor)
{
    // An id unknown to the routing table gets a transparent colour and category 0, which ends in a
    // SimpleSourceOrb.
    const auto* source = OrluneModRouting::findSource (row.sourceId);
    const auto colour = juce::Colour (source != nullptr ? source->colour : 0u);
    const int category = source != nullptr ? source->category : 0;

    if (category == 1)
    {
        // Parameter ids count from 1: the row of source 9 has index 4 and yields "LFO5_RATE" and
        // its siblings.
        const auto lfo = "LFO" + juce::String (row.index + 1);
        return std::make_unique<LfoSourceOrb> (parameters, row.sourceId, colour, row.label, row.index, lfo + "_RATE",
                                               lfo + "_RATE_SYNC", lfo + "_SYNC", lfo + "_SHAPE");
    }
    if (category == 2)
        return std::make_unique<EnvSourceOrb> (parameters, row.sourceId, colour, row.label, row.index,
                                               kEnvelopeModeSwitches[row.index], kTimeScaleParamId, processor);
    return std::make_unique<SimpleSourceOrb> (parameters, row.sourceId, colour, row.label);
}
} // namespace

namespace OrluneSourceOrbs
{
void populateProductionSourceOrbs (juce::OwnedArray<SourceOrb, juce::DummyCriticalSection>& orbs,
                                   juce::AudioProcessorValueTreeState& parameters, ProductionLayout layout,
                                   MirewhelpAudioProcessor* processor)
{
    orbs.clear (true);
    const bool compact = layout == AdvancedFilter;
    for (const int sourceId : compact ? kAdvancedFilterOrder : kStandardSourceBarOrder)
    {
        const auto* row = findRow (sourceId);
        jassert (row != nullptr);
        auto orb = makeOrb (*row, parameters, processor);
        orb->setCompactStyle (compact);
        if (compact)
            orb->setCompactCaption (row->caption);
        // release hands the orb to the OwnedArray, which deletes it from then on.
        orbs.add (orb.release());
    }
}
} // namespace OrluneSourceOrbs
