/*
 * Checks how a parameter id and a raw value become readout text, how ids are matched against
 * names, and which display name an id gets. The first test builds a live processor so that the
 * rules meet the real layout's parameters, and adds a few local parameters and sliders with other
 * ranges. Its results are gathered in one table and compared once the table is complete. The other
 * two tests need no processor and pass plain strings to the id functions. A value that a rule
 * takes comes back as true with its text, a value that is declined as false with an empty text.
 */
#include "ui/foundation/readouts/OrluneParameterReadouts.h"

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace OrluneParameterReadouts;
using Result = std::pair<bool, juce::String>;

// Expected result of a value that was handled, so that a table row needs to give only the text.
Result shown (const char* text)
{
    return {true, text};
}
// Both halves are compared, so a function that declines a value but still returns some text fails
// its row.
const Result notHandled{false, {}};

// JUCE parameters can be neither copied nor moved, so the object has to be built in the return
// statement itself. A named local returned from here would not compile.
juce::AudioParameterFloat rangedParameter (const char* id, float start, float end)
{
    // The start of the range doubles as the default value, which keeps the default inside whatever
    // range the caller asks for.
    return juce::AudioParameterFloat (juce::ParameterID{id, 1}, id, juce::NormalisableRange<float> (start, end), start);
}

