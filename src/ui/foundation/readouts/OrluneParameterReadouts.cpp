/*
 * Turns a parameter id and a raw float into the short text shown for a control, and an id into a
 * display name. formatParameterValue trims and lower-cases the id, walks a constant rule table in
 * order and lets the first matching rule format the value. Ids the table does not take are judged
 * by their ending together with the range of the parameter or slider. The rules lead to small
 * local formatters that clamp or rescale and often end in the public number forms further down,
 * where nearWholeOrFixed picks between the general form and fixed decimals. Nothing is stored
 * between calls, so they may come in any order.
 */
#include "ui/foundation/readouts/OrluneParameterReadouts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <initializer_list>

namespace OrluneParameterReadouts
{
namespace
{
// Number forms. Values arrive as float and are formatted as double.
juce::String general (double x)
{
    // JUCE takes zero decimals as a request for its plain stream form, not for rounding, so 37.5
    // stays "37.5". Callers that need a whole number go through roundedEven instead.
    return juce::String (x, 0);
}

bool nearWhole (double x)
{
    // The distance counts on both sides: 2.996 and 3.004 pass as 3, while 2.99 is 0.01 away and
    // does not.
    return std::abs (x - std::round (x)) < 0.005;
}

// Rounded to the nearest integer, ties to even.
int roundedEven (double x)
{
    // nearbyint follows the floating-point rounding mode, by default ties to even: 2.5 gives 2 and
    // 3.5 gives 4. formatSignedNumber rounds ties away from zero, so the two are not
    // interchangeable.
    return (int)std::nearbyint (x);
}

juce::String withPlaces (double x, int decimalPlaces)
{
    // Zero or a negative count selects the general form, so 12.5 with 0 places keeps its half.
    return decimalPlaces > 0 ? juce::String (x, decimalPlaces) : general (x);
}

// The range a value is read against: the parameter's when given, else the slider's.
struct ValueRange
{
    double start = 0.0, end = 0.0;

