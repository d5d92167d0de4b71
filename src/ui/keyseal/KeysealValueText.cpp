// The Key Seal page's value texts: a native value in its target's units, a discrete
// choice's label, the page note's name, and the parser that reads typed values back.
#include "ui/keyseal/KeysealPanel.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
namespace KS = ORLUNE::KeySeal;

// Fixed decimals; 0 writes a whole number.
juce::String fixedDecimals (double value, int decimals)
{
    // JUCE takes a decimal count of 0 as "no fixed places", not as "round to whole", so the
    // whole-number case rounds here itself. Halves go away from zero: 2.5 gives "3".
    return decimals > 0 ? juce::String (value, decimals) : juce::String ((juce::int64)std::llround (value));
}

// The 0.005 slack hides float noise: 12.004 counts as whole, 12.01 does not.
bool isIntegral (double value) { return std::abs (value - std::round (value)) < 0.005; }

// 2 decimals below 10, 1 below 100, none above; trailing zeros dropped: "1.5", "12.3", "150".
juce::String compactNumber (float value)
{
    const auto magnitude = std::abs (value);
    // The places are picked before rounding, so 9.999 becomes "10.00" and is then trimmed to "10".
    auto text = fixedDecimals (value, magnitude >= 100.0f ? 0 : magnitude >= 10.0f ? 1 : 2);
    // Without the dot test, trimming zeros would turn "150" into "15".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    // A small negative such as -0.001 prints as "-0.00" and trims to "-0"; the sign is dropped
    // here.
    return text == "-0" ? juce::String ("0") : text;
}

// One complete C-locale number, finite, nothing left over.
bool readWholeNumber (const juce::String& text, double& value)
{
    const auto utf8 = text.toStdString();
    // strtod skips leading whitespace by itself, and on empty text its end pointer would equal the
    // text's end and pass as 0, so both are refused first.
    if (utf8.empty() || std::isspace ((unsigned char)utf8.front()))
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    // ERANGE catches numbers too large or too small for a double, the end pointer catches
    // leftovers as in "12abc", and isfinite refuses the "inf" and "nan" that strtod accepts.
    return errno != ERANGE && end == utf8.c_str() + utf8.size() && std::isfinite (value);
}

bool isBareNumericText (const juce::String& text)
{
    double value = 0.0;
    return readWholeNumber (text.trim(), value);
}
} // namespace

juce::String KeysealPanel::spacedMiddleDot() { return juce::String::fromUTF8 (" \xc2\xb7 "); }

juce::String KeysealPanel::selectedNoteName() const { return OrluneParameterReadouts::midiNoteName (pageNote()); }

// Both formatNative and parseNativeText pass through here, so a shown value and a typed one are
// fitted by the same rule.
float KeysealPanel::fitNativeValue (const ORLUNE::KeySeal::TargetDefinition& d, double value)
{
    if (d.isDiscrete)
    {
        // An empty index range must not reach jlimit, which needs its lower bound no greater than
        // its upper.
        if (d.maxNativeIndex < d.minNativeIndex)
            return (float)d.minNativeIndex;
        return (float)juce::jlimit (d.minNativeIndex, d.maxNativeIndex, KS::ValueCodec::roundIndex (value));
    }
    return KS::TargetRegistry::snapToTarget (d, (float)value);
}

