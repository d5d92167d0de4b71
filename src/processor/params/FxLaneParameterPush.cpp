/*
 * Binds the effect parameters of every lane to the rows of a ProcessorParams record once, then
 * copies their current values across on each push. The constructor names each parameter and picks
 * one of three row lists, which decides whether push copies, truncates or thresholds the value.
 * addRow turns such an entry into one source pointer per lane plus a pointer to the target row.
 * push walks the three lists with no lookups by name, so it depends on the tree and the record
 * staying alive and in place.
 */
#include "processor/params/FxLaneParameterPush.h"

#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"

#include <string>

// Keeps pointers into both arguments, so they must outlive this object. A record field without an
// addRow call here is not written by push.
FxLaneParameterPush::FxLaneParameterPush (juce::AudioProcessorValueTreeState& tree, ProcessorParams& params)
{
    auto& lanes = params.fxLanes;

    // The row list must match the field's element type, because T is deduced from both; a mismatch
    // does not compile. The suffix has no such check: a misspelt one builds, ends up in unboundIds
    // and leaves its row reading 0.
    addRow (tree, Zuzorudiv::Distortion, "algo", lanes.dist.algo, choiceRows);
    addRow (tree, Zuzorudiv::Distortion, "drive", lanes.dist.drive, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "tone", lanes.dist.tone, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "mix", lanes.dist.mix, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "bitdepth", lanes.dist.bitdepth, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "ratereduce", lanes.dist.ratereduce, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "downsample", lanes.dist.downsample, floatRows);

    // The suffix is the parameter's spelling and the field is the record's, so the two can differ,
    // as with low_gain and lowGain.
    addRow (tree, Zuzorudiv::EQ, "low_gain", lanes.eq.lowGain, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_freq", lanes.eq.midFreq, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_gain", lanes.eq.midGain, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_q", lanes.eq.midQ, floatRows);
    addRow (tree, Zuzorudiv::EQ, "high_gain", lanes.eq.highGain, floatRows);

    auto& delay = lanes.delay;
    addRow (tree, Zuzorudiv::Delay, "time", delay.time, floatRows);
    addRow (tree, Zuzorudiv::Delay, "feedback", delay.feedback, floatRows);
    addRow (tree, Zuzorudiv::Delay, "mix", delay.mix, floatRows);
    addRow (tree, Zuzorudiv::Delay, "tone", delay.tone, floatRows);
    addRow (tree, Zuzorudiv::Delay, "mod_rate", delay.modRate, floatRows);
    addRow (tree, Zuzorudiv::Delay, "mod_depth", delay.modDepth, floatRows);
    // An index into a list of choices, unlike the sync switch below, which is a bool.
    addRow (tree, Zuzorudiv::Delay, "rate_sync", delay.rateSync, choiceRows);
    addRow (tree, Zuzorudiv::Delay, "sync", delay.sync, switchRows);
    addRow (tree, Zuzorudiv::Delay, "ping_pong", delay.pingPong, switchRows);
    addRow (tree, Zuzorudiv::Delay, "rhythm", delay.rhythm, floatRows);
    addRow (tree, Zuzorudiv::Delay, "spread", delay.spread, floatRows);
    addRow (tree, Zuzorudiv::Delay, "character", delay.character, floatRows);
    // Each tap adds four rows, and each of those rows still spans all the lanes.
    for (size_t tap = 0; tap < (size_t) ProcessorParams::DelayLanes::kNumTaps; ++tap)
    {
        // Parameter names count taps from 1 while the arrays count from 0, so tapPan[0] is bound
        // to tap_pan_1.
        const auto number = std::to_string (tap + 1);
        // The joined string is a temporary that lives until the call returns. That is long enough,
        // because addRow builds its IDs from the suffix and does not keep the pointer.
        addRow (tree, Zuzorudiv::Delay, ("tap_time_mult_" + number).c_str(), delay.tapTimeMult[tap], floatRows);
        addRow (tree, Zuzorudiv::Delay, ("tap_level_" + number).c_str(), delay.tapLevel[tap], floatRows);
        addRow (tree, Zuzorudiv::Delay, ("tap_pan_" + number).c_str(), delay.tapPan[tap], floatRows);
        addRow (tree, Zuzorudiv::Delay, ("tap_feedback_" + number).c_str(), delay.tapFeedback[tap], floatRows);
    }

    auto& reverb = lanes.reverb;
    addRow (tree, Zuzorudiv::Reverb, "size", reverb.size, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "tone", reverb.tone, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "pre_delay", reverb.preDelay, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "width", reverb.width, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "mix", reverb.mix, floatRows);
    // Stored as a choice index, so the fraction of the raw value is dropped.
    addRow (tree, Zuzorudiv::Reverb, "algorithm", reverb.algorithm, choiceRows);
    addRow (tree, Zuzorudiv::Reverb, "low_decay", reverb.lowDecay, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "character", reverb.character, floatRows);
    // freeze and bypass are the two reverb switches and reach the record as bools.
    addRow (tree, Zuzorudiv::Reverb, "freeze", reverb.freeze, switchRows);
    addRow (tree, Zuzorudiv::Reverb, "ducking", reverb.ducking, floatRows);
    addRow (tree, Zuzorudiv::Reverb, "bypass", reverb.bypass, switchRows);

    // The module constant supplies the name in the middle of the ID, so suffixes such as rate,
    // depth and mix can be reused by other modules without clashing.
    addRow (tree, Zuzorudiv::Chorus, "rate", lanes.chorus.rate, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "depth", lanes.chorus.depth, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "feedback", lanes.chorus.feedback, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "centre_delay", lanes.chorus.centreDelay, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "mix", lanes.chorus.mix, floatRows);

    addRow (tree, Zuzorudiv::Phaser, "rate", lanes.phaser.rate, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "depth", lanes.phaser.depth, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "feedback", lanes.phaser.feedback, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "centre_freq", lanes.phaser.centreFreq, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "mix", lanes.phaser.mix, floatRows);

    // This module has float rows only, so its values reach the record unchanged.
    auto& parallax = lanes.parallax;
    addRow (tree, Zuzorudiv::Parallax, "width", parallax.width, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "depth", parallax.depth, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "bloom", parallax.bloom, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "center_lock", parallax.centerLock, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "skew", parallax.skew, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "precedence", parallax.precedence, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "air", parallax.air, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "anchor", parallax.anchor, floatRows);
    addRow (tree, Zuzorudiv::Parallax, "mix", parallax.mix, floatRows);

    auto& rerarera = lanes.rerarera;
    addRow (tree, Zuzorudiv::Rerarera, "rate", rerarera.rate, floatRows);
    // A switch, while repeat further down is a choice; the rest of this module is copied as
    // floats.
    addRow (tree, Zuzorudiv::Rerarera, "sync", rerarera.sync, switchRows);
    addRow (tree, Zuzorudiv::Rerarera, "swing", rerarera.swing, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "slice", rerarera.slice, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "repeat", rerarera.repeat, choiceRows);
    addRow (tree, Zuzorudiv::Rerarera, "gate", rerarera.gate, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "chance", rerarera.chance, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "jitter", rerarera.jitter, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "reverse", rerarera.reverse, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "spread", rerarera.spread, floatRows);
    addRow (tree, Zuzorudiv::Rerarera, "mix", rerarera.mix, floatRows);

    // Also floats throughout. The order of the addRow calls sets only the order in which push
    // writes, not which field a value reaches.
    auto& prism = lanes.prism;
    addRow (tree, Zuzorudiv::Prism, "focus", prism.focus, floatRows);
    addRow (tree, Zuzorudiv::Prism, "span", prism.span, floatRows);
    addRow (tree, Zuzorudiv::Prism, "warp", prism.warp, floatRows);
    addRow (tree, Zuzorudiv::Prism, "diffuse", prism.diffuse, floatRows);
    addRow (tree, Zuzorudiv::Prism, "memory", prism.memory, floatRows);
    addRow (tree, Zuzorudiv::Prism, "tilt", prism.tilt, floatRows);
    addRow (tree, Zuzorudiv::Prism, "split", prism.split, floatRows);
    addRow (tree, Zuzorudiv::Prism, "mix", prism.mix, floatRows);

    auto& dyn = lanes.dyn;
    // Dynamics mixes all three kinds: mode, detector, clip, band_mode and quality are choices,
    // auto_makeup is a switch and the others are floats.
    addRow (tree, Zuzorudiv::Dynamics, "mode", dyn.mode, choiceRows);
    addRow (tree, Zuzorudiv::Dynamics, "detector", dyn.detector, choiceRows);
    addRow (tree, Zuzorudiv::Dynamics, "clip", dyn.clip, choiceRows);
    addRow (tree, Zuzorudiv::Dynamics, "auto_makeup", dyn.autoMakeup, switchRows);
    addRow (tree, Zuzorudiv::Dynamics, "drive", dyn.drive, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "threshold", dyn.threshold, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "ratio", dyn.ratio, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "amount", dyn.amount, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "attack", dyn.attack, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "release", dyn.release, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "knee", dyn.knee, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "makeup", dyn.makeup, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "output", dyn.output, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "ceiling", dyn.ceiling, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "mix", dyn.mix, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "sc_hpf", dyn.scHpf, floatRows);
    // A choice between float rows; it goes to choiceRows wherever it stands in this list.
    addRow (tree, Zuzorudiv::Dynamics, "band_mode", dyn.bandMode, choiceRows);
    addRow (tree, Zuzorudiv::Dynamics, "low_xover", dyn.lowXover, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "high_xover", dyn.highXover, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "low_trim", dyn.lowTrim, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "mid_trim", dyn.midTrim, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "high_trim", dyn.highTrim, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "updown_balance", dyn.updownBalance, floatRows);
    addRow (tree, Zuzorudiv::Dynamics, "quality", dyn.quality, choiceRows);
}

// T is the element type shared by the record's row and the list it joins. The definition can stay
// in this source file because the constructor here is what uses it.
template <typename T>
void FxLaneParameterPush::addRow (juce::AudioProcessorValueTreeState& tree, int moduleType, const char* suffix,
                                  ProcessorParams::LaneRow<T>& target, std::vector<Row<T>>& rows)
{
    // The source pointers start out null, which push reads as 0.
    Row<T> row;
    row.target = &target;

    for (int lane = 0; lane < ProcessorParams::kNumFxLanes; ++lane)
    {
        // The lane is passed on counted from 0. Only the lane part changes between passes, so one
        // call binds the same field in every lane.
        const auto id = Orlune::ZuzorudivParams::makeLaneParamId (lane, Zuzorudiv::getModuleTypeName (moduleType), suffix);
        // The tree owns the atomic and keeps updating it, so the pointer gives the current value
        // on every push without another lookup.
        row.sources[(size_t) lane] = tree.getRawParameterValue (id);
        // A missing parameter is noted once per lane, so a suffix unknown to the tree adds one ID
        // for each lane.
        if (row.sources[(size_t) lane] == nullptr)
            unboundIds.add (id);
    }

    // The row is stored even when some or all of its sources are null, so push still writes 0 or
    // false there instead of leaving an older value behind.
    rows.push_back (row);
}

// Each value is loaded on its own, so a parameter that changes during a push may appear in this
// push or only in the next; the record is not a snapshot of a single instant.
void FxLaneParameterPush::push() noexcept
{
    // Each loop reads through this, so the null case is handled in one place.
    const auto read = [] (const std::atomic<float>* source) { return source != nullptr ? source->load() : 0.0f; };

    for (const auto& row : floatRows)
        for (size_t lane = 0; lane < row.sources.size(); ++lane)
            (*row.target)[lane] = read (row.sources[lane]);

    // The cast cuts toward zero and does not round: 3.0 gives 3, and 2.9 would give 2.
    for (const auto& row : choiceRows)
        for (size_t lane = 0; lane < row.sources.size(); ++lane)
            (*row.target)[lane] = (int32_t) read (row.sources[lane]);

    // Exactly 0.5 counts as off, and so does a missing parameter, since it reads as 0.
    for (const auto& row : switchRows)
        for (size_t lane = 0; lane < row.sources.size(); ++lane)
            (*row.target)[lane] = read (row.sources[lane]) > 0.5f;
}