    // The ends can come from floats, so they are compared with a tolerance rather than exactly.
    bool isUnit() const { return std::abs (start) < 0.0005 && std::abs (end - 1.0) < 0.0005; }
    bool isBipolar() const { return std::abs (start + 1.0) < 0.0005 && std::abs (end - 1.0) < 0.0005; }
};

ValueRange rangeOf (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    return {(double)range.start, (double)range.end};
}

ValueRange rangeOf (const juce::Slider& slider)
{
    // The end is never below the start, even if the slider reports its limits the other way round.
    return {slider.getMinimum(), juce::jmax (slider.getMaximum(), slider.getMinimum())};
}

// A curve may be stored as -1..1, 0..1 or 0..100; this maps it to -1..1. Read from the
// slider, the slider's own value counts, not the value passed in.
double bipolarCurveValue (float v, const juce::RangedAudioParameter* parameter, const juce::Slider* slider)
{
    // Without a range there is nothing to rescale against, so the value is taken as already
    // bipolar.
    if (parameter == nullptr && slider == nullptr)
        return v;

    const auto range = parameter != nullptr ? rangeOf (*parameter) : rangeOf (*slider);
    const double x = parameter != nullptr ? (double)v : slider->getValue();
    // A start other than 0 passes the value through; this is the path of a curve already stored as
    // -1..1.
    if (std::abs (range.start) >= 0.0005)
        return v;
    // Stored as 0..1, the middle 0.5 becomes 0 and 0.75 becomes (0.75 - 0.5) * 2 = 0.5.
    if (std::abs (range.end - 1.0) < 0.0005)
        return (x - 0.5) * 2.0;
    // Stored as 0..100, 25 becomes (25 - 50) / 50 = -0.5.
    if (std::abs (range.end - 100.0) < 0.0005)
        return (x - 50.0) / 50.0;
    // A range from 0 to some other end is not rescaled. The result can lie outside -1..1, which is
    // why the curve rule clamps it.
    return v;
}

juce::String oscillatorMix (float v)
{
    // Clamping first lets the tests below cover out-of-range input too: -0.2 reads "OSC1 100%".
    const auto x = juce::jlimit (0.0, 1.0, (double)v);
    if (std::abs (x - 0.5) < 0.005)
        return "50/50";
    if (x <= 0.005)
        return "OSC1 100%";
    if (x >= 0.995)
        return "OSC2 100%";
    // One rounding serves both shares, so they add up to 100: 0.3 gives 30 and "O1 70% / O2 30%".
    // The end cases above keep a 0% share out of this form.
    const auto y = roundedEven (x * 100.0);
    return "O1 " + juce::String (100 - y) + "% / O2 " + juce::String (y) + "%";
}

juce::String panPosition (float v)
{
    // The size is clamped and the side is taken from the sign of the raw value: -0.25 reads "L
    // 25%" and -1.5 reads "L 100%".
    const auto amount = juce::jmin (1.0, std::abs ((double)v));
    if (amount < 0.005)
        return "Center";
    return juce::String (v >= 0.0f ? "R " : "L ") + juce::String (roundedEven (amount * 100.0)) + "%";
}

juce::String octaves (float v)
{
    // The singular is chosen after rounding, so 1.2 reads "1 octave" and 0 reads "0 octaves".
    const auto n = roundedEven (v);
    return juce::String (n) + (n == 1 ? " octave" : " octaves");
}

juce::String wholePercent (float v)
{
    // Not clamped, unlike percent01: 1.5 reads "150%", which suits gains and amounts that may pass
    // 1.
    return juce::String (roundedEven ((double)v * 100.0)) + "%";
}

juce::String eqGain (float v)
{
    // Maps 0..1 linearly to -12..+12 dB: 0.5 is 0 dB and 0.75 is (0.75 - 0.5) * 24 = +6 dB. Values
    // outside the range end at -12 or +12.
    const auto gain = v < 0.0f ? -12.0 : (juce::jmin (1.0, (double)v) - 0.5) * 24.0;
    return formatDb ((float)gain);
}

juce::String eqMidFrequency (float v)
{
    // An exponential sweep from 200 Hz to 200 * 25 = 5000 Hz, so equal steps are equal ratios. The
    // middle, 0.5, is 200 * 5 = 1000 and reads "1 kHz".
    return formatHz ((float)(200.0 * std::pow (25.0, juce::jlimit (0.0, 1.0, (double)v))), false);
}

juce::String filterCharacter (float v, const juce::RangedAudioParameter* parameter)
{
    const auto label = choiceLabelForValue (parameter, v);
    // Without a choice label the modes are numbered from 1, so value 0 reads "Mode 1".
    return label.isNotEmpty() ? label : "Mode " + juce::String (roundedEven (v) + 1);
}

// How the names of a rule are held against the lower-cased id; matches carries it out.
enum class Match
{
    exact,         // the id is the name
    exactOrSuffix, // the id is the first name or ends with the second
    isOrEndsWith   // the id is or ends with one of the names
};

// One table row. The order of the names matters for exactOrSuffix, which reads the first as a
// whole id and the second as an ending.
struct Rule
{
    Match match;
    std::initializer_list<const char*> names;
    // A plain function pointer, so a lambda used here cannot capture anything.
    juce::String (*format) (float, const juce::RangedAudioParameter*, const juce::Slider*);
};

juce::String percent01 (float v, const juce::RangedAudioParameter*, const juce::Slider*)
{
    return formatPercent01 (v, 0);
}

juce::String milliseconds (float v, const juce::RangedAudioParameter*, const juce::Slider*)
{
    return formatMilliseconds (v);
}

// In order; the first rule that names the id formats it.
const Rule rules[] = {
    {Match::exact, {"MIX"}, [] (float v, auto, auto) { return oscillatorMix (v); }},
    {Match::exactOrSuffix, {"PAN", "_pan"}, [] (float v, auto, auto) { return panPosition (v); }},
    {Match::exact, {"GLIDE_TIME"}, milliseconds},
    {Match::isOrEndsWith, {"OSC1_LEVEL", "OSC2_LEVEL"}, percent01},
    {Match::isOrEndsWith, {"OSC1_UNISON_DETUNE", "OSC2_UNISON_DETUNE"}, percent01},
    {Match::isOrEndsWith,
     {"OSC1_MUTATE_SMF_DENSITY", "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN", "OSC2_MUTATE_SMF_DENSITY",
      "OSC2_MUTATE_SMF_DECAY", "OSC2_MUTATE_SMF_GAIN", "OSC1_DNAFLUX_SMF_DENSITY", "OSC1_DNAFLUX_SMF_DECAY",
      "OSC1_DNAFLUX_SMF_GAIN", "OSC2_DNAFLUX_SMF_DENSITY", "OSC2_DNAFLUX_SMF_DECAY", "OSC2_DNAFLUX_SMF_GAIN"},
     [] (float v, auto, auto) { return formatMultiplierPercent (v); }},
    {Match::isOrEndsWith,
     {"AMP_CURVE", "FILTER_CURVE", "MOD1_CURVE", "MOD2_CURVE"},
     [] (float v, const juce::RangedAudioParameter* parameter, const juce::Slider* slider)
     {
         // The curve is brought to -1..1 before it becomes a percent, so a stored 75 on 0..100
         // ends as "+50%". This is a rule that reads the slider, and it needs the slider only when
         // no parameter is given.
         const auto b = juce::jlimit (-1.0, 1.0, bipolarCurveValue (v, parameter, slider));
         return formatSignedPercent ((float)b, 0);
     }},
    {Match::isOrEndsWith, {"FILTER_BALANCE"}, [] (float v, auto, auto) { return formatFilterBalance (v); }},
    {Match::isOrEndsWith, {"ARP_OCTAVES"}, [] (float v, auto, auto) { return octaves (v); }},
    {Match::isOrEndsWith,
     {"ARP_GATE", "ARP_SWING", "OSC1_SAMPLE_START", "OSC2_SAMPLE_START", "OSC1_SAMPLE_END", "OSC2_SAMPLE_END",
      "OSC1_SAMPLE_LOOP_START", "OSC2_SAMPLE_LOOP_START", "OSC1_SAMPLE_LOOP_END", "OSC2_SAMPLE_LOOP_END"},
     percent01},
    {Match::isOrEndsWith, {"OSC1_SAMPLE_LOOP_XFADE_MS", "OSC2_SAMPLE_LOOP_XFADE_MS"}, milliseconds},
    {Match::isOrEndsWith, {"OSC1_SAMPLE_START_RANDOM", "OSC2_SAMPLE_START_RANDOM"}, percent01},
    {Match::isOrEndsWith,
     {"OSC1_SAMPLE_GAIN", "OSC2_SAMPLE_GAIN"},
     [] (float v, auto, auto) { return wholePercent (v); }},
    {Match::isOrEndsWith,
     {"OSC1_SAMPLE_ROOT_NOTE", "OSC2_SAMPLE_ROOT_NOTE"},
     [] (float v, auto, auto) { return midiNoteName (roundedEven (v)); }},
    {Match::isOrEndsWith, {"CHORUS_FEEDBACK", "PHASER_FEEDBACK"}, percent01},
    {Match::isOrEndsWith, {"CHORUS_CENTRE_DELAY"}, milliseconds},
    {Match::isOrEndsWith, {"PHASER_CENTRE_FREQ"}, [] (float v, auto, auto) { return formatHz (v, false); }},
    {Match::isOrEndsWith,
     {"OSC1_WARP_AMOUNT", "OSC2_WARP_AMOUNT"},
     [] (float v, auto, auto) { return formatSignedPercent (juce::jlimit (-1.0f, 1.0f, v), 0); }},
    {Match::isOrEndsWith,
     {"OSC1_MUTATE_AMOUNT", "OSC2_MUTATE_AMOUNT", "OSC1_DNAFLUX_AMOUNT", "OSC2_DNAFLUX_AMOUNT"},
     percent01},
    {Match::isOrEndsWith,
     {"EQ_LOW_GAIN", "EQ_MID_GAIN", "EQ_HIGH_GAIN"},
     [] (float v, auto, auto) { return eqGain (v); }},
    {Match::isOrEndsWith, {"EQ_MID_FREQ"}, [] (float v, auto, auto) { return eqMidFrequency (v); }},
    {Match::isOrEndsWith, {"EQ_MID_Q"}, [] (float v, auto, auto) { return formatQ (juce::jlimit (0.1f, 8.0f, v)); }},
    {Match::isOrEndsWith, {"KEYTRACK"}, [] (float v, auto, auto) { return wholePercent (v); }},
    {Match::isOrEndsWith,
     {"FILTER1_ENV_AMOUNT", "FILTER2_ENV_AMOUNT"},
     [] (float v, auto, auto) { return formatHz (v, true); }},
    {Match::isOrEndsWith,
     {"FILTER1_CHARACTER", "FILTER2_CHARACTER"},
     [] (float v, const juce::RangedAudioParameter* parameter, auto) { return filterCharacter (v, parameter); }},
    {Match::isOrEndsWith, {"FILTER1_DRIVE", "FILTER2_DRIVE"}, percent01},
};

// Expects an id already trimmed and lower-cased by formatParameterValue.
bool matches (const Rule& rule, const juce::String& id)
{
    switch (rule.match)
    {
    case Match::exact:
        // Only the first name is looked at, so further names in an exact rule would have no
        // effect.
        return exactId (id, *rule.names.begin());
    case Match::exactOrSuffix:
        // The ending is compared as written, with case, so it has to be lower case in the table.
        // The underscore lets "osc1_pan" through but not "span".
        return exactId (id, rule.names.begin()[0]) || id.endsWith (rule.names.begin()[1]);
    case Match::isOrEndsWith:
        for (const auto* name : rule.names)
            if (idIsOrEndsWith (id, name))
                return true;
        return false;
    }
    // Reached only if the rule holds a value outside the enumeration; it keeps a result on that
    // path.
    return false;
}

// The endings are compared with case, so they must be given in lower case. An empty list matches
// nothing.
bool endsWithAnyOf (const juce::String& id, std::initializer_list<const char*> endings)
{
    for (const auto* ending : endings)
        if (id.endsWith (ending))
            return true;
    return false;
}
} // namespace

std::pair<bool, juce::String> formatParameterValue (const juce::String& parameterId, float value,
                                                    const juce::RangedAudioParameter* parameter,
                                                    const juce::Slider* slider)
{
    // Lower-casing happens once here; the tests below rely on it and do not repeat it for the id.
    const auto id = parameterId.trim().toLowerCase();
    if (id.isEmpty())
        return {false, {}};

    // The table comes before the null check because its formatters accept null pointers, so a
    // listed id is handled even with neither parameter nor slider.
    for (const auto& rule : rules)
        if (matches (rule, id))
            return {true, rule.format (value, parameter, slider)};

    // The remaining tests depend on a range, which neither pointer can supply here.
    if (parameter == nullptr && slider == nullptr)
        return {false, {}};

    // The parameter's range wins over the slider's when both are given.
    const auto range = parameter != nullptr ? rangeOf (*parameter) : rangeOf (*slider);
    // The range must agree as well as the ending: "lfo_depth" at 0.5 reads "50%" on 0..1 but is
    // left unhandled on 0..10.
    if (range.isUnit() &&
        endsWithAnyOf (id, {"depth", "amount", "mix", "feedback", "tone", "width", "spread", "balance"}))
        return {true, formatPercent01 (value, 0)};
    // Ids ending in "_pan" were already taken by the table, so "pan" here serves endings without
    // the underscore.
    if (range.isBipolar() && endsWithAnyOf (id, {"pan", "curve", "fm_amount"}))
        return {true, formatSignedPercent (juce::jlimit (-1.0f, 1.0f, value), 0)};
    return {false, {}};
}

juce::String nearWholeOrFixed (double x, int places)
{
    // The near-whole branch does not round to an integer: 120.004 stays "120.004", while 37.46
    // with one place becomes "37.5".
    return nearWhole (x) ? general (x) : juce::String (x, places);
}

juce::String formatHz (float hz, bool showSign)
{
    // The text is built from the magnitude and the sign is put in front afterwards, so the kHz
    // threshold works alike on both sides: -2500 reads "-2.5 kHz".
    const auto c = std::abs ((double)hz);
    // Without this a signed zero would read "+0 Hz".
    if (showSign && c < 0.0005)
        return "0 Hz";

    const auto magnitude = c >= 1000.0 ? nearWholeOrFixed (c / 1000.0, 1) + " kHz" : nearWholeOrFixed (c, 1) + " Hz";
    if (hz < 0.0f)
        return "-" + magnitude;
    return showSign ? "+" + magnitude : magnitude;
}

juce::String formatMilliseconds (float ms)
{
    // A residue such as 0.004 counts as near whole and would otherwise be written out in full by
    // the general form.
    const auto w = std::abs (ms) < 0.005f ? 0.0 : (double)ms;
    return nearWholeOrFixed (w, 1) + " ms";
}

juce::String formatDb (float db)
{
    if (std::abs (db) < 0.005f)
        return "0 dB";
    // Only the plus is added here; a negative number brings its own minus.
    return juce::String (db > 0.0f ? "+" : "") + nearWholeOrFixed (db, 1) + " dB";
}

juce::String formatQ (float q)
{
    // Two places keep low values apart: 0.707 reads "Q 0.71".
    return "Q " + nearWholeOrFixed (q, 2);
}

juce::String formatPercent01 (float unitValue, int decimalPlaces)
{
    double p = (double)unitValue * 100.0;
    // Negative input and residues below 0.0005 both end at exactly 0, so no minus sign can appear.
    if (unitValue < 0.0f || std::abs (unitValue) < 0.0005f)
        p = 0.0;
    else if (unitValue > 1.0f)
        p = 100.0;
    // With 0 places a fraction survives: 0.125 reads "12.5%".
    return withPlaces (p, decimalPlaces) + "%";
}

juce::String formatSignedPercent (float bipolarValue, int decimalPlaces)
{
    // The sign is decided after the snap to zero, so a tiny positive value reads "0%" without a
    // plus.
    auto x = (double)bipolarValue * 100.0;
    if (std::abs (bipolarValue) < 0.0005f || std::abs (x) < 0.0005)
        x = 0.0;
    return juce::String (x > 0.0 ? "+" : "") + withPlaces (x, decimalPlaces) + "%";
}

juce::String formatSignedNumber (float value, int decimalPlaces)
{
    const auto x = std::abs (value) < 0.0005f ? 0.0 : (double)value;
    // Going through a 64-bit integer writes the digits in full, where the general form would
    // shorten 1234567 to six significant digits. Ties round away from zero: 2.5 gives "+3".
    const auto digits = decimalPlaces > 0 ? juce::String (x, decimalPlaces) : juce::String ((juce::int64)std::llround (x));
    return juce::String (x > 0.0 ? "+" : "") + digits;
}

juce::String formatMultiplierPercent (float multiplier)
{
    // 1.4 as a float gives about 139.999998 after scaling; that is near whole, and six significant
    // digits turn it into "140%".
    return nearWholeOrFixed (juce::jlimit (0.0, 4.0, (double)multiplier) * 100.0, 1) + "%";
}

juce::String formatFilterBalance (float balance)
{
    // Each side is scaled by its distance from the middle: 0.25 gives (1 - 0.5) * 100, "F1 50%",
    // and 0.9 gives 0.4 * 2 * 100, "F2 80%".
    const auto x = juce::jlimit (0.0, 1.0, (double)balance);
    if (std::abs (x - 0.5) < 0.005)
        return "Center";
    if (x < 0.5)
        return "F1 " + juce::String (roundedEven ((1.0 - 2.0 * x) * 100.0)) + "%";
    return "F2 " + juce::String (roundedEven ((x - 0.5) * 2.0 * 100.0)) + "%";
}

juce::String midiNoteName (int noteNumber)
{
    const auto note = juce::jlimit (0, 127, noteNumber);
    // JUCE supplies the name without an octave, and the octave is worked out here: 60 / 12 - 1 = 4
    // gives "C4", 0 gives "C-1" and 127 gives "G9".
    return juce::MidiMessage::getMidiNoteName (note, true, false, 4) + juce::String (note / 12 - 1);
}

juce::String choiceLabelForValue (const juce::RangedAudioParameter* parameter, float value)
{
    // The cast yields null for a null parameter as well as for one of another type, so both return
    // an empty label.
    const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter);
    if (choice == nullptr || choice->choices.isEmpty())
        return {};
    // The value is a choice index, not a 0..1 position. The list is known not to be empty here, so
    // the upper limit is at least 0.
    return choice->choices[juce::jlimit (0, choice->choices.size() - 1, roundedEven (value))];
}