TEST (OrluneParameterReadouts, RulesFallbackAndNumberForms)
{
    MirewhelpAudioProcessor processor;
    // Looks an id up in the real layout. EXPECT is used because ASSERT cannot return from a lambda
    // that has a result. After a failed lookup the null pointer is passed on, and the row is then
    // formatted from its id alone.
    const auto real = [&] (const char* id)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (parameter, nullptr) << id << " is in the layout";
        return parameter;
    };
    // Both pointers may be left out. Such rows show what the id decides without a range to go by,
    // for example "_PAN" at the end of an unknown id.
    const auto format = [&] (const char* id, float value, const juce::RangedAudioParameter* parameter = nullptr,
                             const juce::Slider* slider = nullptr)
    { return formatParameterValue (id, value, parameter, slider); };
    // Puts the plain string of a direct call into the same pair as the other results, so that both
    // kinds share one table.
    const auto number = [] (juce::String text) { return Result{true, text}; };

    // Every real curve is -1..1; curves stored as 0..100 or 0..1 need their own parameters.
    auto curvePercent = rangedParameter ("AMP_CURVE", 0.0f, 100.0f);
    // A stored curve is spread over -100..+100%, so the middle of its own range is flat: 0.5 of
    // 0..1 reads 0%, and 75 of 0..100 reads +50%, since 75 / 100 * 2 - 1 = 0.5.
    auto curveUnit = rangedParameter ("FILTER_CURVE", 0.0f, 1.0f);
    // This parameter and the next share one id, so only the range can explain a different answer:
    // 0.25 reads 25% on 0..1 and is not handled on 0..2.
    auto unnamedUnitMix = rangedParameter ("LAYER_MIX", 0.0f, 1.0f);
    auto unnamedWideMix = rangedParameter ("LAYER_MIX", 0.0f, 2.0f);
    // Stands at 75 while its row passes 0. The expected +50% can only come from the slider's own
    // value.
    juce::Slider percentCurveSlider;
    percentCurveSlider.setRange (0.0, 100.0);
    percentCurveSlider.setValue (75.0, juce::dontSendNotification);
    // Stays at 0 while its row passes 0.5 and expects 50%. Unlike a curve, the fallback takes only
    // the range from the slider and formats the value it was given.
    juce::Slider unitSlider;
    unitSlider.setRange (0.0, 1.0);

    // One call and its expectation. The label is what tells the rows apart in a failure message,
    // as they share one pair of checks.
    struct Row
    {
        const char* what;
        Result got;
        Result expected;
    };
    // Some rows worked out: a balance of 0.9 is 0.4 past the centre, and doubled that gives F2
    // 80%. An EQ gain of 0.75 is 0.75 * 24 - 12 = +6 dB. Note 130 is held at 127, which is 10
    // octaves and 7 semitones, and as note 0 is C-1 it reads G9. A mix of 0.3 leaves 70% for the
    // first oscillator.
    const Row rows[] = {
        // 1 oscillator mix: trimmed, any case.
        {"mix trimmed", format (" mix ", 0.3f, real ("MIX")), shown ("O1 70% / O2 30%")},
        {"mix centre", format ("MIX", 0.504f, real ("MIX")), shown ("50/50")},
        {"mix osc1", format ("MIX", 0.004f, real ("MIX")), shown ("OSC1 100%")},
        {"mix osc2", format ("MIX", 0.996f, real ("MIX")), shown ("OSC2 100%")},
        {"mix quarter", format ("MIX", 0.25f, real ("MIX")), shown ("O1 75% / O2 25%")},
        // 2 pan, and any id ending in "_pan".
        {"pan right of centre", format ("PAN", 0.004f, real ("PAN")), shown ("Center")},
        {"pan left of centre", format ("PAN", -0.004f, real ("PAN")), shown ("Center")},
        {"pan beyond left", format ("PAN", -1.5f, real ("PAN")), shown ("L 100%")},
        {"pan right", format ("PAN", 0.6f, real ("PAN")), shown ("R 60%")},
        {"pan suffix", format ("LAYER_PAN", -0.25f), shown ("L 25%")},
        // 3 glide.
        {"glide tiny", format ("GLIDE_TIME", 0.004f, real ("GLIDE_TIME")), shown ("0 ms")},
        {"glide near-whole", format ("GLIDE_TIME", 120.004f, real ("GLIDE_TIME")), shown ("120.004 ms")},
        {"glide fraction", format ("GLIDE_TIME", 120.37f, real ("GLIDE_TIME")), shown ("120.4 ms")},
        // 4, 5 levels and detune.
        {"level", format ("OSC1_LEVEL", 0.75f, real ("OSC1_LEVEL")), shown ("75%")},
        {"detune", format ("OSC2_UNISON_DETUNE", 0.123f, real ("OSC2_UNISON_DETUNE")), shown ("12.3%")},
        // 6 multipliers.
        {"smf multiplier", format ("OSC1_MUTATE_SMF_DENSITY", 1.4f, real ("OSC1_MUTATE_SMF_DENSITY")), shown ("140%")},
        {"smf fraction", format ("OSC2_DNAFLUX_SMF_GAIN", 0.333f, real ("OSC2_DNAFLUX_SMF_GAIN")), shown ("33.3%")},
        {"smf clamped", format ("OSC2_MUTATE_SMF_DECAY", 5.0f), shown ("400%")},
        // 7 curves: -1..1, 0..100 and 0..1; from a slider its own value counts.
        {"curve bipolar", format ("AMP_CURVE", -0.5f, real ("AMP_CURVE")), shown ("-50%")},
        {"curve 0..100", format ("AMP_CURVE", 75.0f, &curvePercent), shown ("+50%")},
        {"curve 0..1", format ("FILTER_CURVE", 0.5f, &curveUnit), shown ("0%")},
        {"curve from slider", format ("MOD1_CURVE", 0.0f, nullptr, &percentCurveSlider), shown ("+50%")},
        {"curve clamped", format ("MOD2_CURVE", 3.0f), shown ("+100%")},
        // 8 filter balance.
        {"balance F1", format ("FILTER_BALANCE", 0.25f, real ("FILTER_BALANCE")), shown ("F1 50%")},
        {"balance F2", format ("FILTER_BALANCE", 0.9f, real ("FILTER_BALANCE")), shown ("F2 80%")},
        {"balance centre", format ("FILTER_BALANCE", 0.502f, real ("FILTER_BALANCE")), shown ("Center")},
        // 9 octaves, ties to even.
        {"one octave", format ("ARP_OCTAVES", 1.4f, real ("ARP_OCTAVES")), shown ("1 octave")},
        {"two octaves", format ("ARP_OCTAVES", 2.5f, real ("ARP_OCTAVES")), shown ("2 octaves")},
        // 10, 12, 15, 19, 26 unit percentages.
        {"gate", format ("ARP_GATE", 0.5f, real ("ARP_GATE")), shown ("50%")},
        {"loop end clamped", format ("OSC2_SAMPLE_LOOP_END", 1.2f, real ("OSC2_SAMPLE_LOOP_END")), shown ("100%")},
        {"start random tiny", format ("OSC2_SAMPLE_START_RANDOM", 0.0004f, real ("OSC2_SAMPLE_START_RANDOM")),
         shown ("0%")},
        {"feedback", format ("PHASER_FEEDBACK", 0.9f, real ("PHASER_FEEDBACK")), shown ("90%")},
        {"flux amount", format ("OSC2_DNAFLUX_AMOUNT", 0.5f, real ("OSC2_DNAFLUX_AMOUNT")), shown ("50%")},
        {"drive negative", format ("FILTER2_DRIVE", -0.3f, real ("FILTER2_DRIVE")), shown ("0%")},
        // 11, 16 milliseconds.
        {"loop crossfade", format ("OSC1_SAMPLE_LOOP_XFADE_MS", 37.5f, real ("OSC1_SAMPLE_LOOP_XFADE_MS")),
         shown ("37.5 ms")},
        {"chorus delay", format ("CHORUS_CENTRE_DELAY", 7.0f, real ("CHORUS_CENTRE_DELAY")), shown ("7 ms")},
        // 13, 23 whole percentages of multipliers.
        {"sample gain", format ("OSC1_SAMPLE_GAIN", 1.25f, real ("OSC1_SAMPLE_GAIN")), shown ("125%")},
        {"keytrack", format ("KEYTRACK", 1.0f, real ("KEYTRACK")), shown ("100%")},
        // 14 root notes, clamped.
        {"root above", format ("OSC1_SAMPLE_ROOT_NOTE", 130.0f, real ("OSC1_SAMPLE_ROOT_NOTE")), shown ("G9")},
        {"root below", format ("OSC1_SAMPLE_ROOT_NOTE", -3.0f, real ("OSC1_SAMPLE_ROOT_NOTE")), shown ("C-1")},
        {"root sharp", format ("OSC2_SAMPLE_ROOT_NOTE", 61.0f, real ("OSC2_SAMPLE_ROOT_NOTE")), shown ("C#4")},
        // 17, 21, 24 frequencies.
        {"phaser centre", format ("PHASER_CENTRE_FREQ", 2500.0f, real ("PHASER_CENTRE_FREQ")), shown ("2.5 kHz")},
        {"eq mid low end", format ("EQ_MID_FREQ", 0.0f, real ("EQ_MID_FREQ")), shown ("200 Hz")},
        {"eq mid high end", format ("EQ_MID_FREQ", 1.0f, real ("EQ_MID_FREQ")), shown ("5 kHz")},
        {"env amount up", format ("FILTER1_ENV_AMOUNT", 2500.0f, real ("FILTER1_ENV_AMOUNT")), shown ("+2.5 kHz")},
        {"env amount down", format ("FILTER2_ENV_AMOUNT", -300.0f, real ("FILTER2_ENV_AMOUNT")), shown ("-300 Hz")},
        // 18 warp, clamped.
        {"warp clamped", format ("OSC1_WARP_AMOUNT", 1.5f, real ("OSC1_WARP_AMOUNT")), shown ("+100%")},
        {"warp", format ("OSC2_WARP_AMOUNT", -0.25f, real ("OSC2_WARP_AMOUNT")), shown ("-25%")},
        // 20 EQ gains of 0..1 as -12..+12 dB.
        {"eq gain below", format ("EQ_LOW_GAIN", -0.2f, real ("EQ_LOW_GAIN")), shown ("-12 dB")},
        {"eq gain", format ("EQ_LOW_GAIN", 0.75f, real ("EQ_LOW_GAIN")), shown ("+6 dB")},
        {"eq gain above", format ("EQ_LOW_GAIN", 1.5f, real ("EQ_LOW_GAIN")), shown ("+12 dB")},
        {"eq gain flat", format ("EQ_HIGH_GAIN", 0.5f, real ("EQ_HIGH_GAIN")), shown ("0 dB")},
        {"eq gain fraction", format ("EQ_MID_GAIN", 0.6f, real ("EQ_MID_GAIN")), shown ("+2.4 dB")},
        // 22 Q, clamped to 0.1..8.
        {"q above", format ("EQ_MID_Q", 12.0f, real ("EQ_MID_Q")), shown ("Q 8")},
        {"q below", format ("EQ_MID_Q", 0.05f, real ("EQ_MID_Q")), shown ("Q 0.10")},
        {"q fraction", format ("EQ_MID_Q", 0.707f, real ("EQ_MID_Q")), shown ("Q 0.71")},
        // 25 character: the choice's label, or the mode number without a choice parameter.
        {"character label", format ("FILTER1_CHARACTER", 1.0f, real ("FILTER1_CHARACTER")), shown ("Mode 2")},
        {"character without parameter", format ("FILTER1_CHARACTER", 2.0f), shown ("Mode 3")},
        // Fallback on the parameter's or the slider's range.
        {"unnamed unit mix", format ("LAYER_MIX", 0.25f, &unnamedUnitMix), shown ("25%")},
        {"unnamed wider mix", format ("LAYER_MIX", 0.25f, &unnamedWideMix), notHandled},
        {"real fx mix", format ("DELAY_MIX", 0.4f, real ("DELAY_MIX")), shown ("40%")},
        {"fm amount", format ("FM_AMOUNT", -0.3f, real ("FM_AMOUNT")), shown ("-30%")},
        {"unit slider depth", format ("LAYER_DEPTH", 0.5f, nullptr, &unitSlider), shown ("50%")},
        {"unit range, other ending", format ("FILTER1_CUTOFF", 0.5f, &unnamedUnitMix), notHandled},
        {"no parameter, no slider", format ("LAYER_MIX", 0.25f), notHandled},
        {"white space", format (" \t\n", 0.5f), notHandled},
        // Number forms called directly.
        {"hz just below 1000", number (formatHz (999.99f, false)), shown ("1000.0 Hz")},
        {"khz near-whole", number (formatHz (1002.0f, false)), shown ("1.002 kHz")},
        {"khz fraction", number (formatHz (1234.0f, false)), shown ("1.2 kHz")},
        {"khz whole", number (formatHz (1000.0f, false)), shown ("1 kHz")},
        {"hz signed zero", number (formatHz (0.0001f, true)), shown ("0 Hz")},
        {"hz unsigned tiny negative", number (formatHz (-0.0001f, false)), shown ("-0.0001 Hz")},
        {"db negative", number (formatDb (-3.5f)), shown ("-3.5 dB")},
        {"percent fraction", number (formatPercent01 (0.123f, 0)), shown ("12.3%")},
        {"signed percent places", number (formatSignedPercent (-0.5f, 1)), shown ("-50.0%")},
        {"signed percent zero", number (formatSignedPercent (0.0004f, 0)), shown ("0%")},
        {"note", number (midiNoteName (62)), shown ("D4")},
        {"choice of nothing", number (choiceLabelForValue (nullptr, 1.0f)), shown ("")},
        {"choice of a float parameter", number (choiceLabelForValue (real ("MIX"), 0.0f)), shown ("")},
        {"choice clamped", number (choiceLabelForValue (real ("OVERSAMPLING"), 7.0f)), shown ("4x (Ultra)")},
    };

    // EXPECT lets the loop go on after a wrong row, so one run reports every row that differs.
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.got.first, row.expected.first) << row.what;
        EXPECT_EQ (row.got.second, row.expected.second) << row.what;
    }
}

