/*
 * Appends 61 parameters: eight for the source mixer, then those of the amp, filter and two
 * modulation envelopes. kEnvelopes holds each envelope's IDs, names and defaults, and
 * Envelope::spec supplies the ranges they share. The envelopes are walked three times, first for
 * the fields before msegTime, then for the MSEG times and last for the MSEG release times, so
 * their fields do not lie together in the index order.
 */
#include "core/ParamIDs.h"
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

#include <array>

namespace orlune::layout
{
namespace
{
constexpr const char* kSubWaves[] = {"Sine", "Square", "Triangle"};
constexpr const char* kEnvelopeModes[] = {"DAHDSR", "MSEG"};
constexpr const char* kMsegPlayModes[] = {"Envelope", "LFO Retrigger", "LFO Sync"};

// Attack, decay and release: continuous, 0.25 s at mid-travel.
constexpr ParamSpec envelopeTime (float def)
{
    // The skew is log 0.5 / log ((0.25 - 0.0005) / (4 - 0.0005)): the ratio is about 0.0624, which
    // gives 0.2498. It belongs to these two ends and must be worked out again if either changes.
    return ParamSpec::range (0.0005f, 4.0f, 0.0f, 0.24983086f, def);
}
// The skew of 0.3 puts about 0.40 at mid-travel: 4 * 0.5^(1 / 0.3).
constexpr auto kDelayHold = ParamSpec::range (0.0f, 4.0f, 0.001f, 0.3f, 0.0f);
constexpr auto kCurve = ParamSpec::range (-1.0f, 1.0f, 0.01f, 1.0f, 0.0f);
// Mid-travel is 0.25 + 3.75 * 0.5^2, about 1.19, so the default of 1 lies a little below the
// middle.
constexpr auto kMsegTime = ParamSpec::range (0.25f, 4.0f, 0.01f, 0.5f, 1.0f); // time-scale factor
constexpr auto kMsegRelease = ParamSpec::range (0.001f, 4.0f, 0.001f, 0.3f, 0.05f);

// The thirteen fields every envelope has, in this order.
enum Field
{
    // The enumerators index the ids and names arrays, so their order must match the order of the
    // strings in kEnvelopes.
    attack,
    decay,
    sustain,
    release,
    delay,
    hold,
    curve,
    mode,
    msegPlayMode,
    msegLoop,
    msegRateSync,
    // The first pass over the envelopes stops here. A field placed before this one joins that pass
    // and shifts the index of every parameter after it.
    msegTime,
    msegReleaseTime,
    // Stays last, as its value, 13, sizes both string arrays.
    numFields
};

// One envelope's strings and starting values. The ranges are left to spec, so the four envelopes
// differ in IDs, names and the five defaults alone.
struct Envelope
{
    std::array<const char*, numFields> ids;
    std::array<const char*, numFields> names;
    float attackDefault, decayDefault, sustainDefault, releaseDefault;
    int modeDefault; // 0 DAHDSR, 1 MSEG

    ParamSpec spec (int field) const
    {
        switch (field)
        {
        case Field::attack:
            return envelopeTime (attackDefault);
        case Field::decay:
            return envelopeTime (decayDefault);
        case Field::sustain:
            return ParamSpec::shortFloat (0.0f, 1.0f, sustainDefault);
        case Field::release:
            return envelopeTime (releaseDefault);
        case Field::delay:
        case Field::hold:
            return kDelayHold;
        case Field::curve:
            return kCurve;
        case Field::mode:
            return ParamSpec::choice (kEnvelopeModes, modeDefault);
        case Field::msegPlayMode:
            return ParamSpec::choice (kMsegPlayModes, 0);
        case Field::msegLoop:
            return ParamSpec::toggle (false);
        case Field::msegRateSync:
            return ParamSpec::choice (choices::sync, choices::kSyncQuarterNote);
        case Field::msegTime:
            return kMsegTime;
        // Meant for msegReleaseTime, but any other value not named above ends up here too, so a
        // new field needs a case of its own.
        default:
            return kMsegRelease;
        }
    }