juce::String displayNameForParameterId (const juce::String& parameterId)
{
    struct Name
    {
        // Set for names that must be the whole id: "MIX" is "Osc Mix", but "REVERB_MIX" goes to
        // the fallback and reads "REVERB MIX".
        bool exact;
        std::initializer_list<const char*> ids;
        const char* name;
    };
    static const Name names[] = {
        {true, {"MIX"}, "Osc Mix"},
        {true, {"PAN"}, "Pan"},
        {false, {"OSC1_SEMITONE"}, "Osc1 Semi"},
        {false, {"OSC2_SEMITONE"}, "Osc2 Semi"},
        {false, {"OSC1_FINE"}, "Osc1 Fine"},
        {false, {"OSC2_FINE"}, "Osc2 Fine"},
        {false, {"OSC1_LEVEL"}, "Osc1 Level"},
        {false, {"OSC2_LEVEL"}, "Osc2 Level"},
        {false, {"OSC1_PW"}, "Osc1 PW"},
        {false, {"OSC2_PW"}, "Osc2 PW"},
        {false, {"OSC1_WT_POSITION"}, "Osc1 WT Position"},
        {false, {"OSC2_WT_POSITION"}, "Osc2 WT Position"},
        {false, {"OSC1_SAMPLE_START"}, "Osc1 Sample Start"},
        {false, {"OSC2_SAMPLE_START"}, "Osc2 Sample Start"},
        {false, {"OSC1_UNISON_DETUNE"}, "Osc1 Detune"},
        {false, {"OSC2_UNISON_DETUNE"}, "Osc2 Detune"},
        {false, {"OSC1_UNISON_SPREAD"}, "Osc1 Spread"},
        {false, {"OSC2_UNISON_SPREAD"}, "Osc2 Spread"},
        {false, {"OSC1_UNISON_BLEND"}, "Osc1 Blend"},
        {false, {"OSC2_UNISON_BLEND"}, "Osc2 Blend"},
        {false, {"OSC1_UNISON_DRIFT"}, "Osc1 Drift"},
        {false, {"OSC2_UNISON_DRIFT"}, "Osc2 Drift"},
        {false, {"OSC1_MUTATE_SMF_DENSITY", "OSC2_MUTATE_SMF_DENSITY"}, "Mutation Density"},
        {false, {"OSC1_MUTATE_SMF_DECAY", "OSC2_MUTATE_SMF_DECAY"}, "Mutation Decay"},
        {false, {"OSC1_MUTATE_SMF_GAIN", "OSC2_MUTATE_SMF_GAIN"}, "Mutation Gain"},
        {false, {"OSC1_DNAFLUX_SMF_DENSITY", "OSC2_DNAFLUX_SMF_DENSITY"}, "ZOZ Flux Density"},
        {false, {"OSC1_DNAFLUX_SMF_DECAY", "OSC2_DNAFLUX_SMF_DECAY"}, "ZOZ Flux Decay"},
        {false, {"OSC1_DNAFLUX_SMF_GAIN", "OSC2_DNAFLUX_SMF_GAIN"}, "ZOZ Flux Gain"},
    };

    // The lower-cased key serves only the lookup; the fallback works on the original id to keep
    // its case.
    const auto key = parameterId.trim().toLowerCase();
    if (key.isEmpty())
        return {};
    for (const auto& entry : names)
        for (const auto* id : entry.ids)
            if (entry.exact ? exactId (key, id) : idIsOrEndsWith (key, id))
                return entry.name;

    // The oscillator prefixes must go before the general underscore replacement, which would
    // remove the underscore they are recognised by. "OSC1_PAN" becomes "Osc1 PAN".
    return parameterId.replace ("OSC1_", "Osc1 ")
        .replace ("osc1_", "Osc1 ")
        .replace ("OSC2_", "Osc2 ")
        .replace ("osc2_", "Osc2 ")
        .replace ("_", " ")
        .trim();
}

bool exactId (const juce::String& normalisedId, const char* name)
{
    // Only the name is normalised, so an id passed with capitals or outer blanks does not match.
    return normalisedId == juce::String (name).trim().toLowerCase();
}

bool idIsOrEndsWith (const juce::String& normalisedId, const char* name)
{
    // No separator is asked for before the name, so callers that need one must include it in the
    // name.
    const auto lowerName = juce::String (name).toLowerCase();
    return normalisedId == lowerName || normalisedId.endsWith (lowerName);
}
} // namespace OrluneParameterReadouts
