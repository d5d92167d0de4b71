/*
 * Completes a sound state by walking a fixed table and then the numbered route slots, looking up
 * each id and appending a child only on a miss, so a second run over the same tree adds nothing.
 */
#include "presets/HistoricalGrainMigration.h"

namespace ORLUNE::Granular
{
namespace
{
const juce::Identifier parameterType{"PARAM"};
const juce::Identifier idProperty{"id"};
const juce::Identifier valueProperty{"value"};
constexpr int numRouteSlots = 32;
} // namespace

// Row order becomes the child order of the added entries.
const std::array<GrainParameterDefault, 28> grainParameterDefaults{{
    {"OSC1_GRAINFIELD_ENABLE", 0.0f},   {"OSC1_GRAIN_POSITION", 0.5f},  {"OSC1_GRAIN_SCAN_RATE", 0.0f},
    {"OSC1_GRAIN_SIZE_MS", 90.0f},      {"OSC1_GRAIN_DENSITY", 12.0f},  {"OSC1_GRAIN_SPRAY", 0.08f},
    {"OSC1_GRAIN_PITCH_SPREAD", 0.0f},  {"OSC1_GRAIN_COHERENCE", 0.72f}, {"OSC1_GRAIN_STEREO_FIELD", 0.55f},
    {"OSC1_GRAIN_ANCHOR", 0.0f},        {"OSC1_GRAIN_SEED", 0.5f},      {"OSC1_GRAIN_DIRECTION", 0.0f},
    {"OSC1_GRAIN_WINDOW", 0.0f},        {"OSC1_GRAIN_FREEZE", 0.0f},    {"OSC2_GRAINFIELD_ENABLE", 0.0f},
    {"OSC2_GRAIN_POSITION", 0.5f},      {"OSC2_GRAIN_SCAN_RATE", 0.0f}, {"OSC2_GRAIN_SIZE_MS", 90.0f},
    {"OSC2_GRAIN_DENSITY", 12.0f},      {"OSC2_GRAIN_SPRAY", 0.08f},    {"OSC2_GRAIN_PITCH_SPREAD", 0.0f},
    {"OSC2_GRAIN_COHERENCE", 0.72f},    {"OSC2_GRAIN_STEREO_FIELD", 0.55f}, {"OSC2_GRAIN_ANCHOR", 0.0f},
    {"OSC2_GRAIN_SEED", 0.5f},          {"OSC2_GRAIN_DIRECTION", 0.0f}, {"OSC2_GRAIN_WINDOW", 0.0f},
    {"OSC2_GRAIN_FREEZE", 0.0f},
}};

bool containsParameter (const juce::ValueTree& state, const juce::String& id)
{
    // Only direct children are searched; one without an id reads as empty text and matches no
    // table id.
    for (const auto& child : state)
        if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == id)
            return true;
    return false;
}

void appendCanonicalParameterChild (juce::ValueTree& state, const juce::String& id, float value)
{
    juce::ValueTree parameter (parameterType);
    parameter.setProperty (idProperty, id, nullptr);
    // Widening to double loses nothing, so reading the value back as float gives exactly the
    // table's number.
    parameter.setProperty (valueProperty, (double)value, nullptr);
    state.appendChild (parameter, nullptr);
}

// The tree is a handle to shared data, so the additions show through every other handle to it; a
// valid tree without children gains 28 + 32 = 60.
void migrateHistoricalStateInPlace (juce::ValueTree& state)
{
    if (!state.isValid())
        return;

    for (const auto& row : grainParameterDefaults)
        if (!containsParameter (state, row.id))
            appendCanonicalParameterChild (state, row.id, row.value);

    for (int slot = 1; slot <= numRouteSlots; ++slot)
    {
        const auto id = "MOD" + juce::String (slot) + "_GRAIN_DST";
        if (!containsParameter (state, id))
            appendCanonicalParameterChild (state, id, 0.0f);
    }
}
} // namespace ORLUNE::Granular