// The two matchers differ in more than the suffix. Both ignore the case of the name, but only the
// exact one trims it, so " MIX " equals "mix" there and matches nothing in the other.
TEST (OrluneParameterReadouts, IdTests)
{
    // The ids are given trimmed and in lower case, the form the matchers take them in, while the
    // names keep the upper case of the layout.
    struct Case
    {
        const char* normalisedId;
        const char* name;
        bool exact;
        bool isOrEndsWith;
    };
    const Case cases[] = {
        {"mix", " MIX ", true, false}, // the name is trimmed only for the exact test
        {"mix", "MIX", true, true},
        {"osc_mix", "MIX", false, true},
        {"fx_eq_mid_q", "EQ_MID_Q", false, true},
        {"eq_mid_qx", "EQ_MID_Q", false, false},
    };
    for (const auto& c : cases)
    {
        // The same pair goes to both matchers, so that each row shows where they agree and where
        // they part.
        EXPECT_EQ (exactId (c.normalisedId, c.name), c.exact) << c.normalisedId << " / " << c.name;
        EXPECT_EQ (idIsOrEndsWith (c.normalisedId, c.name), c.isOrEndsWith) << c.normalisedId << " / " << c.name;
    }
}

// A known id gets its fixed name, whatever its case or the blanks around it. An unknown one is
// trimmed, its underscores become spaces and its letters keep their case, apart from a leading
// OSC1 or OSC2: " osc2_mix " gives "Osc2 mix", while OSC3 and FILTER1 stay as they are. A blank id
// gives an empty name.
TEST (OrluneParameterReadouts, DisplayNamesOfParameterIds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"OSC1_FINE", "Osc1 Fine"},
        {"osc1_fine", "Osc1 Fine"},
        {"X_OSC1_FINE", "Osc1 Fine"}, // any id ending in it
        {"MIX", "Osc Mix"},           // exact only:
        {"OSC3_MIX", "OSC3 MIX"},
        {" pan ", "Pan"},
        {"OSC2_DNAFLUX_SMF_GAIN", "ZOZ Flux Gain"},
        {"FILTER1_CUTOFF", "FILTER1 CUTOFF"}, // otherwise the id in its own case
        {" osc2_mix ", "Osc2 mix"},
        {"OSC1_SOMETHING_NEW", "Osc1 SOMETHING NEW"},
        {"   ", ""},
        {"", ""},
    };
    // The id is quoted in the message because some cases are empty or only spaces and could not be
    // seen otherwise.
    for (const auto& [id, name] : cases)
        EXPECT_EQ (displayNameForParameterId (id), juce::String (name)) << "\"" << id << "\"";
}
} // namespace
