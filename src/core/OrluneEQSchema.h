#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

// The single description of the six-band dynamic EQ's lane parameters: its field table,
// the lane-ID builder, the value ranges and the lookup of an EQ instance's saved state.
// Everything here is constant or stateless; any thread may call it.
namespace Orlune::OrluneEQSchema
{
enum Kind : std::int32_t
{
    Choice = 0,
    Float = 1,
    Bool = 2,
};

enum Scale : std::int32_t
{
    Stepped = 0,      // choices
    LogFrequency = 1, // equal ratios per equal travel
    LogQ = 2,         // equal ratios per equal travel
    Linear = 3,
    Toggle = 4, // switches
};

struct FieldDescriptor
{
    const char* field;      // lane-ID suffix: "b" + band + "_" + word, "mode" or "output"
    const char* globalName; // "OEQ_" + field in upper case
    Kind kind;
    Scale scale;
    float minValue;          // choice: 0; switch: 0
    float maxValue;          // choice: last label index; switch: 1
    float defaultValue;      // in the field's unit; choice: label index; switch: 1 = on
    std::uint8_t modTarget;  // 1 on the fields the EQ modulation destinations address
    std::uint8_t continuous; // 1 on every float field
};

inline constexpr int kNumBands = 6;
inline constexpr int kNumFields = 56;

// The choice names of the "type", "slope" and "mode" fields, by choice index.
inline constexpr const char* kBandTypeNames[] = {"LowPass", "HighPass", "LowShelf", "HighShelf",
                                                 "Peak",    "Notch",    "BandPass"};
inline constexpr const char* kBandSlopeNames[] = {"12", "24", "36", "48"};
inline constexpr const char* kChannelModeNames[] = {"Stereo", "MidOnly", "SideOnly"};

// Band 1's nine fields, then bands 2 to 6, then "mode" and "output": the creation order of
// each lane's parameters.
extern const std::array<FieldDescriptor, kNumFields> kFields;

// "zuzorudiv_" + lane + "_oeq_" + field, or "" for a lane outside 0..7 or an empty field.
// The field is not checked against kFields.
juce::String makeLaneParamId (int lane, const juce::String& field);

// The value range of a float field: logarithmic for frequencies and Qs (the midpoint is the
// geometric mean), linear otherwise, continuous in both cases.
juce::NormalisableRange<float> makeRange (const FieldDescriptor& descriptor);

// Whether a stored value can name an EQ instance: neither void nor undefined, and not empty
// as text.
bool isValidInstanceId (const juce::var& value);

// The "ModuleState" child of the sound state that holds the saved state of the one
// OrluneEQ instance on `lane`, or an invalid tree when there is no single such instance.
// Returns the tree's own node, not a copy; never modifies the tree.
juce::ValueTree findMatchingModuleState (juce::ValueTree state, int lane);

// The first "PARAM" child of the tree whose "id" equals `paramId` exactly, or an invalid tree.
juce::ValueTree findParamNode (juce::ValueTree tree, const juce::String& paramId);

// Writes `value` as a double into the tree's "PARAM" entry of `paramId` (appended when there
// is none) and into a root property of that name when the root has one. No undo record.
void writeLaneValue (juce::ValueTree tree, const juce::String& paramId, float value);
} // namespace Orlune::OrluneEQSchema
