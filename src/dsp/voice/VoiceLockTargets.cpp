/*
 * Builds the table that maps the voice's lockable parameters to their Key Seal targets. build
 * composes the persistent ID of each parameter, per oscillator, envelope and filter or as a plain
 * global name, and find turns it into a target ID through the registry. get runs build on its
 * first call and afterwards hands out the same constant table, so no strings are built or searched
 * while notes play.
 */
#include "dsp/voice/VoiceLockTargets.h"

#include "core/VoiceParameterIds.h"
#include "keyseal/TargetRegistry.h"

namespace
{
// An ID the registry does not know gives kNone instead of an error, so a misspelt suffix below
// shows up only as a parameter that never locks.
VoiceLockTargets::TargetId find (const juce::String& parameterId)
{
    const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    return definition != nullptr ? definition->id : VoiceLockTargets::kNone;
}

VoiceLockTargets build()
{
    // The braces set every target to 0, which is not kNone. A field added to the struct therefore
    // needs its own find here, or it would pass for a lockable parameter with target 0.
    VoiceLockTargets t{};
    for (int n = 0; n < 2; ++n)
    {
        auto& o = t.oscillators[(size_t)n];
        // Captures n by value and turns a suffix into the full ID of this oscillator's parameter.
        auto p = [n] (const char* suffix) { return VoiceParameterIds::oscillator ((size_t)n, suffix); };
        o.wave = find (p ("WAVE"));
        o.semitone = find (p ("SEMITONE"));
        o.fine = find (p ("FINE"));
        o.pulseWidth = find (p ("PW"));
        o.level = find (p ("LEVEL"));
        o.unisonVoices = find (p ("UNISON_VOICES"));
        o.unisonDetune = find (p ("UNISON_DETUNE"));
        o.unisonSpread = find (p ("UNISON_SPREAD"));
        o.unisonBlend = find (p ("UNISON_BLEND"));
        o.unisonPhaseRand = find (p ("UNISON_PHASE_RAND"));
        o.unisonDrift = find (p ("UNISON_DRIFT"));
        o.unisonMode = find (p ("UNISON_MODE"));
        o.wtPosition = find (p ("WT_POSITION"));
        o.warpMode = find (p ("WARP_MODE"));
        o.warpAmount = find (p ("WARP_AMOUNT"));
        // The field name and the suffix differ here; the lookup goes by the suffix.
        o.zozFluxAmount = find (p ("DNAFLUX_AMOUNT"));
        o.sampleMode = find (p ("SAMPLE_MODE"));
        o.sampleRootNote = find (p ("SAMPLE_ROOT_NOTE"));
        o.sampleReverse = find (p ("SAMPLE_REVERSE"));
        o.sampleStart = find (p ("SAMPLE_START"));
        o.sampleEnd = find (p ("SAMPLE_END"));
        o.sampleLoopStart = find (p ("SAMPLE_LOOP_START"));
        o.sampleLoopEnd = find (p ("SAMPLE_LOOP_END"));
        o.sampleCrossfade = find (p ("SAMPLE_LOOP_XFADE_MS"));
        o.sampleStartRandom = find (p ("SAMPLE_START_RANDOM"));
        o.sampleGain = find (p ("SAMPLE_GAIN"));
        o.grainfieldEnable = find (p ("GRAINFIELD_ENABLE"));
        o.grainSeed = find (p ("GRAIN_SEED"));
        // The order is that of grainSettings in the header, since entries are matched by index
        // alone. The loop runs to the size of that array, so a shorter list here would be read
        // past its end.
        const char* grainSuffixes[] = {"GRAIN_POSITION", "GRAIN_SCAN_RATE",    "GRAIN_SIZE_MS",
                                       "GRAIN_DENSITY",  "GRAIN_SPRAY",        "GRAIN_PITCH_SPREAD",
                                       "GRAIN_COHERENCE", "GRAIN_STEREO_FIELD", "GRAIN_ANCHOR"};
        for (size_t g = 0; g < o.grainSettings.size(); ++g)
            o.grainSettings[g] = find (p (grainSuffixes[g]));
        o.grainDirection = find (p ("GRAIN_DIRECTION"));
        o.grainWindow = find (p ("GRAIN_WINDOW"));
        o.grainFreeze = find (p ("GRAIN_FREEZE"));
    }

    for (size_t e = 0; e < 4; ++e)
    {
        // e is both the slot in the table and the envelope number given to VoiceParameterIds, so
        // the two orders have to agree.
        auto& env = t.envelopes[e];
        auto p = [e] (const char* suffix) { return VoiceParameterIds::envelope (e, suffix); };
        env.delay = find (p ("DELAY"));
        env.attack = find (p ("ATTACK"));
        env.hold = find (p ("HOLD"));
        env.decay = find (p ("DECAY"));
        env.sustain = find (p ("SUSTAIN"));
        env.release = find (p ("RELEASE"));
        env.curve = find (p ("CURVE"));
        env.modeSwitch = find (p ("MODE_SWITCH"));
        env.msegTime = find (p ("MSEG_TIME"));
        env.msegReleaseTime = find (p ("MSEG_RELEASE_TIME"));
        env.msegLoopEnable = find (p ("MSEG_LOOP_ENABLE"));
        env.msegRateSync = find (p ("MSEG_RATE_SYNC"));
    }

    for (int n = 0; n < 2; ++n)
    {
        auto& f = t.filters[(size_t)n];
        auto p = [n] (const char* suffix) { return VoiceParameterIds::filter ((size_t)n, suffix); };
        f.cutoff = find (p ("CUTOFF"));
        f.resonance = find (p ("RESONANCE"));
        f.envAmount = find (p ("ENV_AMOUNT"));
        f.drive = find (p ("DRIVE"));
        f.character = find (p ("CHARACTER"));
    }

    t.mix = find ("MIX");
    t.pan = find ("PAN");
    t.subWave = find ("SUB_WAVE");
    t.subLevel = find ("SUB_LEVEL");
    t.noiseLevel = find ("NOISE_LEVEL");
    t.noiseColor = find ("NOISE_COLOR");
    t.msegTimeScale = find ("MSEG_TIME_SCALE");
    t.filterRouting = find ("FILTER_ROUTING");
    t.filterBalance = find ("FILTER_BALANCE");
    t.filterLink = find ("FILTER_LINK");
    t.keytrack = find ("KEYTRACK");
    t.glideTime = find ("GLIDE_TIME");
    // Parameter names count from 1: m = 0 looks up MACRO1 and m = 7 looks up MACRO8.
    for (int m = 0; m < 8; ++m)
        t.macros[(size_t)m] = find ("MACRO" + juce::String (m + 1));
    t.deltaWave = find ("DELTA_WAVE");
    t.deltaRatio = find ("DELTA_RATIO");
    t.deltaLevel = find ("DELTA_LEVEL");
    t.deltaFeedback = find ("DELTA_FEEDBACK");
    t.deltaAmount = find ("DELTA_AMOUNT");
    t.fmDepthAToB = find ("FM_DEPTH_A_B");
    t.fmDepthDToA = find ("FM_DEPTH_D_A");
    t.fmDepthDToB = find ("FM_DEPTH_D_B");
    t.fmDepthBToA = find ("FM_DEPTH_B_A");
    t.syncMode = find ("SYNC_MODE");
    t.syncAmount = find ("SYNC_AMOUNT");
    // Only route 0 is looked up. Readers add the route index, so route 3 is this value plus 3,
    // which holds only while the registry numbers the route depths consecutively.
    t.firstRouteDepth = find (VoiceParameterIds::route (0, "DEPTH"));
    return t;
}
} // namespace

const VoiceLockTargets& VoiceLockTargets::get()
{
    // C++ initialises a local static once even when several threads arrive together; the others
    // wait until build has finished.
    static const VoiceLockTargets table = build();
    return table;
}
