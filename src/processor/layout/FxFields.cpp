/*
 * Describes the FX module fields once, as constant tables of ID, name and spec, and serves them to
 * two users. The global parameters read the tables directly through fieldsOf and delayTapFields.
 * The lanes go through forEachLaneField, which walks the module types, translates each legacy ID
 * into a lane ID and passes the result to a visitor. Delay and reverb fields are reordered on that
 * second path, and delay taps get their own feedback defaults. Because the same rows feed both
 * paths, an edit to a range or default reaches the global parameter and every lane copy.
 */
#include "processor/layout/FxFields.h"

#include "core/ZuzorudivParams.h"
#include "processor/layout/ChoiceLists.h"

#include <array>

namespace orlune::layout
{
namespace
{
using Zuzorudiv::ModuleType;

// The common 0 to 1 control; only the default varies.
constexpr ParamSpec unit (float def)
{
    return ParamSpec::shortFloat (0.0f, 1.0f, def);
}
// A switch that starts off.
constexpr ParamSpec off()
{
    return ParamSpec::toggle (false);
}

// Index into choices::sync, counted from 0: "1/2" is 3, "1/2D" is 4, "1/2T" is 5.
constexpr int kSyncHalfTriplet = 5; // "1/2T"

// The position of a label is the stored value, here and in the lists below, so reordering changes
// what existing sounds select.
constexpr const char* kReverbAlgorithms[] = {"Legacy", "Event Horizon", "Prism", "Singularity"};
// Each label is one more than its index: the default of 2 in kRerarera shows as "3".
constexpr const char* kRerareraRepeats[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kDynamicsModes[] = {"Clean", "Punch", "Glue", "Up/Down MB", "Limit"};
// The default in kDynamics is index 2, "Hybrid".
constexpr const char* kDynamicsDetectors[] = {"Peak", "RMS", "Hybrid"};
constexpr const char* kDynamicsBandModes[] = {"Full", "2-Band", "3-Band"};
constexpr const char* kDynamicsClipModes[] = {"Off", "Soft", "Hard"};
constexpr const char* kDynamicsQualities[] = {"Eco", "High", "Oversampled"};

// Skews that put a chosen value at mid-travel are noted with that value.
constexpr FxField kDistortion[] = {
    {"DIST_ALGO", "Dist Algo", ParamSpec::choice (choices::distAlgos, 0)},
    {"DIST_DRIVE", "Dist Drive", ParamSpec::shortFloat (0.0f, 36.0f, 0.0f)},
    {"DIST_TONE", "Dist Tone", unit (0.5f)},
    {"DIST_MIX", "Dist Mix", unit (0.0f)},
    {"DIST_BITDEPTH", "Dist Bits", ParamSpec::range (4.0f, 16.0f, 1.0f, 0.3868528f, 16.0f)}, // 6 at mid-travel
    {"DIST_RATEREDUCE", "Dist Rate", unit (0.0f)},
    {"DIST_DOWNSAMPLE", "Dist Downsample", unit (0.0f)},
};

// The gains are normalised, 0.5 being neutral.
constexpr FxField kEQ[] = {
    {"EQ_LOW_GAIN", "EQ Low", unit (0.5f)},
    {"EQ_MID_FREQ", "EQ Mid F", unit (0.5f)},
    {"EQ_MID_GAIN", "EQ Mid G", unit (0.5f)},
    {"EQ_MID_Q", "EQ Mid Q", ParamSpec::range (0.1f, 18.0f, 0.01f, 0.5f, 1.0f)},
    {"EQ_HIGH_GAIN", "EQ High", unit (0.5f)},
};

// Row positions matter here: kDelayLaneOrder refers to them by number, so an inserted or moved row
// needs that list updated too. The time's skew of 0.3 puts about 199 ms at mid-travel, with the
// 250 ms default slightly above it.
constexpr FxField kDelay[] = {
    {"DELAY_TIME", "Delay Time", ParamSpec::range (1.0f, 2000.0f, 1.0f, 0.3f, 250.0f)}, // ms
    {"DELAY_RATE_SYNC", "Delay Rate Sync", ParamSpec::choice (choices::sync, kSyncHalfTriplet)},
    {"DELAY_SYNC", "Delay Sync", off()},
    {"DELAY_PING_PONG", "Delay Ping Pong", off()},
    {"DELAY_FEEDBACK", "Delay Feedback", ParamSpec::shortFloat (0.0f, 0.99f, 0.25f)},
    {"DELAY_TONE", "Delay Tone", unit (0.5f)},
    {"DELAY_MOD_RATE", "Delay Mod Rate", ParamSpec::shortFloat (0.01f, 10.0f, 0.5f)},
    {"DELAY_MOD_DEPTH", "Delay Mod Depth", unit (0.0f)},
    {"DELAY_MIX", "Delay Mix", unit (0.0f)},
    {"DELAY_RHYTHM", "Delay Rhythm", ParamSpec::range (0.0f, 1.0f, 0.25f, 1.0f, 0.0f)}, // five positions
    {"DELAY_SPREAD", "Delay Spread", unit (0.0f)},
    {"DELAY_CHARACTER", "Delay Character", ParamSpec::range (0.0f, 1.0f, 0.0f, 1.6090405f, 0.0f)}, // 0.65 mid
};

// Both strings end where the tap number is appended, so the ID prefix keeps its underscore and the
// name prefix its trailing space: tap 3 gives DELAY_TAP_PAN_3 and "Delay Tap Pan 3".
constexpr FxTapField kDelayTaps[] = {
    {"DELAY_TAP_TIME_", "Delay Tap Time ", ParamSpec::range (0.125f, 4.0f, 0.01f, 0.5f, 1.0f)}, // multiplier
    {"DELAY_TAP_LEVEL_", "Delay Tap Level ", unit (0.5f)},
    {"DELAY_TAP_PAN_", "Delay Tap Pan ", ParamSpec::shortFloat (-1.0f, 1.0f, 0.0f)},
    {"DELAY_TAP_FB_", "Delay Tap Feedback ", unit (0.5f)},
};
// Position of DELAY_TAP_FB_ in kDelayTaps. It must follow that row if the table changes, or the
// falling lane defaults would land on another field.
constexpr size_t kTapFeedbackField = 3;

// In a lane, each tap's feedback starts lower than the one before it.
constexpr std::array<float, kNumDelayTaps> kLaneTapFeedbackDefaults{1.0f,  0.85f, 0.72f, 0.61f,
                                                                    0.52f, 0.44f, 0.37f, 0.31f};

// kReverbLaneOrder indexes these rows by position, so the two must change together.
constexpr FxField kReverb[] = {
    {"REVERB_SIZE", "Reverb Size", unit (0.5f)},
    {"REVERB_ALGORITHM", "Reverb Algorithm", ParamSpec::choice (kReverbAlgorithms, 0)},
    {"REVERB_TONE", "Reverb Tone", unit (0.5f)},
    {"REVERB_LOW_DECAY", "Reverb Low Decay", unit (0.5f)},
    {"REVERB_CHARACTER", "Reverb Character", unit (0.0f)},
    {"REVERB_FREEZE", "Reverb Freeze", off()},
    {"REVERB_DUCKING", "Reverb Ducking", unit (0.0f)},
    {"REVERB_PRE_DELAY", "Reverb Pre Delay", ParamSpec::shortFloat (0.0f, 250.0f, 0.0f)},
    {"REVERB_WIDTH", "Reverb Width", unit (1.0f)},
    {"REVERB_MIX", "Reverb Mix", unit (0.0f)},
    {"REVERB_BYPASS", "Reverb Bypass", off()},
};

// Feedback stops at 0.95, below unity, as it does for the phaser; the delay's stops at 0.99.
constexpr FxField kChorus[] = {
    {"CHORUS_RATE", "Chorus Rate", ParamSpec::shortFloat (0.01f, 20.0f, 0.5f)},
    {"CHORUS_DEPTH", "Chorus Depth", unit (0.35f)},
    {"CHORUS_FEEDBACK", "Chorus Feedback", ParamSpec::shortFloat (0.0f, 0.95f, 0.0f)},
    {"CHORUS_CENTRE_DELAY", "Chorus Centre Delay", ParamSpec::shortFloat (1.0f, 100.0f, 7.0f)},
    {"CHORUS_MIX", "Chorus Mix", unit (0.0f)},
};

// With a skew of 0.3 the centre frequency reaches about 2000 Hz at mid-travel, so the 1000 Hz
// default sits near 40 percent of the way up.
constexpr FxField kPhaser[] = {
    {"PHASER_RATE", "Phaser Rate", ParamSpec::shortFloat (0.01f, 20.0f, 1.0f)},
    {"PHASER_DEPTH", "Phaser Depth", unit (0.5f)},
    {"PHASER_FEEDBACK", "Phaser Feedback", ParamSpec::shortFloat (0.0f, 0.95f, 0.0f)},
    {"PHASER_CENTRE_FREQ", "Phaser Centre Freq", ParamSpec::range (20.0f, 20000.0f, 1.0f, 0.3f, 1000.0f)},
    {"PHASER_MIX", "Phaser Mix", unit (0.0f)},
};

// Width and anchor share a skew of about 0.631, which puts one third of the range at mid-travel:
// 0.5 + 1.5 / 3 = 1 for the width and 60 + 240 / 3 = 140 for the anchor.
constexpr FxField kParallax[] = {
    {"PARALLAX_WIDTH", "Parallax Width", ParamSpec::range (0.5f, 2.0f, 0.01f, 0.63092977f, 1.2f)}, // 1 mid
    {"PARALLAX_DEPTH", "Parallax Depth", unit (0.24f)},
    {"PARALLAX_BLOOM", "Parallax Bloom", unit (0.22f)},
    {"PARALLAX_CENTER_LOCK", "Parallax Center Lock", unit (0.72f)},
    {"PARALLAX_SKEW", "Parallax Skew", ParamSpec::shortFloat (-1.0f, 1.0f, 0.0f)},
    {"PARALLAX_PRECEDENCE", "Parallax Precedence", ParamSpec::shortFloat (0.0f, 25.0f, 6.0f)},
    {"PARALLAX_AIR", "Parallax Air", unit (0.18f)},
    {"PARALLAX_ANCHOR", "Parallax Anchor", ParamSpec::range (60.0f, 300.0f, 1.0f, 0.63092977f, 140.0f)}, // 140 mid
    {"PARALLAX_MIX", "Parallax Mix", unit (0.0f)},
};

// The effect defaults to a mix of 0 while its other controls start at working values, so raising
// the mix alone brings in a set-up effect. Swing runs from 50, its lowest value, to 75.
constexpr FxField kRerarera[] = {
    {"RERARERA_RATE", "Rerarera Rate", unit (0.42f)},
    {"RERARERA_SYNC", "Rerarera Sync", ParamSpec::toggle (true)},
    {"RERARERA_SWING", "Rerarera Swing", ParamSpec::shortFloat (50.0f, 75.0f, 56.0f)},
    {"RERARERA_SLICE", "Rerarera Slice", ParamSpec::shortFloat (10.0f, 220.0f, 72.0f)},
    {"RERARERA_REPEAT", "Rerarera Repeat", ParamSpec::choice (kRerareraRepeats, 2)},
    {"RERARERA_GATE", "Rerarera Gate", ParamSpec::shortFloat (0.1f, 1.0f, 0.74f)},
    {"RERARERA_CHANCE", "Rerarera Chance", unit (0.65f)},
    {"RERARERA_JITTER", "Rerarera Jitter", unit (0.18f)},
    {"RERARERA_REVERSE", "Rerarera Reverse", unit (0.12f)},
    {"RERARERA_SPREAD", "Rerarera Spread", unit (0.25f)},
    {"RERARERA_MIX", "Rerarera Mix", unit (0.0f)},
};

// The focus skew follows from log(0.5) / log((2600 - 120) / (12000 - 120)), about 0.4425. Changing
// either end of the range moves the mid-travel value unless the skew is worked out again.
constexpr FxField kPrism[] = {
    {"PRISM_FOCUS", "Prism Focus", ParamSpec::range (120.0f, 12000.0f, 1.0f, 0.44245386f, 2600.0f)}, // 2600 mid
    {"PRISM_SPAN", "Prism Span", ParamSpec::shortFloat (0.5f, 5.0f, 2.0f)},
    {"PRISM_WARP", "Duvev Aver", ParamSpec::shortFloat (-1.0f, 1.0f, 0.1f)},
    {"PRISM_DIFFUSE", "Prism Diffuse", unit (0.25f)},
    {"PRISM_MEMORY", "Prism Memory", unit (0.2f)},
    {"PRISM_TILT", "Prism Tilt", ParamSpec::shortFloat (-12.0f, 12.0f, 1.5f)},
    {"PRISM_SPLIT", "Prism Split", unit (0.25f)},
    {"PRISM_MIX", "Prism Mix", unit (0.0f)},
};

// The dynamics exist only per lane; their legacy IDs are binding keys, not parameters.
// Levels are in dB, times in ms, frequencies in Hz.
constexpr FxField kDynamics[] = {
    {"DYN_MODE", "Dynamics Mode", ParamSpec::choice (kDynamicsModes, 0)},
    {"DYN_DRIVE", "Dynamics Drive", ParamSpec::range (-12.0f, 24.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_THRESHOLD", "Dynamics Threshold", ParamSpec::range (-60.0f, 0.0f, 0.1f, 1.0f, -18.0f)},
    {"DYN_RATIO", "Dynamics Ratio", ParamSpec::range (1.0f, 20.0f, 0.01f, 0.37552127f, 4.0f)}, // 4 mid
    {"DYN_AMOUNT", "Dynamics Amount", ParamSpec::range (0.0f, 1.0f, 0.001f, 1.0f, 0.5f)},
    {"DYN_ATTACK", "Dynamics Attack", ParamSpec::range (0.1f, 100.0f, 0.01f, 0.29985148f, 10.0f)},     // 10 mid
    {"DYN_RELEASE", "Dynamics Release", ParamSpec::range (10.0f, 1500.0f, 0.1f, 0.26597607f, 120.0f)}, // 120 mid
    {"DYN_KNEE", "Dynamics Knee", ParamSpec::range (0.0f, 24.0f, 0.1f, 1.0f, 6.0f)},
    {"DYN_MAKEUP", "Dynamics Makeup", ParamSpec::range (-24.0f, 24.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_AUTO_MAKEUP", "Dynamics Auto Makeup", ParamSpec::toggle (true)},
    {"DYN_OUTPUT", "Dynamics Output", ParamSpec::range (-24.0f, 12.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_CEILING", "Dynamics Ceiling", ParamSpec::range (-24.0f, 0.0f, 0.1f, 1.0f, -1.0f)},
    {"DYN_MIX", "Dynamics Mix", ParamSpec::range (0.0f, 1.0f, 0.001f, 1.0f, 1.0f)},
    {"DYN_SC_HPF", "Dynamics SC HPF", ParamSpec::range (20.0f, 300.0f, 1.0f, 0.44996554f, 80.0f)}, // 80 mid
    {"DYN_DETECTOR", "Dynamics Detector", ParamSpec::choice (kDynamicsDetectors, 2)},
    {"DYN_UPDOWN_BALANCE", "Dynamics Up/Down", ParamSpec::range (-1.0f, 1.0f, 0.001f, 1.0f, 0.0f)},
    {"DYN_BAND_MODE", "Dynamics Band Mode", ParamSpec::choice (kDynamicsBandModes, 0)},
    {"DYN_LOW_XOVER", "Dynamics Low Xover", ParamSpec::range (60.0f, 400.0f, 1.0f, 0.39960036f, 120.0f)}, // 120 mid
    {"DYN_HIGH_XOVER", "Dynamics High Xover",
     ParamSpec::range (800.0f, 8000.0f, 1.0f, 0.4802008f, 2500.0f)}, // 2500 mid
    {"DYN_LOW_TRIM", "Dynamics Low Trim", ParamSpec::range (-12.0f, 12.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_MID_TRIM", "Dynamics Mid Trim", ParamSpec::range (-12.0f, 12.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_HIGH_TRIM", "Dynamics High Trim", ParamSpec::range (-12.0f, 12.0f, 0.1f, 1.0f, 0.0f)},
    {"DYN_CLIP", "Dynamics Clip", ParamSpec::choice (kDynamicsClipModes, 1)},
    {"DYN_QUALITY", "Dynamics Quality", ParamSpec::choice (kDynamicsQualities, 1)},
};

// Types that also have global parameters. Dynamics is absent, which is what keeps its legacy IDs
// from being registered as parameters.
constexpr ModuleType kLegacyTypes[] = {ModuleType::Distortion, ModuleType::EQ,       ModuleType::Delay,
                                       ModuleType::Reverb,     ModuleType::Chorus,   ModuleType::Phaser,
                                       ModuleType::Parallax,   ModuleType::Rerarera, ModuleType::Prism};

// The nine legacy types in the same order, then Dynamics. Moving an entry changes the creation
// order of the parameters in every lane.
constexpr ModuleType kLaneTypes[] = {
    ModuleType::Distortion, ModuleType::EQ,       ModuleType::Delay,    ModuleType::Reverb, ModuleType::Chorus,
    ModuleType::Phaser,     ModuleType::Parallax, ModuleType::Rerarera, ModuleType::Prism,  ModuleType::Dynamics};

// Inside a lane the delay and the reverb create their fields in an order of their own
// (indices into kDelay and kReverb); every other type keeps its binding order.
constexpr int kDelayLaneOrder[] = {0, 4, 8, 5, 6, 7, 1, 2, 3, 9, 10, 11};
// Gives size, tone, pre-delay, width and mix first, then algorithm, low decay, character, freeze,
// ducking and bypass. Each row index of kReverb must appear exactly once: a missing one drops a
// lane parameter, a repeated one creates the same ID twice.
constexpr int kReverbLaneOrder[] = {0, 2, 7, 8, 9, 1, 3, 4, 5, 6, 10};

// Turns one table row into a lane parameter. The lane ID is looked up from the lane, the module
// type's name and the legacy ID together, so a legacy ID must keep matching its binding even for
// Dynamics, which has no global parameter.
void visitLaneField (int lane, ModuleType type, const FxField& field, const LaneFieldVisitor& visit)
{
    const auto id =
        Orlune::ZuzorudivParams::resolveLaneParamId (lane, Zuzorudiv::getModuleTypeName (type), field.legacyId);
    // The display name carries no lane number, so the copies in different lanes share it and only
    // the ID tells them apart.
    visit (id, juce::String ("Zuzorudiv ") + field.name, field.spec);
}

// Visits the 32 tap parameters of one lane, keeping the four fields of a tap together. The tap
// number is part of the legacy ID before the lookup, so each tap resolves to a binding of its own.
void visitLaneTaps (int lane, const LaneFieldVisitor& visit)
{
    for (int tap = 1; tap <= kNumDelayTaps; ++tap)
    {
        for (size_t f = 0; f < std::size (kDelayTaps); ++f)
        {
            const auto& field = kDelayTaps[f];
            const juce::String n (tap);
            const auto id = Orlune::ZuzorudivParams::resolveLaneParamId (lane, "Delay", field.legacyIdPrefix + n);
            // Tap numbers start at 1 and the defaults at index 0, hence the subtraction: tap 2
            // reads index 1 and starts at 0.85. The global taps bypass this step and all keep the
            // table's 0.5.
            const auto spec = f == kTapFeedbackField
                                  ? field.spec.withDefault (kLaneTapFeedbackDefaults[(size_t)tap - 1])
                                  : field.spec;
            visit (id, "Zuzorudiv " + juce::String (field.namePrefix) + n, spec);
        }
    }
}
} // namespace

// The spans point into constant tables with static storage, so callers may keep them.
std::span<const FxField> fieldsOf (ModuleType type)
{
    switch (type)
    {
    case ModuleType::Distortion:
        return kDistortion;
    case ModuleType::EQ:
        return kEQ;
    case ModuleType::Delay:
        return kDelay;
    case ModuleType::Reverb:
        return kReverb;
    case ModuleType::Chorus:
        return kChorus;
    case ModuleType::Phaser:
        return kPhaser;
    case ModuleType::Parallax:
        return kParallax;
    case ModuleType::Rerarera:
        return kRerarera;
    case ModuleType::Prism:
        return kPrism;
    case ModuleType::Dynamics:
        return kDynamics;
    // Listed by name instead of under a default label, so that compilers which warn about
    // unhandled enumerators point here when a module type is added.
    case ModuleType::Unknown:
    case ModuleType::OrluneEQ:
        break; // no lane fields of the kind listed here
    }
    // An empty span lets callers loop over the result without checking the type first.
    return {};
}

std::span<const FxTapField> delayTapFields()
{
    return kDelayTaps;
}

std::span<const ModuleType> legacyModuleTypes()
{
    return kLegacyTypes;
}

// One lane yields 129 visits: 73 plain fields of the nine legacy types, 32 delay taps and 24
// dynamics fields. The visitor runs synchronously, and the strings and spec it receives are
// references to be copied if they are needed after the call.
void forEachLaneField (int lane, const LaneFieldVisitor& visit)
{
    for (const auto type : kLaneTypes)
    {
        const auto fields = fieldsOf (type);
        if (type == ModuleType::Delay)
        {
            // Iterates over the order list, not the table, so a new kDelay row reaches the lanes
            // only once its index is added there.
            for (const auto index : kDelayLaneOrder)
                visitLaneField (lane, type, fields[(size_t)index], visit);
            // The taps come straight after the delay's plain fields and before the reverb,
            // matching their place among the global parameters.
            visitLaneTaps (lane, visit);
        }
        else if (type == ModuleType::Reverb)
        {
            for (const auto index : kReverbLaneOrder)
                visitLaneField (lane, type, fields[(size_t)index], visit);
        }
        else
        {
            for (const auto& field : fields)
                visitLaneField (lane, type, field, visit);
        }
    }
}
} // namespace orlune::layout
