/*
 * Holds the fixed table of lockable targets and the arithmetic that turns a lock into a native
 * value and back. A parameter ID leads to a row through findByPersistentId, a TargetId through
 * definitionFor. The row then goes into the conversion functions, which read its kind, range and
 * index limits and keep no state between calls. Continuous rows are converted by resolveBase and
 * relativeTravelFor, discrete rows by unitPositionOfIndex and nativeIndexOfUnit. Once the table is
 * filled, only the lookup map inside findByPersistentId is still built later, on its first call.
 */
#include "keyseal/TargetRegistry.h"

#include "core/OrluneParameterTravel.h"

#include <cmath>
#include <unordered_map>

namespace ORLUNE::KeySeal
{
namespace
{
// Lets a table row spell its range as four bare numbers in braces. It exists only to carry them
// into continuous(), which builds the juce::NormalisableRange from them.
struct RangeSpec
{
    // The order matters, because the rows fill these fields by position and all four are floats:
    // two swapped numbers would still compile. An interval of 0 means no step size. A skew of 1 is
    // a straight line; a skew below 1 gives the low end of the range more of the 0..1 travel. With
    // { 0.25, 4, 0.01, 0.5 } the position 0.5 becomes 0.5^(1/0.5) = 0.25 of the span, so 0.25 +
    // 3.75 * 0.25 = 1.1875 rather than the linear middle 2.125.
    float start, end, interval, skew;
};

// Builds a row for a target with a real-valued range. The id has to equal the row's position in
// kDefinitions, since definitionFor indexes the array with it and does not compare the two. As
// this is an ordinary function and not constexpr, the rows are filled during program start-up, so
// static objects elsewhere should not read the table from their own constructors.
TargetDefinition continuous (int id, const char* persistentId, const char* displayName, TargetKind kind,
                             TargetGroup group, ApplyTiming timing, TargetContext context, RangeSpec r)
{
    // The values follow the member order of TargetDefinition. The two true flags allow relative
    // and absolute locks; the closing false, 0, 0 mark the row as not discrete with an empty index
    // span, which makes unitPositionOfIndex and nativeIndexOfUnit return 0 for it instead of
    // dividing by zero. The cast narrows the id to 16 bits, so ids must stay below 65536.
    return {static_cast<TargetId> (id),
            persistentId,
            displayName,
            kind,
            group,
            timing,
            context,
            true,
            true,
            juce::NormalisableRange<float> (r.start, r.end, r.interval, r.skew),
            false,
            0,
            0};
}

// Builds a row for a target that is a choice from a list. The kind is fixed to Discrete here, so a
// row cannot combine isDiscrete with another kind. maxNativeIndex is the last valid index and not
// the number of choices: OSC1_WAVE passes 3 and so accepts the four indices 0, 1, 2 and 3. When a
// choice list grows, this number has to grow with it, or the new entries are clamped away in the
// index conversions.
TargetDefinition discrete (int id, const char* persistentId, const char* displayName, TargetGroup group,
                           ApplyTiming timing, TargetContext context, int maxNativeIndex)
{
    // Relative locks are refused and absolute ones allowed, because moving part of the way between
    // two list entries has no meaning. The 0..1 range only keeps the range member valid; passing a
    // native index through it would go wrong, as index 3 would be clamped to 1. The lowest index
    // is 0 for every row built here.
    return {static_cast<TargetId> (id),
            persistentId,
            displayName,
            TargetKind::Discrete,
            group,
            timing,
            context,
            false,
            true,
            juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f),
            true,
            0,
            maxNativeIndex};
}
} // namespace