    void add (LayoutBuilder& builder, int field) const
    {
        builder.add (ids[(size_t)field], names[(size_t)field], spec (field));
    }
};

// The order of the envelopes sets their parameter order within each pass. The numbers after the
// strings are the attack, decay, sustain and release defaults and then the mode: the amp envelope
// starts with 0.005, 0.1, 1 and 0.05 in MSEG mode.
const std::array<Envelope, 4> kEnvelopes{{
    {{"ATTACK", "DECAY", "SUSTAIN", "RELEASE", "AMP_DELAY", "AMP_HOLD", "AMP_CURVE", "AMP_MODE_SWITCH",
      "AMP_MSEG_PLAY_MODE", "AMP_MSEG_LOOP_ENABLE", "AMP_MSEG_RATE_SYNC", "AMP_MSEG_TIME", "AMP_MSEG_RELEASE_TIME"},
     {"Attack", "Decay", "Sustain", "Release", "Amp Delay", "Amp Hold", "Amp Curve", "Amp Mode", "Amp MSEG Mode",
      "Amp MSEG Loop", "Amp MSEG Rate", "Amp MSEG Time", "Amp MSEG Release"},
     0.005f,
     0.1f,
     1.0f,
     0.05f,
     1},
    {{"FILTER_ATTACK", "FILTER_DECAY", "FILTER_SUSTAIN", "FILTER_RELEASE", "FILTER_DELAY", "FILTER_HOLD",
      "FILTER_CURVE", "FILTER_MODE_SWITCH", "FILTER_MSEG_PLAY_MODE", "FILTER_MSEG_LOOP_ENABLE", "FILTER_MSEG_RATE_SYNC",
      "FILTER_MSEG_TIME", "FILTER_MSEG_RELEASE_TIME"},
     {"Filt Attack", "Filt Decay", "Filt Sustain", "Filt Release", "Filt Delay", "Filt Hold", "Filt Curve", "Filt Mode",
      "Filt MSEG Mode", "Filt MSEG Loop", "Filt MSEG Rate", "Filter MSEG Time", "Filter MSEG Release"},
     0.005f,
     0.5f,
     0.0f,
     0.2f,
     1},
    // The modulation envelopes' decay, sustain and release start at 0.0005, not 0.
    {{ParamIDs::MOD1_ATTACK, ParamIDs::MOD1_DECAY, ParamIDs::MOD1_SUSTAIN, ParamIDs::MOD1_RELEASE, ParamIDs::MOD1_DELAY,
      ParamIDs::MOD1_HOLD, ParamIDs::MOD1_CURVE, ParamIDs::MOD1_MODE_SWITCH, ParamIDs::MOD1_MSEG_PLAY_MODE,
      ParamIDs::MOD1_MSEG_LOOP_ENABLE, ParamIDs::MOD1_MSEG_RATE_SYNC, "MOD1_MSEG_TIME",
      ParamIDs::MOD1_MSEG_RELEASE_TIME},
     {"ModEnv1 Attack", "ModEnv1 Decay", "ModEnv1 Sustain", "ModEnv1 Release", "Mod1 Delay", "Mod1 Hold", "Mod1 Curve",
      "ModEnv1 Mode", "ModEnv1 MSEG Mode", "ModEnv1 MSEG Loop", "ModEnv1 MSEG Rate", "Mod1 MSEG Time",
      "Mod1 MSEG Release"},
     0.05f,
     0.0005f,
     0.0005f,
     0.0005f,
     0},
    {{ParamIDs::MOD2_ATTACK, ParamIDs::MOD2_DECAY, ParamIDs::MOD2_SUSTAIN, ParamIDs::MOD2_RELEASE, ParamIDs::MOD2_DELAY,
      ParamIDs::MOD2_HOLD, ParamIDs::MOD2_CURVE, ParamIDs::MOD2_MODE_SWITCH, ParamIDs::MOD2_MSEG_PLAY_MODE,
      ParamIDs::MOD2_MSEG_LOOP_ENABLE, ParamIDs::MOD2_MSEG_RATE_SYNC, "MOD2_MSEG_TIME",
      ParamIDs::MOD2_MSEG_RELEASE_TIME},
     {"ModEnv2 Attack", "ModEnv2 Decay", "ModEnv2 Sustain", "ModEnv2 Release", "Mod2 Delay", "Mod2 Hold", "Mod2 Curve",
      "ModEnv2 Mode", "ModEnv2 MSEG Mode", "ModEnv2 MSEG Loop", "ModEnv2 MSEG Rate", "Mod2 MSEG Time",
      "Mod2 MSEG Release"},
     0.05f,
     0.0005f,
     0.0005f,
     0.0005f,
     0},
}};

void addSourceMixer (LayoutBuilder& builder)
{
    builder.add ("SUB_WAVE", "Sub Wave", ParamSpec::choice (kSubWaves, 0));
    builder.add ("SUB_LEVEL", "Sub Level", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
    builder.add ("NOISE_LEVEL", "Noise Level", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
    builder.add ("NOISE_COLOR", "Noise Color", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
    builder.add ("MIX", "Mix", ParamSpec::shortFloat (0.0f, 1.0f, 0.5f)); // oscillator 1 to oscillator 2
    builder.add ("PAN", "Pan", ParamSpec::shortFloat (-1.0f, 1.0f, 0.0f));
    builder.add ("OSC_SYNC", "Osc Sync", ParamSpec::toggle (false));
    builder.add ("FM_AMOUNT", "FM Amount", ParamSpec::range (-1.0f, 1.0f, 0.001f, 1.0f, 0.0f));
}
} // namespace

void addSourceMixerAndEnvelopeParameters (LayoutBuilder& builder)
{
    // Counted from 0 within this family, the mixer takes 0 to 7, the first envelope pass 8 to 51
    // (4 * 11), the global time 52, the MSEG times 53 to 56 and the release times 57 to 60.
    addSourceMixer (builder);

    // Each envelope's DAHDSR and MSEG settings, envelope by envelope...
    for (const auto& envelope : kEnvelopes)
        for (int field = 0; field < msegTime; ++field)
            envelope.add (builder, field);

    // ...then the MSEG time scales and release times of all four.
    builder.add ("MSEG_TIME_SCALE", "MSEG Global Time", kMsegTime);
    // Two loops rather than one, because all four times come before the first release time.
    for (const auto& envelope : kEnvelopes)
        envelope.add (builder, msegTime);
    for (const auto& envelope : kEnvelopes)
        envelope.add (builder, msegReleaseTime);
}
} // namespace orlune::layout
