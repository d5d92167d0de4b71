/*
 * Decides from a parameter's ID alone whether a MIDI controller may drive it, and whether as a
 * continuous or a stepped value. capabilityForParameterId sends FX lane IDs, with prefix and lane
 * digit cut off, to one table and all other IDs to a second one. Both go through lookUp, and an ID
 * in neither table is not learnable, so a new parameter stays out until it is listed here.
 */
#include "processor/midilearn/MidiLearnCapability.h"

#include <cstring>
#include <iterator>

namespace OrluneMidiLearn
{
namespace
{
// One allowed ID, or for FX lanes the part of the ID after the lane, which lets a single entry
// serve all eight lanes.
struct Target
{
    const char* text;
    // Characters in text without the terminating null, written by hand: "MIX" has 3. lookUp
    // compares this number before the text, so an entry with a wrong length no longer matches its
    // own ID.
    int length;
    // Handed back unchanged by lookUp. Most entries are continuous; stepped marks the few such as
    // OSC1_SEMITONE, OSC1_UNISON_VOICES and delay_rhythm.
    int capability;
};

// Engine parameters a controller may drive, matched whole.
constexpr Target kReviewedExactTargets[] = {
    {"OSC1_WT_POSITION", 16, continuous},
    {"OSC1_SAMPLE_START", 17, continuous},
    {"OSC1_SEMITONE", 13, stepped},
    {"OSC1_FINE", 9, continuous},
    {"OSC1_LEVEL", 10, continuous},
    {"OSC1_PW", 7, continuous},
    {"OSC1_UNISON_DETUNE", 18, continuous},
    {"OSC1_UNISON_SPREAD", 18, continuous},
    {"OSC1_UNISON_BLEND", 17, continuous},
    {"OSC1_UNISON_DRIFT", 17, continuous},
    {"OSC1_SAMPLE_GAIN", 16, continuous},
    {"OSC1_SAMPLE_LOOP_XFADE_MS", 25, continuous},
    {"OSC1_SAMPLE_START_RANDOM", 24, continuous},
    {"OSC1_WARP_AMOUNT", 16, continuous},
    {"OSC1_DNAFLUX_AMOUNT", 19, continuous},
    {"OSC2_WT_POSITION", 16, continuous},
    {"OSC2_SAMPLE_START", 17, continuous},
    {"OSC2_SEMITONE", 13, stepped},
    {"OSC2_FINE", 9, continuous},
    {"OSC2_LEVEL", 10, continuous},
    {"OSC2_PW", 7, continuous},
    {"OSC2_UNISON_DETUNE", 18, continuous},
    {"OSC2_UNISON_SPREAD", 18, continuous},
    {"OSC2_UNISON_BLEND", 17, continuous},
    {"OSC2_UNISON_DRIFT", 17, continuous},
    {"OSC2_SAMPLE_GAIN", 16, continuous},
    {"OSC2_SAMPLE_LOOP_XFADE_MS", 25, continuous},
    {"OSC2_SAMPLE_START_RANDOM", 24, continuous},
    {"OSC2_WARP_AMOUNT", 16, continuous},
    {"OSC2_DNAFLUX_AMOUNT", 19, continuous},
    {"OSC1_GRAIN_POSITION", 19, continuous},
    {"OSC1_GRAIN_SCAN_RATE", 20, continuous},
    {"OSC1_GRAIN_SIZE_MS", 18, continuous},
    {"OSC1_GRAIN_DENSITY", 18, continuous},
    {"OSC1_GRAIN_SPRAY", 16, continuous},
    {"OSC1_GRAIN_PITCH_SPREAD", 23, continuous},
    {"OSC1_GRAIN_COHERENCE", 20, continuous},
    {"OSC1_GRAIN_STEREO_FIELD", 23, continuous},
    {"OSC1_GRAIN_ANCHOR", 17, continuous},
    {"OSC2_GRAIN_POSITION", 19, continuous},
    {"OSC2_GRAIN_SCAN_RATE", 20, continuous},
    {"OSC2_GRAIN_SIZE_MS", 18, continuous},
    {"OSC2_GRAIN_DENSITY", 18, continuous},
    {"OSC2_GRAIN_SPRAY", 16, continuous},
    {"OSC2_GRAIN_PITCH_SPREAD", 23, continuous},
    {"OSC2_GRAIN_COHERENCE", 20, continuous},
    {"OSC2_GRAIN_STEREO_FIELD", 23, continuous},
    {"OSC2_GRAIN_ANCHOR", 17, continuous},
    {"FILTER1_CUTOFF", 14, continuous},
    {"FILTER1_RESONANCE", 17, continuous},
    {"FILTER1_DRIVE", 13, continuous},
    {"FILTER2_CUTOFF", 14, continuous},
    {"FILTER2_RESONANCE", 17, continuous},
    {"FILTER2_DRIVE", 13, continuous},
    {"FILTER_BALANCE", 14, continuous},
    {"FILTER1_ENV_AMOUNT", 18, continuous},
    {"FILTER2_ENV_AMOUNT", 18, continuous},
    {"KEYTRACK", 8, continuous},
    {"DELTA_RATIO", 11, continuous},
    {"DELTA_AMOUNT", 12, continuous},
    {"DELTA_FEEDBACK", 14, continuous},
    {"DELTA_LEVEL", 11, continuous},
    {"FM_DEPTH_A_B", 12, continuous},
    {"FM_DEPTH_B_A", 12, continuous},
    {"FM_DEPTH_D_A", 12, continuous},
    {"FM_DEPTH_D_B", 12, continuous},
    {"SYNC_AMOUNT", 11, continuous},
    {"MIX", 3, continuous},
    {"PAN", 3, continuous},
    {"SUB_LEVEL", 9, continuous},
    {"NOISE_LEVEL", 11, continuous},
    {"NOISE_COLOR", 11, continuous},
    {"MACRO1", 6, continuous},
    {"MACRO2", 6, continuous},
    {"MACRO3", 6, continuous},
    {"MACRO4", 6, continuous},
    {"MACRO5", 6, continuous},
    {"MACRO6", 6, continuous},
    {"MACRO7", 6, continuous},
    {"MACRO8", 6, continuous},
    {"LFO1_RATE", 9, continuous},
    {"LFO2_RATE", 9, continuous},
    {"LFO3_RATE", 9, continuous},
    {"LFO4_RATE", 9, continuous},
    {"LFO5_RATE", 9, continuous},
    {"LFO6_RATE", 9, continuous},
    {"LFO7_RATE", 9, continuous},
    {"LFO8_RATE", 9, continuous},
    {"AMP_DELAY", 9, continuous},
    {"ATTACK", 6, continuous},
    {"AMP_HOLD", 8, continuous},
    {"DECAY", 5, continuous},
    {"SUSTAIN", 7, continuous},
    {"RELEASE", 7, continuous},
    {"AMP_CURVE", 9, continuous},
    {"AMP_MSEG_TIME", 13, continuous},
    {"AMP_MSEG_RELEASE_TIME", 21, continuous},
    {"FILTER_DELAY", 12, continuous},
    {"FILTER_ATTACK", 13, continuous},
    {"FILTER_HOLD", 11, continuous},
    {"FILTER_DECAY", 12, continuous},
    {"FILTER_SUSTAIN", 14, continuous},
    {"FILTER_RELEASE", 14, continuous},
    {"FILTER_CURVE", 12, continuous},
    {"FILTER_MSEG_TIME", 16, continuous},
    {"FILTER_MSEG_RELEASE_TIME", 24, continuous},
    {"MOD1_DELAY", 10, continuous},
    {"MOD1_ATTACK", 11, continuous},
    {"MOD1_HOLD", 9, continuous},
    {"MOD1_DECAY", 10, continuous},
    {"MOD1_SUSTAIN", 12, continuous},
    {"MOD1_RELEASE", 12, continuous},
    {"MOD1_CURVE", 10, continuous},
    {"MOD1_MSEG_TIME", 14, continuous},
    {"MOD1_MSEG_RELEASE_TIME", 22, continuous},
    {"MOD2_DELAY", 10, continuous},
    {"MOD2_ATTACK", 11, continuous},
    {"MOD2_HOLD", 9, continuous},
    {"MOD2_DECAY", 10, continuous},
    {"MOD2_SUSTAIN", 12, continuous},
    {"MOD2_RELEASE", 12, continuous},
    {"MOD2_CURVE", 10, continuous},
    {"MOD2_MSEG_TIME", 14, continuous},
    {"MOD2_MSEG_RELEASE_TIME", 22, continuous},
    {"DELTA_WAVE", 10, stepped},
    {"OSC1_UNISON_VOICES", 18, stepped},
    {"OSC2_UNISON_VOICES", 18, stepped},
};

// FX lane parameters, matched after their "zuzorudiv_<lane>_" prefix.
constexpr Target kReviewedZuzorudivTargets[] = {
    {"dist_drive", 10, continuous},
    {"dist_tone", 9, continuous},
    {"dist_mix", 8, continuous},
    {"eq_low_gain", 11, continuous},
    {"eq_mid_freq", 11, continuous},
    {"eq_mid_gain", 11, continuous},
    {"eq_mid_q", 8, continuous},
    {"eq_high_gain", 12, continuous},
    {"delay_time", 10, continuous},
    {"delay_feedback", 14, continuous},
    {"delay_mix", 9, continuous},
    {"delay_tone", 10, continuous},
    {"delay_rhythm", 12, stepped},
    {"delay_spread", 12, continuous},
    {"delay_character", 15, continuous},
    {"reverb_size", 11, continuous},
    {"reverb_tone", 11, continuous},
    {"reverb_mix", 10, continuous},
    {"reverb_pre_delay", 16, continuous},
    {"reverb_width", 12, continuous},
    {"reverb_low_decay", 16, continuous},
    {"reverb_character", 16, continuous},
    {"chorus_rate", 11, continuous},
    {"chorus_depth", 12, continuous},
    {"chorus_feedback", 15, continuous},
    {"chorus_centre_delay", 19, continuous},
    {"chorus_mix", 10, continuous},
    {"phaser_rate", 11, continuous},
    {"phaser_depth", 12, continuous},
    {"phaser_feedback", 15, continuous},
    {"phaser_centre_freq", 18, continuous},
    {"phaser_mix", 10, continuous},
    {"parallax_width", 14, continuous},
    {"parallax_depth", 14, continuous},
    {"parallax_mix", 12, continuous},
    {"parallax_bloom", 14, continuous},
    {"parallax_air", 12, continuous},
    {"parallax_skew", 13, continuous},
    {"parallax_center_lock", 20, continuous},
    {"parallax_precedence", 19, continuous},
    {"parallax_anchor", 15, continuous},
    {"rerarera_rate", 13, continuous},
    {"rerarera_slice", 14, continuous},
    {"rerarera_gate", 13, continuous},
    {"rerarera_chance", 15, continuous},
    {"rerarera_swing", 14, continuous},
    {"rerarera_jitter", 15, continuous},
    {"rerarera_reverse", 16, continuous},
    {"rerarera_spread", 15, continuous},
    {"rerarera_mix", 12, continuous},
    {"prism_focus", 11, continuous},
    {"prism_span", 10, continuous},
    {"prism_warp", 10, continuous},
    {"prism_diffuse", 13, continuous},
    {"prism_memory", 12, continuous},
    {"prism_tilt", 10, continuous},
    {"prism_split", 11, continuous},
    {"prism_mix", 9, continuous},
    {"dyn_threshold", 13, continuous},
    {"dyn_amount", 10, continuous},
    {"dyn_mix", 7, continuous},
    {"dyn_drive", 9, continuous},
    {"dyn_ratio", 9, continuous},
    {"dyn_attack", 10, continuous},
    {"dyn_release", 11, continuous},
    {"dyn_output", 10, continuous},
    {"dyn_knee", 8, continuous},
    {"dyn_sc_hpf", 10, continuous},
    {"dyn_updown_balance", 18, continuous},
    {"dyn_ceiling", 11, continuous},
    {"dyn_makeup", 10, continuous},
    {"oeq_b1_freq", 11, continuous},
    {"oeq_b1_q", 8, continuous},
    {"oeq_b1_gain", 11, continuous},
    {"oeq_b1_dyn_thresh", 17, continuous},
    {"oeq_b1_dyn_amt", 14, continuous},
    {"oeq_b2_freq", 11, continuous},
    {"oeq_b2_q", 8, continuous},
    {"oeq_b2_gain", 11, continuous},
    {"oeq_b2_dyn_thresh", 17, continuous},
    {"oeq_b2_dyn_amt", 14, continuous},
    {"oeq_b3_freq", 11, continuous},
    {"oeq_b3_q", 8, continuous},
    {"oeq_b3_gain", 11, continuous},
    {"oeq_b3_dyn_thresh", 17, continuous},
    {"oeq_b3_dyn_amt", 14, continuous},
    {"oeq_b4_freq", 11, continuous},
    {"oeq_b4_q", 8, continuous},
    {"oeq_b4_gain", 11, continuous},
    {"oeq_b4_dyn_thresh", 17, continuous},
    {"oeq_b4_dyn_amt", 14, continuous},
    {"oeq_b5_freq", 11, continuous},
    {"oeq_b5_q", 8, continuous},
    {"oeq_b5_gain", 11, continuous},
    {"oeq_b5_dyn_thresh", 17, continuous},
    {"oeq_b5_dyn_amt", 14, continuous},
    {"oeq_b6_freq", 11, continuous},
    {"oeq_b6_q", 8, continuous},
    {"oeq_b6_gain", 11, continuous},
    {"oeq_b6_dyn_thresh", 17, continuous},
    {"oeq_b6_dyn_amt", 14, continuous},
    {"oeq_output", 10, continuous},
};

// Stops the build when an entry is added or dropped without changing the number here, so the set
// of learnable parameters cannot change by a slip. It does not check the lengths written in the
// entries.
static_assert (std::size (kReviewedExactTargets) == 127);
// Counts entries, not parameters: each one stands for the same field in lanes 0 to 7.
static_assert (std::size (kReviewedZuzorudivTargets) == 102);

constexpr char kLanePrefix[] = "zuzorudiv_";
// Leaves out the terminating null, which sizeof (kLanePrefix) would include; comparing 11 bytes
// would never match, as a lane digit follows the prefix in a real ID.
constexpr int kLanePrefixLength = 10;
// 10 + 2 = 12, so in "zuzorudiv_3_dist_mix" the field name starts at offset 12. The sum holds for
// one-digit lanes only.
constexpr int kLaneIdPrefixLength = kLanePrefixLength + 2; // the lane digit and "_"

// Searches a table from front to back and returns the capability of the first match. N comes from
// the array itself, so the loop always covers the whole table. The text needs no terminator at
// length, since nothing beyond it is read.
template <std::size_t N>
int lookUp (const Target (&table)[N], const char* text, int length) noexcept
{
    // The length test has to come first. It keeps memcmp within both strings and makes the match a
    // whole one: "MIX" does not match a longer ID that begins with it. The comparison is by bytes,
    // so case matters.
    for (const auto& target : table)
        if (target.length == length && std::memcmp (target.text, text, (std::size_t)length) == 0)
            return target.capability;
    // Also the answer for an empty ID, as no entry has length 0.
    return notLearnable;
}
} // namespace

int capabilityForParameterId (const juce::String& parameterId) noexcept
{
    // Points into parameterId's own storage, so it is used during this call and never kept.
    const auto* text = parameterId.toRawUTF8();
    // Counts UTF-8 bytes, the unit memcmp works in. The table entries are plain ASCII, where bytes
    // and characters are the same.
    const auto length = (int)std::strlen (text);

    // The length is tested first so that the ten prefix bytes, the lane digit and the "_" can all
    // be read, with at least one character left for the field. A shorter ID with this prefix goes
    // on to the exact table, which has no entry beginning that way, and is refused there.
    if (length > kLaneIdPrefixLength && std::memcmp (text, kLanePrefix, kLanePrefixLength) == 0)
    {
        const auto lane = text[kLanePrefixLength];
        // Lanes are the single digits 0 to 7. "zuzorudiv_8_dist_mix" fails on the digit, and
        // "zuzorudiv_12_dist_mix" fails because a "2" stands where the "_" must be. Both are
        // refused here without a search. More than ten lanes would need another way of cutting the
        // ID.
        if (lane < '0' || lane > '7' || text[kLanePrefixLength + 1] != '_')
            return notLearnable;
        // For "zuzorudiv_3_dist_mix", 20 characters long, this searches for "dist_mix" with length
        // 20 - 12 = 8 and finds continuous. The lane digit has no influence on the result, so a
        // field is learnable in all lanes or in none.
        return lookUp (kReviewedZuzorudivTargets, text + kLaneIdPrefixLength, length - kLaneIdPrefixLength);
    }

    // The whole ID is compared: "OSC1_PW" gives continuous and "OSC1_SEMITONE" stepped, while
    // "LFO1_SHAPE" is not listed and so not learnable, although "LFO1_RATE" is.
    return lookUp (kReviewedExactTargets, text, length);
}
} // namespace OrluneMidiLearn