// Row order is fixed: compiled runtimes index their per-note tables by TargetId.
// clang-format off
const std::array<TargetDefinition, kTargetCount> kDefinitions {
    continuous (0, "OSC1_FINE", "Osc 1 Fine", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { -100.0f, 100.0f, 0.0f, 1.0f }),
    continuous (1, "OSC1_WT_POSITION", "Osc 1 WT Position", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (2, "OSC1_PW", "Osc 1 Pulse Width", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.05f, 0.95f, 0.0f, 1.0f }),
    continuous (3, "OSC1_LEVEL", "Osc 1 Level", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (4, "OSC1_UNISON_DETUNE", "Osc 1 Unison Detune", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (5, "OSC1_UNISON_SPREAD", "Osc 1 Unison Spread", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (6, "OSC1_UNISON_BLEND", "Osc 1 Unison Blend", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (7, "OSC1_WARP_AMOUNT", "Osc 1 Warp Amount", TargetKind::Bipolar, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (8, "OSC1_DNAFLUX_AMOUNT", "Osc 1 ZOZ Flux Amount", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1FluxActive, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (9, "OSC2_FINE", "Osc 2 Fine", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { -100.0f, 100.0f, 0.0f, 1.0f }),
    continuous (10, "OSC2_WT_POSITION", "Osc 2 WT Position", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (11, "OSC2_PW", "Osc 2 Pulse Width", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.05f, 0.95f, 0.0f, 1.0f }),
    continuous (12, "OSC2_LEVEL", "Osc 2 Level", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (13, "OSC2_UNISON_DETUNE", "Osc 2 Unison Detune", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (14, "OSC2_UNISON_SPREAD", "Osc 2 Unison Spread", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (15, "OSC2_UNISON_BLEND", "Osc 2 Unison Blend", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (16, "OSC2_WARP_AMOUNT", "Osc 2 Warp Amount", TargetKind::Bipolar, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (17, "OSC2_DNAFLUX_AMOUNT", "Osc 2 ZOZ Flux Amount", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2FluxActive, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (18, "MIX", "Oscillator Mix", TargetKind::Unit, TargetGroup::VoiceMix, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (19, "SUB_LEVEL", "Sub Level", TargetKind::Unit, TargetGroup::VoiceMix, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (20, "NOISE_LEVEL", "Noise Level", TargetKind::Unit, TargetGroup::VoiceMix, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (21, "PAN", "Pan", TargetKind::Bipolar, TargetGroup::VoiceMix, ApplyTiming::Live, TargetContext::Always, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (22, "FILTER1_CUTOFF", "Filter 1 Cutoff", TargetKind::Frequency, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 20.0f, 20000.0f, 0.01f, 0.45f }),
    continuous (23, "FILTER2_CUTOFF", "Filter 2 Cutoff", TargetKind::Frequency, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 20.0f, 20000.0f, 0.01f, 0.45f }),
    continuous (24, "FILTER1_RESONANCE", "Filter 1 Resonance", TargetKind::Unit, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (25, "FILTER2_RESONANCE", "Filter 2 Resonance", TargetKind::Unit, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (26, "FILTER1_DRIVE", "Filter 1 Drive", TargetKind::Unit, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (27, "FILTER2_DRIVE", "Filter 2 Drive", TargetKind::Unit, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (28, "FILTER_BALANCE", "Filter Balance", TargetKind::Unit, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (29, "DELTA_RATIO", "Delta Ratio", TargetKind::Ratio, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.25f, 32.0f, 0.01f, 0.3f }),
    continuous (30, "DELTA_FEEDBACK", "Delta Feedback", TargetKind::Unit, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (31, "DELTA_LEVEL", "Delta Level", TargetKind::Unit, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (32, "DELTA_AMOUNT", "Delta Amount", TargetKind::Unit, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (33, "FM_DEPTH_A_B", "FM Depth A to B", TargetKind::Linear, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 4.0f, 0.0f, 1.0f }),
    continuous (34, "FM_DEPTH_D_A", "FM Depth D to A", TargetKind::Linear, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 4.0f, 0.0f, 1.0f }),
    continuous (35, "FM_DEPTH_D_B", "FM Depth D to B", TargetKind::Linear, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 4.0f, 0.0f, 1.0f }),
    continuous (36, "FM_DEPTH_B_A", "FM Depth B to A", TargetKind::Linear, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 4.0f, 0.0f, 1.0f }),
    continuous (37, "SYNC_AMOUNT", "Sync Amount", TargetKind::Unit, TargetGroup::DeltaRouting, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (38, "OSC1_GRAIN_ANCHOR", "Osc 1 Grain Anchor", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (39, "OSC1_GRAIN_COHERENCE", "Osc 1 Grain Coherence", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (40, "OSC1_GRAIN_DENSITY", "Osc 1 Grain Density", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.25f, 120.0f, 0.01f, 0.29857048f }),
    continuous (41, "OSC1_GRAIN_PITCH_SPREAD", "Osc 1 Grain Pitch Spread", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 24.0f, 0.01f, 1.0f }),
    continuous (42, "OSC1_GRAIN_POSITION", "Osc 1 Grain Position", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (43, "OSC1_GRAIN_SCAN_RATE", "Osc 1 Grain Scan Rate", TargetKind::Bipolar, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { -4.0f, 4.0f, 0.001f, 1.0f }),
    continuous (44, "OSC1_GRAIN_SIZE_MS", "Osc 1 Grain Size", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 5.0f, 500.0f, 0.01f, 0.39340746f }),
    continuous (45, "OSC1_GRAIN_SPRAY", "Osc 1 Grain Spray", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (46, "OSC1_GRAIN_STEREO_FIELD", "Osc 1 Grain Stereo Field", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (47, "OSC1_SAMPLE_END", "Osc 1 Sample End", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (48, "OSC1_SAMPLE_GAIN", "Osc 1 Sample Gain", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Osc1Sample, { 0.0f, 2.0f, 0.0f, 1.0f }),
    continuous (49, "OSC1_SAMPLE_LOOP_END", "Osc 1 Sample Loop End", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (50, "OSC1_SAMPLE_LOOP_START", "Osc 1 Sample Loop Start", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (51, "OSC1_SAMPLE_LOOP_XFADE_MS", "Osc 1 Sample Loop XFade", TargetKind::Linear, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 200.0f, 0.0f, 1.0f }),
    continuous (52, "OSC1_SAMPLE_START", "Osc 1 Sample Start", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (53, "OSC1_SAMPLE_START_RANDOM", "Osc 1 Sample Start Random", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (54, "OSC1_SEMITONE", "Osc 1 Semitone", TargetKind::Stepped, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { -48.0f, 48.0f, 1.0f, 1.0f }),
    continuous (55, "OSC1_UNISON_DRIFT", "Osc 1 Unison Drift", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (56, "OSC2_GRAIN_ANCHOR", "Osc 2 Grain Anchor", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (57, "OSC2_GRAIN_COHERENCE", "Osc 2 Grain Coherence", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (58, "OSC2_GRAIN_DENSITY", "Osc 2 Grain Density", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.25f, 120.0f, 0.01f, 0.29857048f }),
    continuous (59, "OSC2_GRAIN_PITCH_SPREAD", "Osc 2 Grain Pitch Spread", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 24.0f, 0.01f, 1.0f }),
    continuous (60, "OSC2_GRAIN_POSITION", "Osc 2 Grain Position", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (61, "OSC2_GRAIN_SCAN_RATE", "Osc 2 Grain Scan Rate", TargetKind::Bipolar, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { -4.0f, 4.0f, 0.001f, 1.0f }),
    continuous (62, "OSC2_GRAIN_SIZE_MS", "Osc 2 Grain Size", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 5.0f, 500.0f, 0.01f, 0.39340746f }),
    continuous (63, "OSC2_GRAIN_SPRAY", "Osc 2 Grain Spray", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (64, "OSC2_GRAIN_STEREO_FIELD", "Osc 2 Grain Stereo Field", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (65, "OSC2_SAMPLE_END", "Osc 2 Sample End", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (66, "OSC2_SAMPLE_GAIN", "Osc 2 Sample Gain", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Osc2Sample, { 0.0f, 2.0f, 0.0f, 1.0f }),
    continuous (67, "OSC2_SAMPLE_LOOP_END", "Osc 2 Sample Loop End", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (68, "OSC2_SAMPLE_LOOP_START", "Osc 2 Sample Loop Start", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (69, "OSC2_SAMPLE_LOOP_XFADE_MS", "Osc 2 Sample Loop XFade", TargetKind::Linear, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 200.0f, 0.0f, 1.0f }),
    continuous (70, "OSC2_SAMPLE_START", "Osc 2 Sample Start", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (71, "OSC2_SAMPLE_START_RANDOM", "Osc 2 Sample Start Random", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (72, "OSC2_SEMITONE", "Osc 2 Semitone", TargetKind::Stepped, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { -48.0f, 48.0f, 1.0f, 1.0f }),
    continuous (73, "OSC2_UNISON_DRIFT", "Osc 2 Unison Drift", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (74, "AMP_CURVE", "Amp Curve", TargetKind::Bipolar, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (75, "AMP_DELAY", "Amp Delay", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (76, "AMP_HOLD", "Amp Hold", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (77, "AMP_MSEG_RELEASE_TIME", "Amp MSEG Release Time", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpMsegTimes, { 0.001f, 4.0f, 0.001f, 0.3f }),
    continuous (78, "AMP_MSEG_TIME", "Amp MSEG Time", TargetKind::Ratio, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpMsegTimes, { 0.25f, 4.0f, 0.01f, 0.5f }),
    continuous (79, "ATTACK", "Amp Attack", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (80, "DECAY", "Amp Decay", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (81, "FILTER1_ENV_AMOUNT", "Filter 1 Env Amount", TargetKind::Linear, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { -10000.0f, 10000.0f, 0.0f, 1.0f }),
    continuous (82, "FILTER2_ENV_AMOUNT", "Filter 2 Env Amount", TargetKind::Linear, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { -10000.0f, 10000.0f, 0.0f, 1.0f }),
    continuous (83, "FILTER_ATTACK", "Filter Attack", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (84, "FILTER_CURVE", "Filter Curve", TargetKind::Bipolar, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (85, "FILTER_DECAY", "Filter Decay", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (86, "FILTER_DELAY", "Filter Delay", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (87, "FILTER_HOLD", "Filter Hold", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (88, "FILTER_MSEG_RELEASE_TIME", "Filter MSEG Release Time", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterMsegTimes, { 0.001f, 4.0f, 0.001f, 0.3f }),
    continuous (89, "FILTER_MSEG_TIME", "Filter MSEG Time", TargetKind::Ratio, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterMsegTimes, { 0.25f, 4.0f, 0.01f, 0.5f }),
    continuous (90, "FILTER_RELEASE", "Filter Release", TargetKind::Time, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (91, "FILTER_SUSTAIN", "Filter Sustain", TargetKind::Unit, TargetGroup::FilterEnv, ApplyTiming::Live, TargetContext::FilterDahdsr, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (92, "KEYTRACK", "Filter Keytrack", TargetKind::Linear, TargetGroup::Filter, ApplyTiming::Live, TargetContext::Always, { 0.0f, 2.0f, 0.0f, 1.0f }),
    continuous (93, "MOD1_ATTACK", "Mod 1 Attack", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (94, "MOD1_CURVE", "Mod 1 Curve", TargetKind::Bipolar, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (95, "MOD1_DECAY", "Mod 1 Decay", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (96, "MOD1_DELAY", "Mod 1 Delay", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (97, "MOD1_HOLD", "Mod 1 Hold", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (98, "MOD1_MSEG_RELEASE_TIME", "Mod 1 MSEG Release Time", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1MsegTimes, { 0.001f, 4.0f, 0.001f, 0.3f }),
    continuous (99, "MOD1_MSEG_TIME", "Mod 1 MSEG Time", TargetKind::Ratio, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1MsegTimes, { 0.25f, 4.0f, 0.01f, 0.5f }),
    continuous (100, "MOD1_RELEASE", "Mod 1 Release", TargetKind::Time, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (101, "MOD1_SUSTAIN", "Mod 1 Sustain", TargetKind::Unit, TargetGroup::ModEnv1, ApplyTiming::Live, TargetContext::Mod1Dahdsr, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (102, "MOD2_ATTACK", "Mod 2 Attack", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (103, "MOD2_CURVE", "Mod 2 Curve", TargetKind::Bipolar, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (104, "MOD2_DECAY", "Mod 2 Decay", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (105, "MOD2_DELAY", "Mod 2 Delay", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (106, "MOD2_HOLD", "Mod 2 Hold", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0f, 4.0f, 0.001f, 0.3f }),
    continuous (107, "MOD2_MSEG_RELEASE_TIME", "Mod 2 MSEG Release Time", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2MsegTimes, { 0.001f, 4.0f, 0.001f, 0.3f }),
    continuous (108, "MOD2_MSEG_TIME", "Mod 2 MSEG Time", TargetKind::Ratio, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2MsegTimes, { 0.25f, 4.0f, 0.01f, 0.5f }),
    continuous (109, "MOD2_RELEASE", "Mod 2 Release", TargetKind::Time, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (110, "MOD2_SUSTAIN", "Mod 2 Sustain", TargetKind::Unit, TargetGroup::ModEnv2, ApplyTiming::Live, TargetContext::Mod2Dahdsr, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (111, "MSEG_TIME_SCALE", "MSEG Global Time", TargetKind::Ratio, TargetGroup::MsegGlobal, ApplyTiming::Live, TargetContext::MsegTimeScale, { 0.25f, 4.0f, 0.01f, 0.5f }),
    continuous (112, "NOISE_COLOR", "Noise Color", TargetKind::Unit, TargetGroup::VoiceMix, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (113, "RELEASE", "Amp Release", TargetKind::Time, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0005f, 4.0f, 0.0f, 0.24983086f }),
    continuous (114, "SUSTAIN", "Amp Sustain", TargetKind::Unit, TargetGroup::AmpEnv, ApplyTiming::Live, TargetContext::AmpDahdsr, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (115, "OSC1_UNISON_VOICES", "Osc 1 Unison Voices", TargetKind::Stepped, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Always, { 1.0f, 16.0f, 1.0f, 1.0f }),
    continuous (116, "OSC1_UNISON_PHASE_RAND", "Osc 1 Unison Phase Rand", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (117, "OSC1_SAMPLE_ROOT_NOTE", "Osc 1 Sample Root Note", TargetKind::Stepped, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1Sample, { 0.0f, 127.0f, 1.0f, 1.0f }),
    continuous (118, "OSC1_GRAIN_SEED", "Osc 1 Grain Seed", TargetKind::Unit, TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (119, "OSC2_UNISON_VOICES", "Osc 2 Unison Voices", TargetKind::Stepped, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Always, { 1.0f, 16.0f, 1.0f, 1.0f }),
    continuous (120, "OSC2_UNISON_PHASE_RAND", "Osc 2 Unison Phase Rand", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (121, "OSC2_SAMPLE_ROOT_NOTE", "Osc 2 Sample Root Note", TargetKind::Stepped, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2Sample, { 0.0f, 127.0f, 1.0f, 1.0f }),
    continuous (122, "OSC2_GRAIN_SEED", "Osc 2 Grain Seed", TargetKind::Unit, TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2Grainfield, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (123, "GLIDE_TIME", "Glide Time", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::NextNote, TargetContext::Always, { 0.0f, 400.0f, 0.0f, 1.0f }),
    continuous (124, "MOD1_DEPTH", "Mod 1 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (125, "MOD2_DEPTH", "Mod 2 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (126, "MOD3_DEPTH", "Mod 3 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (127, "MOD4_DEPTH", "Mod 4 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (128, "MOD5_DEPTH", "Mod 5 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (129, "MOD6_DEPTH", "Mod 6 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (130, "MOD7_DEPTH", "Mod 7 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (131, "MOD8_DEPTH", "Mod 8 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (132, "MOD9_DEPTH", "Mod 9 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (133, "MOD10_DEPTH", "Mod 10 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (134, "MOD11_DEPTH", "Mod 11 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (135, "MOD12_DEPTH", "Mod 12 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (136, "MOD13_DEPTH", "Mod 13 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (137, "MOD14_DEPTH", "Mod 14 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (138, "MOD15_DEPTH", "Mod 15 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (139, "MOD16_DEPTH", "Mod 16 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (140, "MOD17_DEPTH", "Mod 17 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (141, "MOD18_DEPTH", "Mod 18 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (142, "MOD19_DEPTH", "Mod 19 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (143, "MOD20_DEPTH", "Mod 20 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (144, "MOD21_DEPTH", "Mod 21 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (145, "MOD22_DEPTH", "Mod 22 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (146, "MOD23_DEPTH", "Mod 23 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (147, "MOD24_DEPTH", "Mod 24 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (148, "MOD25_DEPTH", "Mod 25 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (149, "MOD26_DEPTH", "Mod 26 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (150, "MOD27_DEPTH", "Mod 27 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (151, "MOD28_DEPTH", "Mod 28 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (152, "MOD29_DEPTH", "Mod 29 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (153, "MOD30_DEPTH", "Mod 30 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (154, "MOD31_DEPTH", "Mod 31 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (155, "MOD32_DEPTH", "Mod 32 Depth", TargetKind::Linear, TargetGroup::ModRouting, ApplyTiming::Live, TargetContext::RouteActive, { -1.0f, 1.0f, 0.0f, 1.0f }),
    continuous (156, "MACRO1", "Macro 1", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (157, "MACRO2", "Macro 2", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (158, "MACRO3", "Macro 3", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (159, "MACRO4", "Macro 4", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (160, "MACRO5", "Macro 5", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (161, "MACRO6", "Macro 6", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (162, "MACRO7", "Macro 7", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    continuous (163, "MACRO8", "Macro 8", TargetKind::Unit, TargetGroup::Macros, ApplyTiming::Live, TargetContext::Always, { 0.0f, 1.0f, 0.0f, 1.0f }),
    discrete   (164, "OSC1_WAVE", "Osc 1 Wave", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1Wave, 3),
    discrete   (165, "OSC1_UNISON_MODE", "Osc 1 Unison Mode", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Always, 6),
    discrete   (166, "OSC1_WARP_MODE", "Osc 1 Warp Mode", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1WarpMode, 7),
    discrete   (167, "OSC2_WAVE", "Osc 2 Wave", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2Wave, 3),
    discrete   (168, "OSC2_UNISON_MODE", "Osc 2 Unison Mode", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Always, 6),
    discrete   (169, "OSC2_WARP_MODE", "Osc 2 Warp Mode", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2WarpMode, 7),
    discrete   (170, "SUB_WAVE", "Sub Wave", TargetGroup::VoiceMix, ApplyTiming::Structural, TargetContext::Always, 2),
    discrete   (171, "OSC1_SAMPLE_MODE", "Osc 1 Sample Mode", TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, 2),
    discrete   (172, "OSC1_SAMPLE_REVERSE", "Osc 1 Sample Reverse", TargetGroup::Osc1, ApplyTiming::NextNote, TargetContext::Osc1SamplePlayback, 1),
    discrete   (173, "OSC1_GRAINFIELD_ENABLE", "Osc 1 Grainfield Enable", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1Sample, 1),
    discrete   (174, "OSC1_GRAIN_DIRECTION", "Osc 1 Grain Direction", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1Grainfield, 3),
    discrete   (175, "OSC1_GRAIN_WINDOW", "Osc 1 Grain Window", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1Grainfield, 2),
    discrete   (176, "OSC1_GRAIN_FREEZE", "Osc 1 Grain Freeze", TargetGroup::Osc1, ApplyTiming::Structural, TargetContext::Osc1Grainfield, 1),
    discrete   (177, "OSC2_SAMPLE_MODE", "Osc 2 Sample Mode", TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, 2),
    discrete   (178, "OSC2_SAMPLE_REVERSE", "Osc 2 Sample Reverse", TargetGroup::Osc2, ApplyTiming::NextNote, TargetContext::Osc2SamplePlayback, 1),
    discrete   (179, "OSC2_GRAINFIELD_ENABLE", "Osc 2 Grainfield Enable", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2Sample, 1),
    discrete   (180, "OSC2_GRAIN_DIRECTION", "Osc 2 Grain Direction", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2Grainfield, 3),
    discrete   (181, "OSC2_GRAIN_WINDOW", "Osc 2 Grain Window", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2Grainfield, 2),
    discrete   (182, "OSC2_GRAIN_FREEZE", "Osc 2 Grain Freeze", TargetGroup::Osc2, ApplyTiming::Structural, TargetContext::Osc2Grainfield, 1),
    discrete   (183, "FILTER1_CHARACTER", "Filter 1 Character", TargetGroup::Filter, ApplyTiming::Structural, TargetContext::Always, 3),
    discrete   (184, "FILTER2_CHARACTER", "Filter 2 Character", TargetGroup::Filter, ApplyTiming::Structural, TargetContext::Always, 3),
    discrete   (185, "FILTER_ROUTING", "Filter Routing", TargetGroup::Filter, ApplyTiming::Structural, TargetContext::Always, 1),
    discrete   (186, "FILTER_LINK", "Filter Link", TargetGroup::Filter, ApplyTiming::Structural, TargetContext::Always, 1),
    discrete   (187, "AMP_MODE_SWITCH", "Amp Envelope Mode", TargetGroup::AmpEnv, ApplyTiming::NextNote, TargetContext::Always, 1),
    discrete   (188, "FILTER_MODE_SWITCH", "Filter Envelope Mode", TargetGroup::FilterEnv, ApplyTiming::NextNote, TargetContext::Always, 1),
    discrete   (189, "MOD1_MODE_SWITCH", "Mod 1 Envelope Mode", TargetGroup::ModEnv1, ApplyTiming::NextNote, TargetContext::Always, 1),
    discrete   (190, "MOD2_MODE_SWITCH", "Mod 2 Envelope Mode", TargetGroup::ModEnv2, ApplyTiming::NextNote, TargetContext::Always, 1),
    discrete   (191, "AMP_MSEG_LOOP_ENABLE", "Amp MSEG Loop", TargetGroup::AmpEnv, ApplyTiming::Structural, TargetContext::AmpMsegLoop, 1),
    discrete   (192, "FILTER_MSEG_LOOP_ENABLE", "Filter MSEG Loop", TargetGroup::FilterEnv, ApplyTiming::Structural, TargetContext::FilterMsegLoop, 1),
    discrete   (193, "MOD1_MSEG_LOOP_ENABLE", "Mod 1 MSEG Loop", TargetGroup::ModEnv1, ApplyTiming::Structural, TargetContext::Mod1MsegLoop, 1),
    discrete   (194, "MOD2_MSEG_LOOP_ENABLE", "Mod 2 MSEG Loop", TargetGroup::ModEnv2, ApplyTiming::Structural, TargetContext::Mod2MsegLoop, 1),
    discrete   (195, "FILTER_MSEG_RATE_SYNC", "Filter MSEG Rate Sync", TargetGroup::FilterEnv, ApplyTiming::Structural, TargetContext::FilterMsegRateSync, 15),
    discrete   (196, "MOD1_MSEG_RATE_SYNC", "Mod 1 MSEG Rate Sync", TargetGroup::ModEnv1, ApplyTiming::Structural, TargetContext::Mod1MsegRateSync, 15),
    discrete   (197, "MOD2_MSEG_RATE_SYNC", "Mod 2 MSEG Rate Sync", TargetGroup::ModEnv2, ApplyTiming::Structural, TargetContext::Mod2MsegRateSync, 15),
    discrete   (198, "DELTA_WAVE", "Delta Wave", TargetGroup::DeltaRouting, ApplyTiming::Structural, TargetContext::Always, 5),
    discrete   (199, "SYNC_MODE", "Sync Mode", TargetGroup::DeltaRouting, ApplyTiming::Structural, TargetContext::Always, 4),
    discrete   (200, "MOD1_SRC", "Mod 1 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (201, "MOD2_SRC", "Mod 2 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (202, "MOD3_SRC", "Mod 3 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (203, "MOD4_SRC", "Mod 4 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (204, "MOD5_SRC", "Mod 5 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (205, "MOD6_SRC", "Mod 6 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (206, "MOD7_SRC", "Mod 7 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (207, "MOD8_SRC", "Mod 8 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (208, "MOD9_SRC", "Mod 9 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (209, "MOD10_SRC", "Mod 10 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (210, "MOD11_SRC", "Mod 11 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (211, "MOD12_SRC", "Mod 12 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (212, "MOD13_SRC", "Mod 13 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (213, "MOD14_SRC", "Mod 14 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (214, "MOD15_SRC", "Mod 15 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (215, "MOD16_SRC", "Mod 16 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (216, "MOD17_SRC", "Mod 17 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (217, "MOD18_SRC", "Mod 18 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (218, "MOD19_SRC", "Mod 19 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (219, "MOD20_SRC", "Mod 20 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (220, "MOD21_SRC", "Mod 21 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (221, "MOD22_SRC", "Mod 22 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (222, "MOD23_SRC", "Mod 23 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (223, "MOD24_SRC", "Mod 24 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (224, "MOD25_SRC", "Mod 25 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (225, "MOD26_SRC", "Mod 26 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (226, "MOD27_SRC", "Mod 27 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (227, "MOD28_SRC", "Mod 28 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (228, "MOD29_SRC", "Mod 29 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (229, "MOD30_SRC", "Mod 30 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (230, "MOD31_SRC", "Mod 31 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (231, "MOD32_SRC", "Mod 32 Source", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 25),
    discrete   (232, "MOD1_DST", "Mod 1 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (233, "MOD2_DST", "Mod 2 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (234, "MOD3_DST", "Mod 3 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (235, "MOD4_DST", "Mod 4 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (236, "MOD5_DST", "Mod 5 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (237, "MOD6_DST", "Mod 6 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (238, "MOD7_DST", "Mod 7 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (239, "MOD8_DST", "Mod 8 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (240, "MOD9_DST", "Mod 9 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (241, "MOD10_DST", "Mod 10 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (242, "MOD11_DST", "Mod 11 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (243, "MOD12_DST", "Mod 12 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (244, "MOD13_DST", "Mod 13 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (245, "MOD14_DST", "Mod 14 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (246, "MOD15_DST", "Mod 15 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (247, "MOD16_DST", "Mod 16 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (248, "MOD17_DST", "Mod 17 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (249, "MOD18_DST", "Mod 18 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (250, "MOD19_DST", "Mod 19 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (251, "MOD20_DST", "Mod 20 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (252, "MOD21_DST", "Mod 21 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (253, "MOD22_DST", "Mod 22 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (254, "MOD23_DST", "Mod 23 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (255, "MOD24_DST", "Mod 24 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (256, "MOD25_DST", "Mod 25 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (257, "MOD26_DST", "Mod 26 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (258, "MOD27_DST", "Mod 27 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (259, "MOD28_DST", "Mod 28 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (260, "MOD29_DST", "Mod 29 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (261, "MOD30_DST", "Mod 30 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (262, "MOD31_DST", "Mod 31 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (263, "MOD32_DST", "Mod 32 Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 246),
    discrete   (264, "MOD1_GRAIN_DST", "Mod 1 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (265, "MOD2_GRAIN_DST", "Mod 2 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (266, "MOD3_GRAIN_DST", "Mod 3 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (267, "MOD4_GRAIN_DST", "Mod 4 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (268, "MOD5_GRAIN_DST", "Mod 5 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (269, "MOD6_GRAIN_DST", "Mod 6 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (270, "MOD7_GRAIN_DST", "Mod 7 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (271, "MOD8_GRAIN_DST", "Mod 8 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (272, "MOD9_GRAIN_DST", "Mod 9 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (273, "MOD10_GRAIN_DST", "Mod 10 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (274, "MOD11_GRAIN_DST", "Mod 11 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (275, "MOD12_GRAIN_DST", "Mod 12 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (276, "MOD13_GRAIN_DST", "Mod 13 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (277, "MOD14_GRAIN_DST", "Mod 14 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (278, "MOD15_GRAIN_DST", "Mod 15 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (279, "MOD16_GRAIN_DST", "Mod 16 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (280, "MOD17_GRAIN_DST", "Mod 17 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (281, "MOD18_GRAIN_DST", "Mod 18 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (282, "MOD19_GRAIN_DST", "Mod 19 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (283, "MOD20_GRAIN_DST", "Mod 20 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (284, "MOD21_GRAIN_DST", "Mod 21 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (285, "MOD22_GRAIN_DST", "Mod 22 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (286, "MOD23_GRAIN_DST", "Mod 23 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (287, "MOD24_GRAIN_DST", "Mod 24 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (288, "MOD25_GRAIN_DST", "Mod 25 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (289, "MOD26_GRAIN_DST", "Mod 26 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (290, "MOD27_GRAIN_DST", "Mod 27 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (291, "MOD28_GRAIN_DST", "Mod 28 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (292, "MOD29_GRAIN_DST", "Mod 29 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (293, "MOD30_GRAIN_DST", "Mod 30 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (294, "MOD31_GRAIN_DST", "Mod 31 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
    discrete   (295, "MOD32_GRAIN_DST", "Mod 32 Grain Destination", TargetGroup::ModRouting, ApplyTiming::Structural, TargetContext::Always, 18),
};
// clang-format on

namespace TargetRegistry
{
namespace
{
// These four constants describe the same curve as the range { 20, 20000, 0.01, 0.45 } in the
// FILTER1_CUTOFF and FILTER2_CUTOFF rows, the only rows of kind Frequency. Absolute locks on them
// go through the row's range, relative locks through these constants, so a change to one side
// without the other would make the two lock modes disagree about where a frequency sits.
constexpr float kLowestFrequency = 20.0f;
// Upper end of the curve, reached at position 1. A relative result is clamped to it whatever the
// row's own range says, so a Frequency row with a different top would need more than a new table
// entry.
constexpr float kHighestFrequency = 20000.0f;
// Must stay equal to the highest minus the lowest frequency, 20000 - 20 = 19980. It is written out
// as a number, so changing either limit means changing this one too; otherwise position 1 would no
// longer land on the highest frequency.
constexpr float kFrequencySpan = 19980.0f;
// Plays the part of the range's skew: a position is the linear fraction raised to this power, and
// going back raises to 1 / 0.45. Being below 1, it spreads out the low frequencies. 1000 Hz is
// only about 4.9 percent of the linear span but sits at about 0.2575 on the curve.
constexpr float kFrequencyExponent = 0.45f;

// Position 0..1 of a frequency on the fixed perceptual curve of the frequency targets.
float frequencyPosition (float frequency) noexcept
{
    // The linear fraction has to be in 0..1 before the power is taken, because std::pow of a
    // negative base with a fractional exponent gives NaN. Frequencies below 20 therefore count as
    // 0 and those above 20000 as 1. For 1000 Hz the fraction is 980 / 19980, about 0.04905.
    const auto t = frequency < kLowestFrequency
                       ? 0.0f
                       : juce::jlimit (0.0f, 1.0f,
                                       (juce::jmin (frequency, kHighestFrequency) - kLowestFrequency) / kFrequencySpan);
    // Bends the fraction onto the curve: 0.04905^0.45 is about 0.2575. The ends stay where they
    // are, since 0 and 1 are unchanged by the power; the clamp keeps rounding from pushing the
    // result outside 0..1, which travelFrequency relies on when it works out the room left above
    // and below.
    return juce::jlimit (0.0f, 1.0f, std::pow (t, kFrequencyExponent));
}

// Relative travel on that curve.
float travelFrequency (float base, float travel) noexcept
{
    // The travel is applied to the curve position and not to the frequency itself, so the same
    // travel feels alike for low and high base values.
    const auto u = frequencyPosition (base);
    // A travel is a share of the room left in its direction, not a fixed distance. From 1000 Hz at
    // position 0.2575, a travel of 0.5 covers half of the remaining 0.7425 and gives 0.6288, while
    // -0.5 covers half of the 0.2575 below and gives 0.1288. So 1 reaches the top and -1 the
    // bottom from any base, and 0 leaves the position alone. The clamp catches rounding at the
    // ends.
    const auto moved = juce::jlimit (0.0f, 1.0f, travel >= 0.0f ? u + travel * (1.0f - u) : u + travel * u);
    // Inverse of the power in frequencyPosition, written as exp(log(x) / 0.45). Zero has no finite
    // logarithm, so it is answered directly. Position 0.6288 gives a fraction of about 0.3566,
    // position 0.1288 about 0.0105.
    const auto f = moved > 0.0f ? std::exp (std::log (moved) / kFrequencyExponent) : 0.0f;
    // Scales the fraction back to a frequency: 0.3566 * 19980 + 20 is about 7145 Hz, and 0.0105
    // gives about 230 Hz. Those are the results of travels 0.5 and -0.5 from 1000 Hz. The result
    // is not rounded to the row's 0.01 interval.
    return juce::jlimit (kLowestFrequency, kHighestFrequency, f * kFrequencySpan + kLowestFrequency);
}
} // namespace

// Brings a native value into the target's range and, for Stepped targets, onto a whole step.
// resolveBase runs absolute results of every continuous kind through it, but relative results only
// when the target is Stepped. It does not look at isDiscrete: a discrete row has the range 0..1,
// so native indices must not be passed here.
float snapToTarget (const TargetDefinition& definition, float value) noexcept
{
    // Start and end are used as plain numbers here; the skew plays no part, because the value is
    // already native and not a 0..1 position.
    const auto& range = definition.range;
    // NaN needs its own test. juce::jlimit works by comparisons, which are all false for NaN, so
    // it would hand the NaN straight back. It becomes the range start instead; infinities are
    // clamped to the nearer end like other values outside the range.
    auto r = std::isnan (value) ? range.start : juce::jlimit (range.start, range.end, value);

    // Only the kind Stepped rounds. Other rows can carry an interval as well, such as 0.001 for
    // the delay times or 0.01 for the cutoffs, and keep their unrounded value here. The check for
    // an interval above 0 protects the division below.
    if (definition.kind == TargetKind::Stepped && range.interval > 0.0f)
    {
        // Steps are counted from the range start and not from zero, so the grid follows the start.
        // With 1..16 voices, 4.4 gives round(3.4) = 3 steps and so 4 voices. The offset is never
        // negative, which makes exact halves go upwards even for negative values: on -48..48, 2.5
        // becomes 3 and -2.5 becomes -2.
        const auto steps = std::round ((r - range.start) / range.interval);
        // The second clamp matters when the interval does not divide the span evenly, because
        // rounding up can then pass the end. On a range of 0..10 with interval 4, the value 10
        // would give 3 steps and so 12, which is cut back to 10.
        r = juce::jlimit (range.start, range.end, range.start + steps * range.interval);
    }

    // For kinds other than Stepped this is just the clamped value.
    return r;
}

// Indexes the table directly, without a search, and returns a reference into it, so the result
// stays valid for the life of the program and must not be freed. An id past the end does not fail
// but yields row 0, OSC1_FINE. A caller that has to tell a bad id from a real one must compare it
// with kTargetCount itself.
const TargetDefinition& definitionFor (TargetId id) noexcept
{
    // TargetId is unsigned, so the single upper bound covers both ends.
    return id < kTargetCount ? kDefinitions[id] : kDefinitions[0];
}

// Finds a row by its parameter ID, the name under which locks are stored, and returns null when
// there is none. The match is exact and case-sensitive: "RELEASE" finds row 113, "Release" finds
// nothing, as display names are not searched. The first call allocates and hashes every row, so it
// is best made before time-critical code depends on it; later calls only look up. The pointer
// refers to the constant table and stays valid.
const TargetDefinition* findByPersistentId (const juce::String& parameterId)
{
    // Hash functor for the map below, kept local because nothing else uses it. Equality is left to
    // juce::String's own comparison, so two IDs are the same entry exactly when their text is
    // equal.
    struct Hash
    {
        // Equal strings give equal hashes, which is all the map needs. Collisions only cost an
        // extra comparison and cannot return a wrong row.
        std::size_t operator() (const juce::String& text) const noexcept { return (std::size_t)text.hash(); }
    };
    // Built on first use from the constant table.
    static const auto byId = []
    {
        // Filled inside a static initialiser, which C++ runs once even when several threads make
        // the first call together; the others wait until it is done. After that the map is const
        // and is only read, so lookups need no lock of their own.
        std::unordered_map<juce::String, const TargetDefinition*, Hash> index;
        for (const auto& definition : kDefinitions)
            index.emplace (definition.persistentId, &definition);
        // The map holds pointers to rows, not copies, so kDefinitions has to outlive it. Because
        // emplace keeps the existing entry, a parameter ID used by two rows would always lead to
        // the one with the lower TargetId, and the later row could not be reached by name.
        return index;
    }();

    // Uses find rather than operator[], which would insert unknown names and is not available on a
    // const map.
    const auto found = byId.find (parameterId);
    // Null is the normal answer for an ID that is not lockable, so callers have to test it before
    // using the row. This differs from definitionFor, which falls back to the first row.
    return found != byId.end() ? found->second : nullptr;
}

// Works out the native value a lock produces. An absolute lock stores a 0..1 position on the
// target's range and ignores the base apart from the clamp; a relative lock stores a signed travel
// of -1..1 from the base, so its result follows the base when that changes. Bad input is absorbed
// rather than reported, since the function is noexcept and has no error result: values outside
// their limits are clamped and NaN turns into a neutral value.
float resolveBase (const TargetDefinition& definition, float baseValue, LockMode mode, float storedValue) noexcept
{
    // The same range serves the base clamp, the absolute conversion and the relative travel, so
    // all three agree on the ends. Only relative travel on Frequency targets uses the separate
    // curve constants.
    const auto& range = definition.range;
    // The order of the comparison is deliberate in effect: NaN is not greater than the start, so
    // it falls to range.start. A plain jlimit would let it through and it would spread into the
    // travel below. A base of 150 on OSC1_FINE becomes 100, and one of -150 becomes -100.
    const auto base = baseValue > range.start ? juce::jmin (baseValue, range.end) : range.start;

    // Discrete targets are not resolved here. The mode and the stored value are ignored and the
    // base comes back, clamped to the row's 0..1 range. This has to come before the mode check, or
    // an absolute lock would be converted through a range that means nothing for a choice list.
    // Use nativeIndexOfUnit and unitPositionOfIndex for such targets.
    if (definition.isDiscrete)
        return base;

    // Every mode other than Absolute falls through to the travel calculation below, so a new
    // LockMode value would be treated as relative until it gets a branch of its own.
    if (mode == LockMode::Absolute)
    {
        // Written so that NaN fails the comparison and becomes 0, which selects the range start.
        // Positions above 1 are cut to 1.
        const auto position = storedValue > 0.0f ? juce::jmin (storedValue, 1.0f) : 0.0f;
        // convertFrom0to1 applies the skew but not the interval, so the snap is what puts Stepped
        // targets on whole steps. On OSC1_SEMITONE a stored 0.51 gives -48 + 96 * 0.51 = 0.96,
        // which snaps to 1. On FILTER1_CUTOFF a stored 0.5 gives 0.5^(1/0.45), about 0.2143 of the
        // span, so roughly 4302 Hz.
        return snapToTarget (definition, range.convertFrom0to1 (position));
    }

    // A NaN travel counts as no movement. It has to be tested by name, because jlimit passes NaN
    // on unchanged. Beyond that, the limits of -1 and 1 keep the travel a share of the room on its
    // side of the base, as travelFrequency expects.
    const auto travel = std::isnan (storedValue) ? 0.0f : juce::jlimit (-1.0f, 1.0f, storedValue);

    // Frequency targets leave here with travelFrequency's result. relativeTravelFor branches on
    // the same kind and measures on the same curve; the two branches have to be changed together,
    // or a travel worked out for a wanted cutoff would no longer lead back to it.
    if (definition.kind == TargetKind::Frequency)
        return travelFrequency (base, travel);

    // The other continuous kinds share one travel helper and hand it the row's range, so the skew
    // of times and ratios comes from the table.
    const auto moved = OrluneParameterTravel::applySignedNormalisedTravel (base, travel, range);
    // A travel can end between two steps, so Stepped targets such as semitones or unison voices
    // are rounded to a value they can really take. The remaining kinds keep the helper's result as
    // it is, since rounding would turn a smooth edit into jumps.
    return definition.kind == TargetKind::Stepped ? snapToTarget (definition, moved) : moved;
}

// Counterpart of the relative branch of resolveBase: given where a target stands and where it
// should end up, it returns the travel to store. Both values are native, not 0..1 positions. On
// Stepped targets the wanted value is not snapped first, so it is resolveBase that puts the result
// on a step. The lock mode is not asked for; the answer makes sense only for a relative lock.
float relativeTravelFor (const TargetDefinition& definition, float baseValue, float wantedValue) noexcept
{
    // Discrete targets accept no relative lock, so there is no travel to give, and 0 stands for no
    // movement.
    if (definition.isDiscrete)
        return 0.0f;

    // Both values are placed on the curve that travelFrequency moves along, not on the row's
    // range. For a base of 1000 Hz and a wanted 7145 Hz the helper receives about 0.2575 and
    // 0.6288, the same two positions that appear in travelFrequency for a travel of 0.5.
    if (definition.kind == TargetKind::Frequency)
        return OrluneParameterTravel::signedTravelBetween (frequencyPosition (baseValue), frequencyPosition (wantedValue));

    // From here on the row's own range supplies the curve, matching the range that resolveBase
    // passes to the travel helper for these kinds.
    const auto& range = definition.range;
    // Pins the value to the range before converting, so the conversion never gets a number outside
    // it; NaN fails the comparison and becomes the start, which is position 0. On AMP_MSEG_TIME,
    // 0.25..4 with skew 0.5, the value 1 is (1 - 0.25) / 3.75 = 0.2 of the span and so sits at
    // 0.2^0.5, about 0.447. The lambda refers to the row's range and is used only inside this
    // call.
    const auto position = [&range] (float value)
    { return range.convertTo0to1 (value > range.start ? juce::jmin (value, range.end) : range.start); };
    // The base goes first and the wanted value second, as in the frequency branch. The sign of the
    // travel depends on that order. Values outside the range count as its ends, so asking for more
    // than the maximum gives the same travel as asking for the maximum.
    return OrluneParameterTravel::signedTravelBetween (position (baseValue), position (wantedValue));
}

// Spreads the native indices of a discrete target evenly over 0..1, with the lowest at 0 and the
// highest at 1. nativeIndexOfUnit is the way back, and for the index spans in the table, at most 0
// to 246, a valid index survives the round trip even when the position is narrowed to float in
// between, as the error stays far below half a step.
double unitPositionOfIndex (const TargetDefinition& definition, int nativeIndex) noexcept
{
    // The calculation subtracts the lowest index although the discrete rows built here all start
    // at 0, so it also holds for a row with another first index.
    const auto lo = definition.minNativeIndex;
    // This is the last valid index, so the divisor below is the number of steps between choices
    // and not the number of choices.
    const auto hi = definition.maxNativeIndex;

    // With one choice or none there are no steps to divide by. Continuous rows also end up here,
    // because both of their limits are 0.
    if (hi <= lo)
        return 0.0;

    // Both operands are turned into doubles before the subtraction, so a very low index cannot
    // overflow an int on the way. Index 3 of OSC1_WARP_MODE, which runs from 0 to 7, gives 3 / 7,
    // about 0.4286. An index of 9 is first cut to 7 and gives 1.
    const auto position = (static_cast<double> (juce::jmin (nativeIndex, hi)) - lo) / (static_cast<double> (hi) - lo);
    // Catches indices below the lowest, which the jmin above does not: -2 on a 0 to 7 target gives
    // about -0.286 and is returned as 0.
    return juce::jlimit (0.0, 1.0, position);
}

int nativeIndexOfUnit (const TargetDefinition& definition, float unitPosition) noexcept
{
    // Doubles as the answer for a position of 0, for NaN and for a row without any steps.
    const auto lo = definition.minNativeIndex;
    // Inclusive, like the maxNativeIndex the row was built with, so position 1 selects exactly
    // this index.
    const auto hi = definition.maxNativeIndex;

    // A row without steps has only one possible answer. For continuous rows it is 0, which says
    // nothing about their value, so callers should check isDiscrete first.
    if (hi <= lo)
        return lo;

    // NaN is not greater than 0 and so becomes 0. This has to happen before the cast to int below,
    // because converting NaN or an out-of-range float to an int is undefined in C++.
    const auto position = unitPosition > 0.0f ? juce::jmin (unitPosition, 1.0f) : 0.0f;
    // std::nearbyint follows the current rounding mode, which by default sends exact halves to the
    // even number, unlike the std::round in snapToTarget. Position 0.5 on a two-way switch gives
    // 0.5 and so index 0, on a 0 to 3 target it gives 1.5 and so 2, and on a 0 to 5 target 2.5 and
    // so 2.
    const auto step = static_cast<int> (std::nearbyint (position * static_cast<float> (hi - lo)));
    // Adds the first index back, mirroring the subtraction in unitPositionOfIndex. The position is
    // already limited, so the clamp is only a last guard that keeps the result a valid choice.
    return juce::jlimit (lo, hi, lo + step);
}

// Returns the heading for a group of targets. Every call builds a new juce::String, which
// allocates, so it belongs in interface code and not in audio processing.
juce::String groupCaption (TargetGroup group)
{
    // Indexed by the numeric value of TargetGroup, so the order here must follow the enum: Osc1 =
    // 0 is "OSC 1", DeltaRouting = 4 is "DELTA / ROUTING" and Macros = 11 is the last of the
    // twelve. A group inserted in the middle of the enum needs its caption at the same place, or
    // every later heading shifts by one.
    static const char* const captions[] = {"OSC 1",           "OSC 2",       "VOICE / MIX",   "FILTER",
                                           "DELTA / ROUTING", "AMP ENV",     "FILTER ENV",    "MOD ENV 1",
                                           "MOD ENV 2",       "MSEG GLOBAL", "MOD / ROUTING", "MACROS"};
    // The enum has an unsigned 8-bit base, so the code cannot be negative and the upper bound
    // below is the only check needed.
    const auto code = static_cast<std::size_t> (group);
    // A group added to the end of the enum without a caption, or a value cast from a number
    // outside it, shows the general heading "TARGET" instead of reading past the array. The bound
    // comes from the array itself, so adding a caption needs no other change here.
    return code < std::size (captions) ? captions[code] : "TARGET";
}
} // namespace TargetRegistry
} // namespace ORLUNE::KeySeal
