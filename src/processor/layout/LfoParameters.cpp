/*
 * Appends the settings of eight LFOs to the parameter list, six entries per LFO and one LFO after
 * another. addLfoParameters runs the numbers 1 to 8 through addLfo, which builds each ID and name
 * from the number, so the order of the add calls alone fixes the parameter indices.
 */
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
// Hz; 0.5 Hz by default, about 2.99 Hz at mid-travel.
constexpr auto kRate = ParamSpec::range (0.01f, 30.0f, 0.01f, 0.3f, 0.5f);

void addLfo (LayoutBuilder& builder, int number)
{
    const juce::String n (number);
    // With number 3, id ("RATE") gives "LFO3_RATE" and name ("Rate") gives "LFO3 Rate".
    const auto id = [&n] (const char* field) { return "LFO" + n + "_" + field; };
    const auto name = [&n] (const char* field) { return "LFO" + n + " " + field; };

    const auto addBipolar = [&] { builder.add (id ("BIPOLAR"), name ("Bipolar"), ParamSpec::toggle (false)); };
    const auto addRateSync = [&] {
        builder.add (id ("RATE_SYNC"), name ("Rate Sync"),
                     ParamSpec::choice (choices::sync, choices::kSyncQuarterNote));
    };

    builder.add (id ("SHAPE"), name ("Shape"), ParamSpec::choice (choices::lfoShapes, 0));
    builder.add (id ("RATE"), name ("Rate"), kRate);
    builder.add (id ("SYNC"), name ("Sync"), ParamSpec::toggle (false));

    // LFO 1 alone has its bipolar switch before its tempo division.
    if (number == 1)
    {
        addBipolar();
        addRateSync();
    }
    else
    {
        addRateSync();
        addBipolar();
    }

    builder.add (id ("ENVELOPE"), name ("Envelope"), ParamSpec::toggle (false));
}
} // namespace

void addLfoParameters (LayoutBuilder& builder)
{
    for (int lfo = 1; lfo <= 8; ++lfo)
        addLfo (builder, lfo);
}
} // namespace orlune::layout
