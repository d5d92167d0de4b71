/*
 * Registers the parameters of two filters from one table of IDs, then the four that concern both
 * filters or the keyboard. The loop gives both slots identical ranges and defaults, so the filters
 * differ only in their IDs and display names.
 */
#include "core/ParamIDs.h"
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr const char* kRoutings[] = {"Serial", "Parallel"};

// The parameter IDs of one filter; the loop in addFilterParameters pairs each with its range.
struct FilterSlot
{
    const char* type;
    const char* cutoff;
    const char* resonance;
    const char* envAmount;
    const char* drive;
    const char* character;
};

// Row order sets the displayed number: the first row becomes "Filt1", the second "Filt2".
constexpr FilterSlot kSlots[] = {
    {"FILTER1_TYPE", ParamIDs::FILTER1_CUTOFF, ParamIDs::FILTER1_RESONANCE, ParamIDs::FILTER1_ENV_AMOUNT,
     ParamIDs::FILTER1_DRIVE, ParamIDs::FILTER1_CHARACTER},
    {"FILTER2_TYPE", ParamIDs::FILTER2_CUTOFF, ParamIDs::FILTER2_RESONANCE, ParamIDs::FILTER2_ENV_AMOUNT,
     ParamIDs::FILTER2_DRIVE, ParamIDs::FILTER2_CHARACTER},
};
} // namespace

// The cutoff skew of 0.45 gives the low end more travel: halfway is 20 + 19980 * 0.5^(1/0.45),
// about 4300 Hz rather than 10010.
void addFilterParameters (LayoutBuilder& builder)
{
    int number = 0;
    for (const auto& slot : kSlots)
    {
        // Incremented before use, so numbering starts at 1.
        const auto prefix = "Filt" + juce::String (++number) + " ";
        builder.add (slot.type, prefix + "Type", ParamSpec::choice (choices::filterTypes, 0));
        // Hz; fully open by default.
        builder.add (slot.cutoff, prefix + "Cutoff", ParamSpec::range (20.0f, 20000.0f, 0.01f, 0.45f, 20000.0f));
        builder.add (slot.resonance, prefix + "Reso", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
        builder.add (slot.envAmount, prefix + "Env", ParamSpec::shortFloat (-10000.0f, 10000.0f, 0.0f));
        builder.add (slot.drive, prefix + "Drive", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
        builder.add (slot.character, prefix + "Character", ParamSpec::choice (choices::filterCharacter, 0));
    }

    builder.add ("FILTER_LINK", "Filter Link", ParamSpec::toggle (false));
    builder.add ("FILTER_ROUTING", "Filt Routing", ParamSpec::choice (kRoutings, 0));
    builder.add ("FILTER_BALANCE", "Filt Balance", ParamSpec::shortFloat (0.0f, 1.0f, 0.5f));
    builder.add ("KEYTRACK", "Keytrack", ParamSpec::shortFloat (0.0f, 2.0f, 1.0f)); // multiplier
}
} // namespace orlune::layout