// The first matching case wins: kinds with a fixed unit, then id patterns, then the shared
// readouts, then generic percents, the parameter's own text and last a bare number. A new specific
// case must go above the general ones that would also match it.
juce::String KeysealPanel::formatNative (const ORLUNE::KeySeal::TargetDefinition& d, float native) const
{
    const auto v = fitNativeValue (d, native);
    // Lower case is for the pattern tests only; the parameter lookup below uses the id as it was
    // defined.
    const auto id = juce::String (d.persistentId).toLowerCase();

    if (d.kind == KS::TargetKind::Stepped)
        return juce::String (KS::ValueCodec::roundIndex (v)) + " st";
    if (d.kind == KS::TargetKind::Time)
    {
        // Time values are held in seconds: 0.0125 shows as "12.5 ms", 0.25 as "250 ms" and 1.5 as
        // "1.5 s".
        if (v < 1.0f)
        {
            auto ms = (double)v * 1000.0;
            if (std::abs (ms) < 0.005)
                ms = 0.0;
            return fixedDecimals (ms, isIntegral (ms) ? 0 : 1) + " ms";
        }
        return fixedDecimals (v, isIntegral (v) ? 0 : 1) + " s";
    }
    if (d.kind == KS::TargetKind::Frequency)
        return OrluneParameterReadouts::formatHz (v, false);
    for (const char* percentId :
         {"_grain_position", "_grain_coherence", "_grain_spray", "_grain_stereo_field", "_grain_anchor"})
        if (id.contains (percentId))
            return fixedDecimals ((double)v * 100.0, 1) + "%";
    // This value is already in milliseconds. Within 0.05 of a whole number the decimal goes: 40.04
    // gives "40 ms", 40.3 gives "40.3 ms".
    if (id.contains ("_grain_size_ms"))
        return fixedDecimals (v, std::abs (v - std::round (v)) <= 0.05f ? 0 : 1) + " ms";
    if (id.contains ("_grain_scan_rate"))
        return OrluneParameterReadouts::formatSignedNumber (v, 2) + " x/s";
    if (id.contains ("_grain_density"))
        return fixedDecimals (v, v < 10.0f ? 2 : 1) + " /s";
    if (id.contains ("_grain_pitch_spread"))
        return fixedDecimals (v, 1) + " st";
    if (id.endsWith ("_fine"))
        return OrluneParameterReadouts::formatSignedNumber (v, isIntegral (v) ? 0 : 1) + " ct";
    if (id.endsWith ("_pw"))
        return juce::String (KS::ValueCodec::roundIndex ((double)v * 100.0)) + "%";
    // "mseg_time_scale" is named in full because it has no underscore in front, so the
    // "_mseg_time" pattern would miss it.
    if (id == "delta_ratio" || id == "mseg_time_scale" || id.contains ("_mseg_time"))
        return compactNumber (v) + "x";

    // May be null when the tree has no such parameter; the own-text step below checks for that.
    const auto* parameter = processor.getValueTreeState().getParameter (d.persistentId);
    const auto [applies, readout] = OrluneParameterReadouts::formatParameterValue (d.persistentId, v, parameter, nullptr);
    if (applies && readout.isNotEmpty())
        return readout;
    // Only a range within -1 to 1 reads as a percent; wider bipolar ranges fall through. The 0.001
    // allows for float rounding at the ends.
    if (d.kind == KS::TargetKind::Bipolar && d.range.start >= -1.001f && d.range.end <= 1.001f)
        return OrluneParameterReadouts::formatSignedPercent (v, 0);
    if (d.kind == KS::TargetKind::Unit)
        return OrluneParameterReadouts::formatPercent01 (v, 0);
    if (parameter != nullptr)
    {
        // getText expects the normalised 0 to 1 value, hence the conversion. Its text is kept only
        // if it says more than a number: "3 dB" stays, while "0.5000" is dropped and compactNumber
        // writes "0.5".
        const auto own = parameter->getText (parameter->convertTo0to1 (v), 1024).trim();
        if (own.isNotEmpty() && !isBareNumericText (own))
            return own;
    }
    return compactNumber (v);
}

juce::String KeysealPanel::formatDiscreteIndex (const ORLUNE::KeySeal::TargetDefinition& d, int index) const
{
    auto& tree = processor.getValueTreeState();
    const auto id = juce::String (d.persistentId);
    // -1 tells the label lookup that no filter type is known.
    int filterType = -1;
    if (id == "FILTER1_CHARACTER" || id == "FILTER2_CHARACTER")
        if (const auto* raw = tree.getRawParameterValue (id == "FILTER1_CHARACTER" ? "FILTER1_TYPE" : "FILTER2_TYPE"))
        {
            const auto type = raw->load();
            // Only a whole number from 0 to 12 is taken as a type; anything else, NaN included,
            // leaves -1.
            if (type >= 0.0f && type <= 12.0f && type == std::floor (type))
                filterType = (int)type;
        }
    return KS::ValueCodec::discreteIndexLabel (d, index, tree.getParameter (id), filterType);
}

// On false, `value` is left untouched. A number without a unit is taken in the target's native
// unit.
bool KeysealPanel::parseNativeText (const ORLUNE::KeySeal::TargetDefinition& d, const juce::String& text, float& value)
{
    auto t = text.trim().toLowerCase().replaceCharacter (',', '.');
    // The units must be noted before the loop below strips them from the text.
    const bool percent = t.containsChar ('%');
    const bool kilohertz = t.contains ("khz");
    const bool milliseconds = t.contains ("ms");
    const bool seconds = !t.contains ("x/s") && !milliseconds && !t.contains ("/s") && !t.contains ("st")
                         && (t.endsWithChar ('s') || t.contains (" sec"));

    // Order matters: "khz" goes before "hz", and "ms", "st" and "sec" before "s", or a stray "k",
    // "m", "t" or "ec" would remain and the number would be refused.
    for (const char* suffix : {"khz", "hz", "ms", "x/s", "/s", "st", "ct", "sec", "x", "s", "%"})
        t = t.replace (suffix, "");
    t = t.trim();

    double number = 0.0;
    if (t.isEmpty() || !readWholeNumber (t, number))
        return false;

    auto v = (float)number;
    const bool secondsTarget = d.kind == KS::TargetKind::Time;
    // 1.2 kHz becomes 1200. On a Time target, held in seconds, "250 ms" becomes 0.25 and "1.5 s"
    // stays 1.5.
    if (kilohertz)
        v *= 1000.0f;
    else if (secondsTarget && milliseconds)
        v *= 0.001f;
    else if (secondsTarget || !seconds)
    {
        if (percent)
        {
            // A percent makes sense only where the native range lies within -1 to 1: "50%" gives
            // 0.5 there and is refused elsewhere.
            if (d.range.start < -1.001f || d.range.end > 1.001f)
                return false;
            v *= 0.01f;
        }
    }
    else
    {
        v *= 1000.0f; // a seconds suffix on a target whose times are milliseconds
    }

    // A number can be finite as a double yet infinite as a float, such as 1e39, so it is tested
    // again after scaling.
    if (!std::isfinite (v))
        return false;
    value = fitNativeValue (d, v);
    return true;
}
