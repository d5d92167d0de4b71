/*
 * Builds the table of parameters a generated patch may write and answers lookups in it. Two
 * constant blocks of plain rows and a loop over the numbered route slots all pass through one
 * append method, which turns each row into an owned record in a vector. The order of those appends
 * is the order callers see when they walk the rows, and lookups scan the same vector from the
 * front. Once construction is done, no code here changes the vector, so the ranges and defaults
 * stay fixed.
 */
#include "intent/IntentParameterCatalog.h"

#include <array>
#include <string_view>

namespace orlune::intent
{
namespace
{
// One table row in a form that can be built at compile time: string views and plain numbers let
// both blocks be constexpr, which juce::String members would not. Rows are filled by position, so
// the field order here has to match the columns of both blocks. Swapping two of the floats or the
// two flags would still compile and silently change the meaning of the rows.
struct RowSpec
{
    // Lookups compare this text character for character, so a changed spelling makes the parameter
    // unknown to callers that still use the old id.
    std::string_view id;
    // In each row the default lies within minimum and maximum, ends included: OSC2_FINE runs from
    // -100 to 100 and defaults to 7, FILTER1_CUTOFF defaults to its maximum of 20000. Nothing in
    // this code checks that, so a new row has to keep to it by itself.
    float minValue, maxValue, defaultValue;
    // No row sets both flags, and continuous parameters leave both false. A range of 0 to 1 does
    // not decide the kind: FILTER_LINK is a toggle, FILTER_ROUTING is discrete and FILTER_BALANCE
    // is continuous.
    bool discrete, toggle;
    std::string_view description;
};

// id, min, max, default, discrete, toggle, description
// clang-format off
constexpr std::array<RowSpec, 92> kRowsBeforeRoutes{{
    {"ATTACK", 0.0005f, 4.0f, 0.005f, false, false, "Amp envelope attack seconds."},
    {"DECAY", 0.0005f, 4.0f, 0.1f, false, false, "Amp envelope decay seconds."},
    {"SUSTAIN", 0.0f, 1.0f, 1.0f, false, false, "Amp envelope sustain level."},
    {"RELEASE", 0.0005f, 4.0f, 0.05f, false, false, "Amp envelope release seconds."},
    {"FILTER1_CUTOFF", 20.0f, 20000.0f, 20000.0f, false, false, "Primary filter cutoff in Hz."},
    {"FILTER1_RESONANCE", 0.0f, 1.0f, 0.0f, false, false, "Primary filter resonance."},
    {"FILTER1_DRIVE", 0.0f, 1.0f, 0.0f, false, false, "Primary filter drive."},
    {"FILTER1_ENV_AMOUNT", -10000.0f, 10000.0f, 0.0f, false, false, "Primary filter envelope amount."},
    {"FILTER1_TYPE", 0.0f, 12.0f, 1.0f, true, false, "Primary filter type selector."},
    {"FILTER1_CHARACTER", 0.0f, 3.0f, 0.0f, true, false, "Primary filter Character selector."},
    {"FILTER2_TYPE", 0.0f, 12.0f, 1.0f, true, false, "Secondary filter type selector."},
    {"FILTER2_CUTOFF", 20.0f, 20000.0f, 20000.0f, false, false, "Secondary filter cutoff/native linked offset carrier."},
    {"FILTER2_RESONANCE", 0.0f, 1.0f, 0.0f, false, false, "Secondary filter resonance."},
    {"FILTER2_ENV_AMOUNT", -10000.0f, 10000.0f, 0.0f, false, false, "Secondary filter envelope amount."},
    {"FILTER2_DRIVE", 0.0f, 1.0f, 0.0f, false, false, "Secondary filter drive."},
    {"FILTER2_CHARACTER", 0.0f, 3.0f, 0.0f, true, false, "Secondary filter Character selector."},
    {"FILTER_LINK", 0.0f, 1.0f, 0.0f, false, true, "Dual-filter Link switch."},
    {"FILTER_ROUTING", 0.0f, 1.0f, 0.0f, true, false, "Dual-filter routing (0 serial, 1 parallel)."},
    {"FILTER_BALANCE", 0.0f, 1.0f, 0.5f, false, false, "Dual-filter serial amount / parallel branch balance."},
    {"KEYTRACK", 0.0f, 2.0f, 1.0f, false, false, "FILTER CORE keytrack multiplier."},
    {"OSC1_ENGINE_TYPE", 0.0f, 1.0f, 1.0f, true, false, "Oscillator 1 engine (0=Virtual Analog, 1=Wavetable; Sample is not approved)."},
    {"OSC2_ENGINE_TYPE", 0.0f, 1.0f, 1.0f, true, false, "Oscillator 2 engine (0=Virtual Analog, 1=Wavetable; Sample is not approved)."},
    {"OSC1_WAVE", 0.0f, 3.0f, 0.0f, true, false, "Oscillator 1 VA wave (0=Saw, 1=Square, 2=Sine, 3=Triangle)."},
    {"OSC2_WAVE", 0.0f, 3.0f, 0.0f, true, false, "Oscillator 2 VA wave (0=Saw, 1=Square, 2=Sine, 3=Triangle)."},
    {"OSC1_PW", 0.05f, 0.95f, 0.5f, false, false, "Oscillator 1 VA pulse width."},
    {"OSC2_PW", 0.05f, 0.95f, 0.5f, false, false, "Oscillator 2 VA pulse width."},
    {"OSC1_UNISON_BLEND", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 1 unison center/side blend."},
    {"OSC2_UNISON_BLEND", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 2 unison center/side blend."},
    {"OSC1_UNISON_PHASE_RAND", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 1 unison phase randomness."},
    {"OSC2_UNISON_PHASE_RAND", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 2 unison phase randomness."},
    {"OSC1_UNISON_DRIFT", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 1 analog unison drift."},
    {"OSC2_UNISON_DRIFT", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 2 analog unison drift."},
    {"OSC1_WT_POSITION", 0.0f, 1.0f, 0.5f, false, false, "Oscillator 1 wavetable position."},
    {"OSC1_LEVEL", 0.0f, 1.0f, 1.0f, false, false, "Oscillator 1 level."},
    {"OSC1_UNISON_VOICES", 1.0f, 16.0f, 1.0f, true, false, "Oscillator 1 unison voice count."},
    {"OSC1_UNISON_DETUNE", 0.0f, 1.0f, 0.2f, false, false, "Oscillator 1 unison detune."},
    {"OSC1_UNISON_SPREAD", 0.0f, 1.0f, 0.5f, false, false, "Oscillator 1 unison stereo spread."},
    {"OSC1_WARP_AMOUNT", -1.0f, 1.0f, 0.0f, false, false, "Oscillator 1 warp amount."},
    {"OSC1_MUTATE_AMOUNT", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 1 mutation amount."},
    {"VOICES", 1.0f, 16.0f, 8.0f, true, false, "Global voice count."},
    {"GLIDE_TIME", 0.0f, 400.0f, 0.0f, false, false, "Global glide time in ms."},
    {"DIST_DRIVE", 0.0f, 36.0f, 0.0f, false, false, "Distortion drive in dB/native units."},
    {"DIST_MIX", 0.0f, 1.0f, 0.0f, false, false, "Distortion wet mix."},
    {"DELAY_MIX", 0.0f, 1.0f, 0.0f, false, false, "Delay wet mix."},
    {"DELAY_FEEDBACK", 0.0f, 0.99f, 0.25f, false, false, "Delay feedback."},
    {"DELAY_SPREAD", 0.0f, 1.0f, 0.0f, false, false, "Delay stereo spread."},
    {"REVERB_MIX", 0.0f, 1.0f, 0.0f, false, false, "Reverb wet mix."},
    {"REVERB_SIZE", 0.0f, 1.0f, 0.5f, false, false, "Reverb size."},
    {"REVERB_WIDTH", 0.0f, 1.0f, 1.0f, false, false, "Reverb stereo width."},
    {"FM_ALGO", 0.0f, 7.0f, 0.0f, true, false, "FM algorithm selector."},
    {"DIST_ALGO", 0.0f, 6.0f, 0.0f, true, false, "Distortion algorithm selector."},
    {"DIST_TONE", 0.0f, 1.0f, 0.5f, false, false, "Distortion tone."},
    {"DIST_BITDEPTH", 4.0f, 16.0f, 16.0f, false, false, "Distortion bit depth."},
    {"DIST_RATEREDUCE", 0.0f, 1.0f, 0.0f, false, false, "Distortion rate reduction."},
    {"DIST_DOWNSAMPLE", 0.0f, 1.0f, 0.0f, false, false, "Distortion downsample amount."},
    {"DELAY_TIME", 1.0f, 2000.0f, 250.0f, false, false, "Delay time in ms."},
    {"DELAY_RATE_SYNC", 0.0f, 15.0f, 5.0f, true, false, "Delay tempo division selector."},
    {"DELAY_SYNC", 0.0f, 1.0f, 0.0f, false, true, "Delay tempo-sync on/off."},
    {"DELAY_PING_PONG", 0.0f, 1.0f, 0.0f, false, true, "Delay ping-pong on/off."},
    {"DELAY_TONE", 0.0f, 1.0f, 0.5f, false, false, "Delay tone."},
    {"DELAY_MOD_RATE", 0.01f, 10.0f, 0.5f, false, false, "Delay modulation rate."},
    {"DELAY_MOD_DEPTH", 0.0f, 1.0f, 0.0f, false, false, "Delay modulation depth."},
    {"DELAY_RHYTHM", 0.0f, 1.0f, 0.0f, false, false, "Delay rhythm macro."},
    {"DELAY_CHARACTER", 0.0f, 1.0f, 0.0f, false, false, "Delay character macro."},
    {"REVERB_ALGORITHM", 0.0f, 3.0f, 0.0f, true, false, "Reverb algorithm selector."},
    {"REVERB_TONE", 0.0f, 1.0f, 0.5f, false, false, "Reverb tone."},
    {"REVERB_LOW_DECAY", 0.0f, 1.0f, 0.5f, false, false, "Reverb low decay."},
    {"REVERB_CHARACTER", 0.0f, 1.0f, 0.0f, false, false, "Reverb character."},
    {"REVERB_FREEZE", 0.0f, 1.0f, 0.0f, false, true, "Reverb freeze hold."},
    {"REVERB_DUCKING", 0.0f, 1.0f, 0.0f, false, false, "Reverb ducking."},
    {"REVERB_PRE_DELAY", 0.0f, 250.0f, 0.0f, false, false, "Reverb pre-delay in ms."},
    {"REVERB_BYPASS", 0.0f, 1.0f, 0.0f, false, true, "Reverb bypass."},
    {"PHASER_RATE", 0.01f, 20.0f, 1.0f, false, false, "Phaser rate."},
    {"PHASER_DEPTH", 0.0f, 1.0f, 0.5f, false, false, "Phaser depth."},
    {"PHASER_FEEDBACK", 0.0f, 0.95f, 0.0f, false, false, "Phaser feedback."},
    {"PHASER_CENTRE_FREQ", 20.0f, 20000.0f, 1000.0f, false, false, "Phaser centre frequency."},
    {"PHASER_MIX", 0.0f, 1.0f, 0.0f, false, false, "Phaser wet mix."},
    {"LFO1_RATE_SYNC", 0.0f, 15.0f, 6.0f, true, false, "LFO1 tempo division selector."},
    {"LFO2_RATE_SYNC", 0.0f, 15.0f, 6.0f, true, false, "LFO2 tempo division selector."},
    {"LFO2_ENVELOPE", 0.0f, 1.0f, 0.0f, false, true, "LFO2 one-shot envelope mode."},
    {"LFO3_SHAPE", 0.0f, 5.0f, 0.0f, true, false, "LFO3 shape (0=Sine..5)."},
    {"LFO3_RATE", 0.01f, 30.0f, 0.5f, false, false, "LFO3 free-run rate (Hz)."},
    {"LFO3_SYNC", 0.0f, 1.0f, 0.0f, false, true, "LFO3 tempo-sync on/off."},
    {"LFO3_RATE_SYNC", 0.0f, 15.0f, 6.0f, true, false, "LFO3 tempo division selector."},
    {"LFO3_BIPOLAR", 0.0f, 1.0f, 0.0f, false, true, "LFO3 bipolar on/off."},
    {"LFO3_ENVELOPE", 0.0f, 1.0f, 0.0f, false, true, "LFO3 one-shot envelope mode."},
    {"LFO4_SHAPE", 0.0f, 5.0f, 0.0f, true, false, "LFO4 shape (0=Sine..5)."},
    {"LFO4_RATE", 0.01f, 30.0f, 0.5f, false, false, "LFO4 free-run rate (Hz)."},
    {"LFO4_SYNC", 0.0f, 1.0f, 0.0f, false, true, "LFO4 tempo-sync on/off."},
    {"LFO4_RATE_SYNC", 0.0f, 15.0f, 6.0f, true, false, "LFO4 tempo division selector."},
    {"LFO4_BIPOLAR", 0.0f, 1.0f, 0.0f, false, true, "LFO4 bipolar on/off."},
    {"LFO4_ENVELOPE", 0.0f, 1.0f, 0.0f, false, true, "LFO4 one-shot envelope mode."},
}};
// clang-format on

// The route slots MOD1..MOD16 come between these two blocks (see the constructor).
// clang-format off
constexpr std::array<RowSpec, 47> kRowsAfterRoutes{{
    {"OSC2_LEVEL", 0.0f, 1.0f, 1.0f, false, false, "Oscillator 2 level."},
    {"OSC2_WT_POSITION", 0.0f, 1.0f, 0.5f, false, false, "Oscillator 2 wavetable position."},
    {"OSC2_WARP_AMOUNT", -1.0f, 1.0f, 0.0f, false, false, "Oscillator 2 warp amount."},
    {"OSC2_MUTATE_AMOUNT", 0.0f, 1.0f, 0.0f, false, false, "Oscillator 2 mutation amount."},
    {"OSC2_UNISON_VOICES", 1.0f, 16.0f, 1.0f, true, false, "Oscillator 2 unison voice count."},
    {"OSC2_UNISON_DETUNE", 0.0f, 1.0f, 0.2f, false, false, "Oscillator 2 unison detune."},
    {"OSC2_UNISON_SPREAD", 0.0f, 1.0f, 0.5f, false, false, "Oscillator 2 unison stereo spread."},
    {"OSC2_SEMITONE", -48.0f, 48.0f, 0.0f, false, false, "Oscillator 2 pitch in semitones."},
    {"OSC2_FINE", -100.0f, 100.0f, 7.0f, false, false, "Oscillator 2 fine tune in cents."},
    {"SUB_LEVEL", 0.0f, 1.0f, 0.0f, false, false, "Sub oscillator level."},
    {"NOISE_LEVEL", 0.0f, 1.0f, 0.0f, false, false, "Noise level."},
    {"CHORUS_MIX", 0.0f, 1.0f, 0.0f, false, false, "Chorus wet mix."},
    {"CHORUS_RATE", 0.01f, 20.0f, 0.5f, false, false, "Chorus rate in Hz."},
    {"CHORUS_DEPTH", 0.0f, 1.0f, 0.35f, false, false, "Chorus depth."},
    {"FM_AMOUNT", -1.0f, 1.0f, 0.0f, false, false, "Legacy FM amount (inert; kept approved)."},
    {"FM_DEPTH_A_B", 0.0f, 4.0f, 0.0f, false, false, "Osc A->B FM/PM depth (the real FM knob)."},
    {"OSC1_WARP_MODE", 0.0f, 7.0f, 0.0f, true, false, "Osc1 warp mode (0=Off..7)."},
    {"OSC2_WARP_MODE", 0.0f, 7.0f, 0.0f, true, false, "Osc2 warp mode (0=Off..7)."},
    {"OSC1_UNISON_MODE", 0.0f, 6.0f, 0.0f, true, false, "Osc1 unison topology (0..6)."},
    {"OSC2_UNISON_MODE", 0.0f, 6.0f, 0.0f, true, false, "Osc2 unison topology (0..6)."},
    {"LFO1_SHAPE", 0.0f, 5.0f, 0.0f, true, false, "LFO1 shape (0=Sine..5)."},
    {"LFO1_RATE", 0.01f, 30.0f, 0.5f, false, false, "LFO1 free-run rate (Hz)."},
    {"LFO1_SYNC", 0.0f, 1.0f, 0.0f, false, true, "LFO1 tempo-sync on/off."},
    {"LFO1_BIPOLAR", 0.0f, 1.0f, 0.0f, false, true, "LFO1 bipolar on/off."},
    {"LFO2_SHAPE", 0.0f, 5.0f, 0.0f, true, false, "LFO2 shape (0=Sine..5)."},
    {"LFO2_RATE", 0.01f, 30.0f, 0.5f, false, false, "LFO2 free-run rate (Hz)."},
    {"LFO2_SYNC", 0.0f, 1.0f, 0.0f, false, true, "LFO2 tempo-sync on/off."},
    {"LFO2_BIPOLAR", 0.0f, 1.0f, 0.0f, false, true, "LFO2 bipolar on/off."},
    {"MOD30_SRC", 0.0f, 25.0f, 0.0f, true, false, "Intent LFO route 1 source."},
    {"MOD30_DST", 0.0f, 12.0f, 0.0f, true, false, "Intent LFO route 1 destination."},
    {"MOD30_DEPTH", -1.0f, 1.0f, 0.0f, false, false, "Intent LFO route 1 depth."},
    {"MOD31_SRC", 0.0f, 25.0f, 0.0f, true, false, "Intent LFO route 2 source."},
    {"MOD31_DST", 0.0f, 12.0f, 0.0f, true, false, "Intent LFO route 2 destination."},
    {"MOD31_DEPTH", -1.0f, 1.0f, 0.0f, false, false, "Intent LFO route 2 depth."},
    {"MOD32_SRC", 0.0f, 25.0f, 0.0f, true, false, "Intent LFO route 3 source."},
    {"MOD32_DST", 0.0f, 12.0f, 0.0f, true, false, "Intent LFO route 3 destination."},
    {"MOD32_DEPTH", -1.0f, 1.0f, 0.0f, false, false, "Intent LFO route 3 depth."},
    {"VISUALIZATION_MODE", 0.0f, 5.0f, 3.0f, true, false, "Oscillator visualizer mode (3=Orrery)."},
    {"LFO1_ENVELOPE", 0.0f, 1.0f, 0.0f, false, true, "LFO1 one-shot envelope mode."},
    {"ARP_ON", 0.0f, 1.0f, 0.0f, false, true, "Arpeggiator on/off."},
    {"ARP_MODE", 0.0f, 3.0f, 0.0f, true, false, "Arp mode (0 Up,1 Down,2 Up/Down,3 Random)."},
    {"ARP_RATE_SYNC", 0.0f, 15.0f, 12.0f, true, false, "Arp rate division (12=1/16)."},
    {"ARP_OCTAVES", 1.0f, 4.0f, 1.0f, true, false, "Arp octave range."},
    {"ARP_GATE", 0.01f, 1.0f, 0.5f, false, false, "Arp gate length."},
    {"OSC1_WT_TABLE", 1.0f, 34.0f, 1.0f, true, false, "Osc1 wavetable slot (1=Basic..34, factory)."},
    {"OSC2_WT_TABLE", 1.0f, 34.0f, 1.0f, true, false, "Osc2 wavetable slot (1=Basic..34, factory)."},
    {"AMP_MODE_SWITCH", 0.0f, 1.0f, 1.0f, true, false, "Amp envelope mode (0=DAHDSR, 1=MSEG)."},
}};
// clang-format on

juce::String fromAscii (std::string_view text)
{
    // Passes the length because a string_view does not promise a terminating zero. This
    // juce::String constructor reads each byte as one ASCII character, so the ids and descriptions
    // in the tables have to stay plain ASCII; a UTF-8 accented letter would not survive the
    // conversion.
    return juce::String (text.data(), text.size());
}
} // namespace

// Expands the tables into 187 rows: 92 from the first block, 16 slots of 3, then 47 from the
// second block. Counted from 0, MOD1_SRC lands at 92, MOD9_SRC at 92 + 8 * 3 = 116, OSC2_LEVEL at
// 140 and the last row, AMP_MODE_SWITCH, at 186.
IntentParameterCatalog::IntentParameterCatalog()
{
    // The 48 stands for 16 route slots times 3 rows and has to be adjusted with the slot ranges
    // below. It only sets the capacity: a wrong number costs a reallocation or some spare memory,
    // but never a row.
    rowList.reserve (kRowsBeforeRoutes.size() + 48 + kRowsAfterRoutes.size());

    // Generic because the two blocks differ in length and are therefore different std::array
    // types.
    const auto addRows = [this] (const auto& rows)
    {
        // Each row gets freshly made juce::String objects, so the stored records own their text
        // and do not point into the constant tables.
        for (const auto& r : rows)
            add (fromAscii (r.id), r.minValue, r.maxValue, r.defaultValue, r.discrete, r.toggle,
                 fromAscii (r.description));
    };

    // Slots 1..8 are the planner's own routes, 9..16 the performance routes; each slot
    // contributes its source, destination and depth in that order.
    const auto addRouteSlots = [this] (int first, int last, const char* purpose)
    {
        // Both ends are included, so the calls for 1..8 and 9..16 neither overlap nor leave a gap.
        // An overlap would create two rows with the same id, of which a lookup returns only the
        // first. Slots 30 to 32 are not made here; they have rows of their own in the second
        // block, with a destination range that ends at 12.
        for (int slot = first; slot <= last; ++slot)
        {
            // Slot 9 gives "MOD9_" and with it the ids MOD9_SRC, MOD9_DST and MOD9_DEPTH. The
            // number is not padded, so a lookup for MOD09_SRC misses.
            const auto prefix = "MOD" + juce::String (slot) + "_";
            // The purpose is wrapped in a juce::String first because two plain character pointers
            // cannot be joined with a plus sign.
            add (prefix + "SRC", 0.0f, 25.0f, 0.0f, true, false, juce::String (purpose) + " route source.");
            add (prefix + "DST", 0.0f, 246.0f, 0.0f, true, false, juce::String (purpose) + " route destination.");
            // Unlike the two selectors before it, the depth is continuous and spans both signs,
            // with its default of 0 in the middle of the range.
            add (prefix + "DEPTH", -1.0f, 1.0f, 0.0f, false, false, juce::String (purpose) + " route depth.");
        }
    };

    // These four calls fix the row order. Moving one shifts the position of other rows for callers
    // that walk the list, while lookups by id give the same answers.
    addRows (kRowsBeforeRoutes);
    addRouteSlots (1, 8, "R3.2 P0 modulation");
    addRouteSlots (9, 16, "Velmira semantic performance");
    addRows (kRowsAfterRoutes);
}

// Takes the rows as they come, without sorting them, checking their ranges or looking for
// duplicate ids; an empty vector gives a catalogue in which each lookup misses. The vector is
// received by value and then moved, so a caller that passes a temporary pays for no copy of the
// rows.
IntentParameterCatalog::IntentParameterCatalog (std::vector<IntentApprovedParameter> rows)
    : rowList (std::move (rows))
{
}

// Appends without looking for an existing row, so keeping ids unique is up to the constructor.
// Both strings arrive by value so that they can be moved on into the record.
void IntentParameterCatalog::add (juce::String id, float minValue, float maxValue, float defaultValue, bool discrete,
                                  bool toggle, juce::String description)
{
    // The braces fill the record by position and have to follow the field order of
    // IntentApprovedParameter. The three neighbouring floats and the two bools would accept a swap
    // without any compile error.
    rowList.push_back ({std::move (id), minValue, maxValue, defaultValue, discrete, toggle, std::move (description)});
}

// Scans from the front and returns the first match as a copy, so the result outlives the catalogue
// and changing it leaves the table untouched. A miss in the built-in table costs 187 string
// comparisons, which matters to callers that look up many ids in a row.
std::optional<IntentApprovedParameter> IntentParameterCatalog::find (const juce::String& id) const
{
    // Only the caller's text is trimmed, not the stored ids: " ATTACK " finds ATTACK, but a row
    // handed to the other constructor with blanks around its id can never be found.
    const auto key = id.trim();
    for (const auto& row : rowList)
        if (row.id == key)
            return row;
    // An unknown id, an empty one and one made only of blanks all end here in the built-in table,
    // since none of its rows has an empty id.
    return std::nullopt;
}
} // namespace orlune::intent
