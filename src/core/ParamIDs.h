/*
 * Gives parameter ID texts compile-time names, so that a misspelt name fails to build instead of
 * missing its parameter at run time. The constants are grouped by oscillator, modulation envelope
 * and filter, and within a group the numbered blocks carry the same suffixes. At the end, a small
 * table and its bounds-checked accessor do the same for the macro labels, which are picked by
 * index. Everything is constant, so no call order or locking is involved.
 */
#pragma once

// Named parameter IDs for the code that reads these parameters. Each constant is named like
// the upper-case form of its ID and holds the ID text.
namespace ParamIDs
{
// Oscillator core
inline constexpr char OSC1_ENGINE_TYPE[] = "OSC1_ENGINE_TYPE";
// The text is lower case, unlike its neighbours. Joining "OSC1_" and a suffix would not produce
// it, so code that builds IDs from a prefix has to treat this one separately.
inline constexpr char OSC1_FORGE_MODE[] = "osc1_forge_mode";
inline constexpr char OSC1_WT_TABLE[] = "OSC1_WT_TABLE";
inline constexpr char OSC1_WT_POSITION[] = "OSC1_WT_POSITION";
inline constexpr char OSC1_WAVE[] = "OSC1_WAVE";
inline constexpr char OSC1_SEMITONE[] = "OSC1_SEMITONE";
inline constexpr char OSC1_FINE[] = "OSC1_FINE";
inline constexpr char OSC1_LEVEL[] = "OSC1_LEVEL";
// These are char arrays, not strings: == between two of them compares addresses, and sizeof counts
// the terminator, giving 8 for this seven-letter text.
inline constexpr char OSC1_PW[] = "OSC1_PW";
inline constexpr char OSC1_UNISON_VOICES[] = "OSC1_UNISON_VOICES";
inline constexpr char OSC1_UNISON_BLEND[] = "OSC1_UNISON_BLEND";
inline constexpr char OSC1_UNISON_DETUNE[] = "OSC1_UNISON_DETUNE";
inline constexpr char OSC1_UNISON_SPREAD[] = "OSC1_UNISON_SPREAD";

// Same thirteen suffixes as the first oscillator, in the same order. An ID added to one block
// usually needs its partner in the other if code handles both alike.
inline constexpr char OSC2_ENGINE_TYPE[] = "OSC2_ENGINE_TYPE";
// Lower case here as well, matching the first oscillator's forge mode.
inline constexpr char OSC2_FORGE_MODE[] = "osc2_forge_mode";
inline constexpr char OSC2_WT_TABLE[] = "OSC2_WT_TABLE";
inline constexpr char OSC2_WT_POSITION[] = "OSC2_WT_POSITION";
inline constexpr char OSC2_WAVE[] = "OSC2_WAVE";
inline constexpr char OSC2_SEMITONE[] = "OSC2_SEMITONE";
inline constexpr char OSC2_FINE[] = "OSC2_FINE";
inline constexpr char OSC2_LEVEL[] = "OSC2_LEVEL";
inline constexpr char OSC2_PW[] = "OSC2_PW";
inline constexpr char OSC2_UNISON_VOICES[] = "OSC2_UNISON_VOICES";
inline constexpr char OSC2_UNISON_BLEND[] = "OSC2_UNISON_BLEND";
inline constexpr char OSC2_UNISON_DETUNE[] = "OSC2_UNISON_DETUNE";
inline constexpr char OSC2_UNISON_SPREAD[] = "OSC2_UNISON_SPREAD";

// Modulation envelopes
inline constexpr char MOD1_ATTACK[] = "MOD1_ATTACK";
// The route slots of the modulation matrix also use the prefix "MOD" plus a number, as in
// MOD1_SRC, MOD1_DST and MOD1_LANE. A search for "MOD1_" therefore finds both kinds, and a new
// suffix here must not repeat one of theirs.
inline constexpr char MOD1_DECAY[] = "MOD1_DECAY";
inline constexpr char MOD1_SUSTAIN[] = "MOD1_SUSTAIN";
inline constexpr char MOD1_RELEASE[] = "MOD1_RELEASE";
inline constexpr char MOD1_DELAY[] = "MOD1_DELAY";
inline constexpr char MOD1_HOLD[] = "MOD1_HOLD";
inline constexpr char MOD1_CURVE[] = "MOD1_CURVE";
inline constexpr char MOD1_MODE_SWITCH[] = "MOD1_MODE_SWITCH";
inline constexpr char MOD1_MSEG_PLAY_MODE[] = "MOD1_MSEG_PLAY_MODE";
inline constexpr char MOD1_MSEG_LOOP_ENABLE[] = "MOD1_MSEG_LOOP_ENABLE";
inline constexpr char MOD1_MSEG_RATE_SYNC[] = "MOD1_MSEG_RATE_SYNC";
// A separate ID from MOD1_RELEASE; the two differ only by the MSEG part, so take care when
// searching or replacing text.
inline constexpr char MOD1_MSEG_RELEASE_TIME[] = "MOD1_MSEG_RELEASE_TIME";

// Repeats the twelve suffixes of the first envelope, with only the number changed.
inline constexpr char MOD2_ATTACK[] = "MOD2_ATTACK";
inline constexpr char MOD2_DECAY[] = "MOD2_DECAY";
inline constexpr char MOD2_SUSTAIN[] = "MOD2_SUSTAIN";
inline constexpr char MOD2_RELEASE[] = "MOD2_RELEASE";
inline constexpr char MOD2_DELAY[] = "MOD2_DELAY";
inline constexpr char MOD2_HOLD[] = "MOD2_HOLD";
inline constexpr char MOD2_CURVE[] = "MOD2_CURVE";
inline constexpr char MOD2_MODE_SWITCH[] = "MOD2_MODE_SWITCH";
inline constexpr char MOD2_MSEG_PLAY_MODE[] = "MOD2_MSEG_PLAY_MODE";
inline constexpr char MOD2_MSEG_LOOP_ENABLE[] = "MOD2_MSEG_LOOP_ENABLE";
inline constexpr char MOD2_MSEG_RATE_SYNC[] = "MOD2_MSEG_RATE_SYNC";
inline constexpr char MOD2_MSEG_RELEASE_TIME[] = "MOD2_MSEG_RELEASE_TIME";

// Filters
inline constexpr char FILTER1_CUTOFF[] = "FILTER1_CUTOFF";
inline constexpr char FILTER1_RESONANCE[] = "FILTER1_RESONANCE";
inline constexpr char FILTER1_ENV_AMOUNT[] = "FILTER1_ENV_AMOUNT";
inline constexpr char FILTER1_DRIVE[] = "FILTER1_DRIVE";
inline constexpr char FILTER1_CHARACTER[] = "FILTER1_CHARACTER";

// The five suffixes match those of the first filter.
inline constexpr char FILTER2_CUTOFF[] = "FILTER2_CUTOFF";
inline constexpr char FILTER2_RESONANCE[] = "FILTER2_RESONANCE";
inline constexpr char FILTER2_ENV_AMOUNT[] = "FILTER2_ENV_AMOUNT";
inline constexpr char FILTER2_DRIVE[] = "FILTER2_DRIVE";
inline constexpr char FILTER2_CHARACTER[] = "FILTER2_CHARACTER";

// Macro labels: sound-state properties, not parameters. Index 0..7 gives "MACRO1_LABEL" ..
// "MACRO8_LABEL"; any other index gives nullptr.
inline constexpr const char* macroLabelIDs[] = {"MACRO1_LABEL", "MACRO2_LABEL", "MACRO3_LABEL", "MACRO4_LABEL",
                                                "MACRO5_LABEL", "MACRO6_LABEL", "MACRO7_LABEL", "MACRO8_LABEL"};
// The index counts from 0 while the text counts from 1: index 0 gives "MACRO1_LABEL" and 7 gives
// "MACRO8_LABEL". The pointer refers to static text, so the caller never frees it, but must test
// it for nullptr before reading.
inline constexpr const char* getMacroLabelID (int index) noexcept
{
    // The 8 is the table's length written out by hand; both have to change together, or the test
    // would admit an index past the end or hide new entries.
    return index >= 0 && index < 8 ? macroLabelIDs[index] : nullptr;
}
} // namespace ParamIDs
