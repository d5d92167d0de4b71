/*
 * Appends 48 sample and grain parameters for the two oscillators. The ten sample fields get IDs
 * put together from a suffix, whereas the fourteen grain fields take theirs from
 * kGrainParameterIds and match them by position. Both oscillators' sample fields come first, then
 * the grain fields of oscillator 1 and of oscillator 2.
 */
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/GrainParameterIds.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr const char* kGrainDirections[] = {"Forward", "Reverse", "Alternating", "Random"};
constexpr const char* kGrainWindows[] = {"Hann", "Blackman-Harris", "Tukey"};

// Every float here carries a full range; an interval of 0 means continuous.
constexpr ParamSpec continuous (float min, float max, float def)
{
    return ParamSpec::range (min, max, 0.0f, 1.0f, def);
}

struct Field
{
    const char* idSuffix; // after "OSC<n>_"
    const char* name;     // after "Osc<n> "
    ParamSpec spec;
};

// Positions are normalised to the sample: 0 its start, 1 its end.
constexpr Field kSampleFields[] = {
    {"SAMPLE_MODE", "Sample Mode", ParamSpec::choice (choices::sampleModes, 1)},
    {"SAMPLE_START", "Sample Start", continuous (0.0f, 1.0f, 0.0f)},
    {"SAMPLE_END", "Sample End", continuous (0.0f, 1.0f, 1.0f)},
    {"SAMPLE_LOOP_START", "Sample Loop Start", continuous (0.0f, 1.0f, 0.0f)},
    {"SAMPLE_LOOP_END", "Sample Loop End", continuous (0.0f, 1.0f, 1.0f)},
    {"SAMPLE_LOOP_XFADE_MS", "Sample Loop XFade", continuous (0.0f, 200.0f, 5.0f)},
    {"SAMPLE_ROOT_NOTE", "Sample Root Note", ParamSpec::integer (0, 127, 60)}, // MIDI note
    {"SAMPLE_REVERSE", "Sample Reverse", ParamSpec::toggle (false)},
    {"SAMPLE_START_RANDOM", "Sample Start Random", continuous (0.0f, 1.0f, 0.0f)},
    {"SAMPLE_GAIN", "Sample Gain", continuous (0.0f, 2.0f, 1.0f)},
};

struct GrainField
{
    const char* word; // after "Osc<n> Grain "
    ParamSpec spec;
};

// The skew that puts a value c at mid-travel is log 0.5 / log ((c - start) / (end - start)). For
// Size, (90 - 5) / (500 - 5) is about 0.1717, giving 0.3934; for Density, (12 - 0.25) / (120 -
// 0.25) is about 0.0981, giving 0.2986. Changing an end of the range means working out the skew
// again.
constexpr GrainField kGrainFields[] = {
    {"Enable", ParamSpec::toggle (false)},
    {"Position", continuous (0.0f, 1.0f, 0.5f)},
    {"Scan Rate", ParamSpec::range (-4.0f, 4.0f, 0.001f, 1.0f, 0.0f)},
    {"Size", ParamSpec::range (5.0f, 500.0f, 0.01f, 0.39340746f, 90.0f)},     // ms; 90 at mid-travel
    {"Density", ParamSpec::range (0.25f, 120.0f, 0.01f, 0.29857048f, 12.0f)}, // 12 at mid-travel
    {"Spray", continuous (0.0f, 1.0f, 0.08f)},
    {"Pitch Spread", ParamSpec::range (0.0f, 24.0f, 0.01f, 1.0f, 0.0f)},
    {"Coherence", continuous (0.0f, 1.0f, 0.72f)},
    {"Stereo Field", continuous (0.0f, 1.0f, 0.55f)},
    {"Anchor", continuous (0.0f, 1.0f, 0.0f)},
    {"Seed", continuous (0.0f, 1.0f, 0.5f)},
    {"Direction", ParamSpec::choice (kGrainDirections, 0)},
    {"Window", ParamSpec::choice (kGrainWindows, 0)},
    {"Freeze", ParamSpec::toggle (false)},
};
// addGrainParameters loops over the IDs and indexes this table with the same counter, so equal
// sizes keep it in bounds. The order of the two is not checked here.
static_assert (std::size (kGrainFields) == std::tuple_size_v<GrainParameterIds>);

void addGrainParameters (LayoutBuilder& builder, int oscillator, const GrainParameterIds& ids)
{
    const auto prefix = "Osc" + juce::String (oscillator) + " Grain ";
    for (size_t i = 0; i < ids.size(); ++i)
        builder.add (ids[i], prefix + kGrainFields[i].word, kGrainFields[i].spec);
}
} // namespace

void addSampleAndGrainParameters (LayoutBuilder& builder)
{
    for (int oscillator = 1; oscillator <= 2; ++oscillator)
    {
        const juce::String n (oscillator);
        // For oscillator 2 the first row becomes "OSC2_SAMPLE_MODE", shown as "Osc2 Sample Mode".
        for (const auto& field : kSampleFields)
            builder.add ("OSC" + n + "_" + field.idSuffix, "Osc" + n + " " + field.name, field.spec);
    }

    addGrainParameters (builder, 1, kGrainParameterIds[0]);
    addGrainParameters (builder, 2, kGrainParameterIds[1]);
}
} // namespace orlune::layout
