// The FX rack's trees in the sound state and what reads them without a running rack.

#include "processor/state/FxRackStateTrees.h"

namespace
{
using namespace orlune::state::rack;
const juce::String dynamicEqType{"OrluneEQ"};
} // namespace

// A chain without slots still differs from no chain at all: the rebuild turns the first into an
// empty rack and answers the second with the classic layout.
juce::ValueTree orlune::state::makeEmptyZuzorudivChainState()
{
    juce::ValueTree chain (zuzorudivChainType);
    chain.setProperty ("version", 1, nullptr);
    return chain;
}

// The first slot that matches both type and lane decides. With a Delay on lane 0 and an OrluneEQ
// on lane 1, asking for lane 1 gives the EQ's instance id and asking for lane 0 gives an empty
// string.
juce::String orlune::state::dynamicEqInstanceIdOnLane (const juce::ValueTree& state, int lane)
{
    // A slot without a lane reads as -1, so it cannot match a lane numbered from 0 up.
    for (const auto& slot : state.getChildWithName (orlune::state::zuzorudivChainType))
        if (slot.hasType (slotType) && slot.getProperty (typeProperty).toString() == dynamicEqType &&
            (int)slot.getProperty (laneProperty, -1) == lane)
            return slot.getProperty (instanceIdProperty).toString();
    return {};
}

// Compares the type name exactly, including case. Each id serves twice when a module is focused:
// as the property read from its module state and as the global parameter that is set, so renaming
// one here breaks that link.
std::vector<juce::String> orlune::state::getZuzorudivParamIdsForType (const juce::String& type)
{
    if (type == "Distortion")
        return {"DIST_ALGO",     "DIST_DRIVE",      "DIST_TONE",      "DIST_MIX",
                "DIST_BITDEPTH", "DIST_RATEREDUCE", "DIST_DOWNSAMPLE"};
    if (type == "EQ")
        return {"EQ_LOW_GAIN", "EQ_MID_FREQ", "EQ_MID_GAIN", "EQ_MID_Q", "EQ_HIGH_GAIN"};
    if (type == "Delay")
    {
        // These ids have no tap number; the ones for each tap are appended below.
        std::vector<juce::String> ids{"DELAY_TIME", "DELAY_RATE_SYNC", "DELAY_SYNC",      "DELAY_PING_PONG",
                                      "DELAY_FEEDBACK", "DELAY_TONE", "DELAY_MOD_RATE", "DELAY_MOD_DEPTH",
                                      "DELAY_MIX",  "DELAY_RHYTHM",    "DELAY_SPREAD",    "DELAY_CHARACTER"};
        // Taps count from 1, and each tap's four ids stay together: DELAY_TAP_TIME_1,
        // DELAY_TAP_LEVEL_1, DELAY_TAP_PAN_1, DELAY_TAP_FB_1, then DELAY_TAP_TIME_2.
        for (int tap = 1; tap <= 8; ++tap)
            for (const auto* field : {"DELAY_TAP_TIME_", "DELAY_TAP_LEVEL_", "DELAY_TAP_PAN_", "DELAY_TAP_FB_"})
                ids.push_back (field + juce::String (tap));
        return ids;
    }
    if (type == "Reverb")
        return {"REVERB_SIZE",     "REVERB_TONE",      "REVERB_PRE_DELAY", "REVERB_WIDTH",
                "REVERB_MIX",      "REVERB_ALGORITHM", "REVERB_LOW_DECAY", "REVERB_CHARACTER",
                "REVERB_FREEZE",   "REVERB_DUCKING",   "REVERB_BYPASS"};
    if (type == "Chorus")
        return {"CHORUS_RATE", "CHORUS_DEPTH", "CHORUS_FEEDBACK", "CHORUS_CENTRE_DELAY", "CHORUS_MIX"};
    if (type == "Phaser")
        return {"PHASER_RATE", "PHASER_DEPTH", "PHASER_FEEDBACK", "PHASER_CENTRE_FREQ", "PHASER_MIX"};
    if (type == "Parallax")
        return {"PARALLAX_WIDTH",      "PARALLAX_DEPTH", "PARALLAX_BLOOM",  "PARALLAX_CENTER_LOCK", "PARALLAX_SKEW",
                "PARALLAX_PRECEDENCE", "PARALLAX_AIR",   "PARALLAX_ANCHOR", "PARALLAX_MIX"};
    if (type == "Rerarera")
        return {"RERARERA_RATE",   "RERARERA_SYNC",   "RERARERA_SWING",  "RERARERA_SLICE",
                "RERARERA_REPEAT", "RERARERA_GATE",   "RERARERA_CHANCE", "RERARERA_JITTER",
                "RERARERA_REVERSE", "RERARERA_SPREAD", "RERARERA_MIX"};
    if (type == "Prism")
        return {"PRISM_FOCUS",  "PRISM_SPAN", "PRISM_WARP",  "PRISM_DIFFUSE",
                "PRISM_MEMORY", "PRISM_TILT", "PRISM_SPLIT", "PRISM_MIX"};
    if (type == "Dynamics")
        return {"DYN_MODE",      "DYN_DRIVE",    "DYN_THRESHOLD",      "DYN_RATIO",     "DYN_AMOUNT",
                "DYN_ATTACK",    "DYN_RELEASE",  "DYN_KNEE",           "DYN_MAKEUP",    "DYN_AUTO_MAKEUP",
                "DYN_OUTPUT",    "DYN_CEILING",  "DYN_MIX",            "DYN_SC_HPF",    "DYN_DETECTOR",
                "DYN_UPDOWN_BALANCE", "DYN_BAND_MODE", "DYN_LOW_XOVER", "DYN_HIGH_XOVER", "DYN_LOW_TRIM",
                "DYN_MID_TRIM",  "DYN_HIGH_TRIM", "DYN_CLIP",          "DYN_QUALITY"};
    // "OrluneEQ" ends here as well, so focusing a dynamic EQ copies no values to global
    // parameters.
    return {};
}
