/*
 * Joins a fixed table of modulation destinations with the modules now in the FX rack to list what
 * can be modulated. The table ties each destination id to a module type and a global parameter ID.
 * The builder walks the rack, picks the rows of each module's type and turns the global ID into
 * that lane's own parameter ID. Nothing is cached, so a list describes the rack only as it was
 * when built.
 */
#include "processor/state/RuntimeModDestinationCatalog.h"

#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"

namespace orlune::state
{
namespace
{
// The ids do not follow the row order: the Delay rows run from 134 to 139 and go on with 244 to
// 246. Look a destination up by its id field and never compute it from a row's position. The array
// size must match the number of rows: too many rows do not compile, and too few leave trailing
// entries with id 0 and null strings.
constexpr std::array<RuntimeZuzorudivTarget, kNumRuntimeZuzorudivTargets> kRuntimeZuzorudivTargets{{
    {134, "Delay", "DELAY_TIME", "Time"},
    {135, "Delay", "DELAY_FEEDBACK", "Feedback"},
    {136, "Delay", "DELAY_MIX", "Mix"},
    {137, "Delay", "DELAY_TONE", "Tone"},
    {138, "Delay", "DELAY_MOD_RATE", "Mod Rate"},
    {139, "Delay", "DELAY_MOD_DEPTH", "Mod Depth"},
    {244, "Delay", "DELAY_RHYTHM", "Rhythm"},
    {245, "Delay", "DELAY_SPREAD", "Spread"},
    {246, "Delay", "DELAY_CHARACTER", "Character"},
    {140, "Reverb", "REVERB_SIZE", "Size"},
    {141, "Reverb", "REVERB_MIX", "Mix"},
    {142, "Reverb", "REVERB_TONE", "Tone"},
    {143, "Reverb", "REVERB_PRE_DELAY", "Pre Delay"},
    {144, "Reverb", "REVERB_WIDTH", "Width"},
    {145, "Reverb", "REVERB_LOW_DECAY", "Low Decay"},
    {146, "Reverb", "REVERB_CHARACTER", "Character"},
    {147, "Chorus", "CHORUS_RATE", "Rate"},
    {148, "Chorus", "CHORUS_DEPTH", "Depth"},
    {235, "Chorus", "CHORUS_FEEDBACK", "Feedback"},
    {236, "Chorus", "CHORUS_CENTRE_DELAY", "Delay"},
    {149, "Chorus", "CHORUS_MIX", "Mix"},
    {150, "Phaser", "PHASER_RATE", "Rate"},
    {151, "Phaser", "PHASER_DEPTH", "Depth"},
    {237, "Phaser", "PHASER_FEEDBACK", "Feedback"},
    {238, "Phaser", "PHASER_CENTRE_FREQ", "Centre"},
    {152, "Phaser", "PHASER_MIX", "Mix"},
    {153, "Parallax", "PARALLAX_WIDTH", "Width"},
    {154, "Parallax", "PARALLAX_DEPTH", "Depth"},
    {155, "Parallax", "PARALLAX_BLOOM", "Bloom"},
    {239, "Parallax", "PARALLAX_CENTER_LOCK", "Center Lock"},
    {156, "Parallax", "PARALLAX_SKEW", "Skew"},
    {240, "Parallax", "PARALLAX_PRECEDENCE", "Precedence"},
    {157, "Parallax", "PARALLAX_AIR", "Air"},
    {241, "Parallax", "PARALLAX_ANCHOR", "Anchor"},
    {158, "Parallax", "PARALLAX_MIX", "Mix"},
    {159, "Distortion", "DIST_DRIVE", "Drive"},
    {160, "Distortion", "DIST_MIX", "Mix"},
    {161, "Distortion", "DIST_TONE", "Tone"},
    {162, "EQ", "EQ_LOW_GAIN", "Low Gain"},
    {163, "EQ", "EQ_MID_FREQ", "Mid Freq"},
    {164, "EQ", "EQ_MID_GAIN", "Mid Gain"},
    {234, "EQ", "EQ_MID_Q", "Mid Q"},
    {165, "EQ", "EQ_HIGH_GAIN", "High Gain"},
    {166, "Rerarera", "RERARERA_RATE", "Rate"},
    {167, "Rerarera", "RERARERA_SWING", "Swing"},
    {168, "Rerarera", "RERARERA_SLICE", "Slice"},
    {169, "Rerarera", "RERARERA_GATE", "Gate"},
    {170, "Rerarera", "RERARERA_CHANCE", "Chance"},
    {171, "Rerarera", "RERARERA_JITTER", "Jitter"},
    {172, "Rerarera", "RERARERA_REVERSE", "Reverse"},
    {173, "Rerarera", "RERARERA_SPREAD", "Spread"},
    {174, "Rerarera", "RERARERA_MIX", "Mix"},
    {175, "Prism", "PRISM_FOCUS", "Focus"},
    {176, "Prism", "PRISM_SPAN", "Span"},
    {177, "Prism", "PRISM_WARP", "Warp"},
    {178, "Prism", "PRISM_DIFFUSE", "Diffuse"},
    {179, "Prism", "PRISM_MEMORY", "Memory"},
    {180, "Prism", "PRISM_TILT", "Tilt"},
    {181, "Prism", "PRISM_SPLIT", "Split"},
    {182, "Prism", "PRISM_MIX", "Mix"},
    {223, "Dynamics", "DYN_DRIVE", "Drive"},
    {224, "Dynamics", "DYN_THRESHOLD", "Threshold"},
    {225, "Dynamics", "DYN_RATIO", "Ratio"},
    {226, "Dynamics", "DYN_AMOUNT", "Amount"},
    {227, "Dynamics", "DYN_ATTACK", "Attack"},
    {228, "Dynamics", "DYN_RELEASE", "Release"},
    {229, "Dynamics", "DYN_KNEE", "Knee"},
    {243, "Dynamics", "DYN_MAKEUP", "Makeup"},
    {230, "Dynamics", "DYN_OUTPUT", "Output"},
    {242, "Dynamics", "DYN_CEILING", "Ceiling"},
    {231, "Dynamics", "DYN_MIX", "Mix"},
    {232, "Dynamics", "DYN_UPDOWN_BALANCE", "Up/Down"},
    {233, "Dynamics", "DYN_SC_HPF", "SC HPF"},
}};
} // namespace

// The table has static storage and its strings are literals, so the reference and the pointers in
// it stay valid for the whole run.
const std::array<RuntimeZuzorudivTarget, kNumRuntimeZuzorudivTargets>& getRuntimeZuzorudivTargets() noexcept
{
    return kRuntimeZuzorudivTargets;
}

std::vector<RuntimeModDestinationDescriptor> buildRuntimeZuzorudivDestinationCatalog (const ZuzorudivEngine* rack)
{
    // " · ": a space, U+00B7 (middle dot) and a space.
    static const juce::String separator = juce::String::fromUTF8 (" \xc2\xb7 ");

    std::vector<RuntimeModDestinationDescriptor> catalog;
    if (rack == nullptr)
        return catalog;

    // The outer loop follows the rack and the inner one the table, so the result keeps chain order
    // first and table order within each module.
    for (int position = 0; position < rack->getMirrorCount(); ++position)
    {
        const auto& module = rack->getMirrorEntry (position);
        // Entries without a type name or with a lane outside 0..7 are passed over before any label
        // or parameter ID is made from them.
        if (module.type.isEmpty() || module.lane < 0 || module.lane > 7)
            continue;

        // Lanes count from 0 inside and from 1 in labels, so a Delay in lane 2 is labelled "Delay
        // 3".
        const auto moduleLabel = module.type + " " + juce::String (module.lane + 1);
        for (const auto& target : kRuntimeZuzorudivTargets)
        {
            // The match is on the exact type text, so a type spelt differently in the rack and in
            // the table offers no destinations.
            if (module.type != target.moduleType)
                continue;
            const auto paramId = Orlune::ZuzorudivParams::resolveLaneParamId (module.lane, module.type, target.globalId);
            // A parameter with no counterpart in this lane drops only its own row; the module's
            // other rows are still offered.
            if (paramId.isEmpty())
                continue;
            // For a Delay in lane 2 the first row gives destination 134, lane 2 and the display
            // name "Delay 3 · Time". A Delay in lane 0 gives 134 as well, so a destination id
            // identifies an entry only together with its lane.
            catalog.push_back ({target.destination, module.lane, paramId, moduleLabel + separator + target.label,
                                moduleLabel, target.label});
        }
    }
    return catalog;
}
} // namespace orlune::state
