#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace juce
{
class RangedAudioParameter;
class Slider;
} // namespace juce

// The short value texts of the floating value readouts ("1.2 kHz", "O1 70% / O2 30%",
// "+6 dB"), and the number forms they are built from, which other panels call directly for
// their own readouts. Stateless; the parameter and the slider are only read. Message thread.
//
// Number forms: "general" is the stream form with six significant digits and no trailing
// zeros (440, 37.5, 120.004); a value within 0.005 of a whole number is written in the
// general form, any other in one decimal place (two where stated).
namespace OrluneParameterReadouts
{
// The readout text of a parameter's value (in the parameter's own units). The id is trimmed
// and compared without case against a fixed list of ids and id endings; ids the list does
// not name fall back to the range of the parameter (or, without one, of the slider): unit
// ranges of "...mix", "...depth" and the like read as percent, bipolar ranges of "...pan",
// "...curve" and "...fm_amount" as signed percent. Either pointer may be null. Returns
// (true, text) when a rule applied and (false, "") otherwise; the caller then shows the
// parameter's own text.
std::pair<bool, juce::String> formatParameterValue (const juce::String& parameterId, float value,
                                                    const juce::RangedAudioParameter* parameter,
                                                    const juce::Slider* slider);

// The general form when within 0.005 of a whole number, otherwise `places` decimals.
juce::String nearWholeOrFixed (double value, int places);

// "440 Hz", "2.5 kHz" (from 1000 Hz up). With showSign, "+" or "-" leads and anything
// below 0.0005 Hz reads "0 Hz"; without it only negative values carry "-".
juce::String formatHz (float hz, bool showSign);
// "120 ms", "37.5 ms"; below 0.005 ms "0 ms".
juce::String formatMilliseconds (float ms);
// "+6 dB", "-3.5 dB"; below 0.005 dB "0 dB".
juce::String formatDb (float db);
// "Q 8", "Q 0.71" (two decimals unless whole).
juce::String formatQ (float q);
// 0..1 as "75%", clamped to 0..100%; decimalPlaces 0 gives the general form.
juce::String formatPercent01 (float unitValue, int decimalPlaces);
// -1..1 as "-50%", "0%", "+25%" (not clamped); decimalPlaces 0 gives the general form.
juce::String formatSignedPercent (float bipolarValue, int decimalPlaces);
// A signed number with exactly `decimalPlaces` decimals (0: a whole number): "+0.50",
// "-1.25", "0.00"; magnitudes below 0.0005 are written as 0, never as "-0".
juce::String formatSignedNumber (float value, int decimalPlaces);
// A multiplier (1 is 100%) clamped to 0..4: "140%", "33.3%".
juce::String formatMultiplierPercent (float multiplier);
// The balance of the two filters, 0..1: "F1 50%", "Center", "F2 80%".
juce::String formatFilterBalance (float balance);
// The note name with sharps and octave, middle C (60) being "C4"; clamped to 0..127.
juce::String midiNoteName (int noteNumber);
// The label of the choice at int(value) (clamped to the choices) when the parameter is a
// choice parameter; empty otherwise.
juce::String choiceLabelForValue (const juce::RangedAudioParameter* parameter, float value);

// The display name of a parameter id for readouts: the id is trimmed and compared without
// case, exactly ("MIX" is "Osc Mix", "PAN" is "Pan") or as an id ending ("x_osc1_fine" is
// "Osc1 Fine"); any other id is shown in its own case with "OSC1_"/"osc1_" as "Osc1 ",
// "OSC2_"/"osc2_" as "Osc2 " and "_" as a blank, trimmed. An empty id gives "".
juce::String displayNameForParameterId (const juce::String& parameterId);

// Id tests on an id already trimmed and lower-cased (see formatParameterValue).
// exactId: the id equals the name, trimmed and lower-cased.
bool exactId (const juce::String& normalisedId, const char* name);
// idIsOrEndsWith: the id equals or ends with the lower-cased name.
bool idIsOrEndsWith (const juce::String& normalisedId, const char* name);
} // namespace OrluneParameterReadouts
