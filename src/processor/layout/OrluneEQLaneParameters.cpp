/*
 * Appends the ORLUNE EQ parameters lane by lane, walking the schema table kFields once per lane.
 * Each descriptor yields an ID that carries the lane, a display name, and a choice, toggle or
 * float according to its kind.
 */
#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivParams.h"
#include "processor/layout/ParameterFamilies.h"

#include <utility>

namespace orlune::layout
{
namespace
{
using namespace Orlune::OrluneEQSchema;

constexpr std::pair<const char*, const char*> kBandFieldWords[] = {
    {"type", "Type"},
    {"freq", "Freq"},
    {"q", "Q"},
    {"gain", "Gain"},
    {"on", "On"},
    {"slope", "Slope"},
    {"dyn_on", "Dyn On"},
    {"dyn_thresh", "Dyn Threshold"},
    {"dyn_amt", "Dyn Amount"},
};

std::span<const char* const> labelsFor (const juce::String& field)
{
    // Decided by the end of the name, so one test covers the field in every band; a choice that is
    // neither a type nor a slope gets the channel modes.
    if (field.endsWith ("_type"))
        return kBandTypeNames;
    if (field.endsWith ("_slope"))
        return kBandSlopeNames;
    return kChannelModeNames;
}

// "Zuzorudiv ORLUNE EQ B<band> <word>" for band fields, else the EQ-wide name.
juce::String displayNameOf (const juce::String& field)
{
    if (field == "mode")
        return "Zuzorudiv ORLUNE EQ Mode";
    if (field == "output")
        return "Zuzorudiv ORLUNE EQ Output";

    // For "b3_dyn_thresh" the word is "dyn_thresh" and substring (1, 2) is "3", which gives
    // "Zuzorudiv ORLUNE EQ B3 Dyn Threshold". The band must be a single digit.
    const auto word = field.fromFirstOccurrenceOf ("_", false, false);
    for (const auto& [key, label] : kBandFieldWords)
        if (word == key)
            return "Zuzorudiv ORLUNE EQ B" + field.substring (1, 2) + " " + label;

    jassertfalse; // a field the table does not name
    return "Zuzorudiv ORLUNE EQ " + field;
}
} // namespace

void addOrluneEQLaneParameters (LayoutBuilder& builder)
{
    for (int lane = 0; lane < Orlune::ZuzorudivParams::kNumLanes; ++lane)
    {
        for (const auto& descriptor : kFields)
        {
            const juce::String field (descriptor.field);
            const auto id = makeLaneParamId (lane, field);
            // The lane is not part of the name: a field reads the same in all lanes, and its ID
            // tells them apart.
            const auto name = displayNameOf (field);

            switch (descriptor.kind)
            {
            case Choice:
                builder.add (id, name,
                             ParamSpec::choice (labelsFor (field), juce::roundToInt (descriptor.defaultValue)));
                break;
            case Bool:
                builder.add (id, name, ParamSpec::toggle (descriptor.defaultValue >= 0.5f));
                break;
            case Float:
                builder.addFloat (id, name, makeRange (descriptor), descriptor.defaultValue);
                break;
            }
        }
    }
}
} // namespace orlune::layout
