/*
 * Copies the parameter tree into a ProcessorParams record through a table of bindings, each made
 * of a parameter's atomic, a byte offset and a kind. The constructor does the string and lookup
 * work once; push() then only replays the table, so it needs no ID at run time. Because offsets
 * are stored instead of pointers, one table can fill any record. After the copy, push() limits and
 * derives the fields that depend on others, and raises filterSettingsVersion when a watched filter
 * setting has changed. The tree has to outlive this object, since the bindings point at its
 * atomics.
 */
#include "processor/params/ProcessorParamsPush.h"

#include "core/VoiceParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int32_t truncated (float value) noexcept
{
    // Must come before the clamp, which lets a NaN through; converting a NaN to an integer is
    // undefined.
    if (!std::isfinite (value))
        return 0;
    // Both limits lie inside the int32_t range of about 2.147e9 either way, so the conversion is
    // defined for huge values too.
    return (int32_t)std::clamp (value, -2.0e9f, 2.0e9f);
}

// The filter settings whose change makes the voices refresh their filter copies.
struct FilterSnapshot
{
    // Two filters with five values each, plus three shared ones, make 13. The constructor's index
    // is unchecked, so a setting added there needs a larger array. Filter type and routing are not
    // among the values, so a change to those alone does not raise the version.
    std::array<float, 13> values{};

    explicit FilterSnapshot (const ProcessorParams& p) noexcept
    {
        size_t i = 0;
        for (const auto& f : p.filters)
        {
            values[i++] = f.cutoff;
            values[i++] = f.resonance;
            values[i++] = f.envAmount;
            values[i++] = f.drive;
            values[i++] = (float)f.character;
        }
        values[i++] = p.filterBalance;
        values[i++] = p.filterLink ? 1.0f : 0.0f;
        values[i] = p.keytrack;
    }

    // A NaN always counts as a change.
    bool differsFrom (const FilterSnapshot& other) const noexcept
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (!(values[i] == other.values[i]))
                return true;
        return false;
    }
};
} // namespace

ProcessorParamsPush::ProcessorParamsPush (juce::AudioProcessorValueTreeState& tree, Routes routes)
{
    // Offsets are taken from one record; every record has the same layout.
    const ProcessorParams layout;
    const auto* base = reinterpret_cast<const char*> (&layout);
    // Only the distance from the start of the local record is kept, so nothing refers to that
    // record once the constructor returns.
    auto at = [base] (const auto& field) { return reinterpret_cast<const char*> (&field) - base; };
    // The field's type must match the helper it is given to. A const reference to a different
    // arithmetic type would bind to a converted temporary, compile without an error, and yield an
    // offset unrelated to the record.
    auto real = [&] (const juce::String& id, const float& field) { bind (tree, id, Kind::real, at (field)); };
    auto integer = [&] (const juce::String& id, const int32_t& field) { bind (tree, id, Kind::integer, at (field)); };
    auto toggle = [&] (const juce::String& id, const bool& field) { bind (tree, id, Kind::toggle, at (field)); };

    for (size_t n = 0; n < layout.oscillators.size(); ++n)
    {
        const auto& o = layout.oscillators[n];
        auto p = [n] (const char* suffix) { return VoiceParameterIds::oscillator (n, suffix); };
        integer (p ("WAVE"), o.wave);
        real (p ("SEMITONE"), o.semitone);
        real (p ("FINE"), o.fine);
        real (p ("PW"), o.pulseWidth);
        real (p ("LEVEL"), o.level);
        integer (p ("UNISON_VOICES"), o.unisonVoices);
        real (p ("UNISON_DETUNE"), o.unisonDetune);
        real (p ("UNISON_SPREAD"), o.unisonSpread);
        real (p ("UNISON_BLEND"), o.unisonBlend);
        real (p ("UNISON_PHASE_RAND"), o.unisonPhaseRand);
        real (p ("UNISON_DRIFT"), o.unisonDrift);
        integer (p ("UNISON_MODE"), o.unisonMode);
        integer (p ("ENGINE_TYPE"), o.engineType);
        // Stores only the request; push() decides from it and the engine type whether the grain
        // field is active.
        toggle (p ("GRAINFIELD_ENABLE"), o.grainfieldRequested);
        real (p ("WT_POSITION"), o.wtPosition);
        // Built by hand because of the lower-case prefix; n counts from 0 and the ID from 1, so
        // the first oscillator reads osc1_forge_mode.
        toggle ("osc" + juce::String (n + 1) + "_forge_mode", o.forgeMode);

        integer (p ("SAMPLE_MODE"), o.sample.loopMode);
        real (p ("SAMPLE_START"), o.sample.start);
        real (p ("SAMPLE_END"), o.sample.end);
        real (p ("SAMPLE_LOOP_START"), o.sample.loopStart);
        real (p ("SAMPLE_LOOP_END"), o.sample.loopEnd);
        real (p ("SAMPLE_LOOP_XFADE_MS"), o.sample.crossfadeMs);
        integer (p ("SAMPLE_ROOT_NOTE"), o.sample.rootNote);
        toggle (p ("SAMPLE_REVERSE"), o.sample.reverse);
        real (p ("SAMPLE_START_RANDOM"), o.sample.startRandom);
        real (p ("SAMPLE_GAIN"), o.sample.gain);

        real (p ("GRAIN_POSITION"), o.grain.position);
        real (p ("GRAIN_SCAN_RATE"), o.grain.scanRate);
        real (p ("GRAIN_SIZE_MS"), o.grain.sizeMs);
        real (p ("GRAIN_DENSITY"), o.grain.density);
        real (p ("GRAIN_SPRAY"), o.grain.spray);
        real (p ("GRAIN_PITCH_SPREAD"), o.grain.pitchSpread);
        real (p ("GRAIN_COHERENCE"), o.grain.coherence);
        real (p ("GRAIN_STEREO_FIELD"), o.grain.stereoField);
        real (p ("GRAIN_ANCHOR"), o.grain.anchor);
        real (p ("GRAIN_SEED"), o.grain.seed);
        integer (p ("GRAIN_DIRECTION"), o.grain.direction);
        integer (p ("GRAIN_WINDOW"), o.grain.window);
        toggle (p ("GRAIN_FREEZE"), o.grain.freeze);

        integer (p ("WARP_MODE"), o.warpMode);
        real (p ("WARP_AMOUNT"), o.warpAmount);
        real (p ("MUTATE_AMOUNT"), o.mutateAmount);
        toggle (p ("DNAFLUX_ENABLE"), o.zozFluxEnable);
        integer (p ("DNAFLUX_MODE"), o.zozFluxMode);
        real (p ("DNAFLUX_AMOUNT"), o.zozFluxAmount);
        toggle (p ("DNAFLUX_SOURCE_FORGE"), o.zozFluxSourceForge);
        real (p ("DNAFLUX_SMF_DENSITY"), o.zozFluxSmfDensity);
        real (p ("DNAFLUX_SMF_DECAY"), o.zozFluxSmfDecay);
        real (p ("DNAFLUX_SMF_GAIN"), o.zozFluxSmfGain);
    }

    real ("MIX", layout.mix);
    real ("PAN", layout.pan);
    real ("FM_AMOUNT", layout.fmAmount);
    integer ("SUB_WAVE", layout.subWave);
    real ("SUB_LEVEL", layout.subLevel);
    real ("NOISE_LEVEL", layout.noiseLevel);
    real ("NOISE_COLOR", layout.noiseColor);

    for (size_t e = 0; e < layout.envelopes.size(); ++e)
    {
        const auto& env = layout.envelopes[e];
        auto p = [e] (const char* suffix) { return VoiceParameterIds::envelope (e, suffix); };
        real (p ("ATTACK"), env.attack);
        real (p ("DECAY"), env.decay);
        real (p ("SUSTAIN"), env.sustain);
        real (p ("RELEASE"), env.release);
        real (p ("DELAY"), env.delay);
        real (p ("HOLD"), env.hold);
        real (p ("CURVE"), env.curve);
        integer (p ("MODE_SWITCH"), env.modeSwitch);
        integer (p ("MSEG_PLAY_MODE"), env.msegPlayMode);
        toggle (p ("MSEG_LOOP_ENABLE"), env.msegLoopEnable);
        integer (p ("MSEG_RATE_SYNC"), env.msegRateSync);
        real (p ("MSEG_TIME"), env.msegTime);
        real (p ("MSEG_RELEASE_TIME"), env.msegReleaseTime);
    }
    real ("MSEG_TIME_SCALE", layout.msegTimeScale);

    for (size_t f = 0; f < layout.filters.size(); ++f)
    {
        const auto& filter = layout.filters[f];
        auto p = [f] (const char* suffix) { return VoiceParameterIds::filter (f, suffix); };
        integer (p ("TYPE"), filter.type);
        real (p ("CUTOFF"), filter.cutoff);
        real (p ("RESONANCE"), filter.resonance);
        real (p ("ENV_AMOUNT"), filter.envAmount);
        real (p ("DRIVE"), filter.drive);
        integer (p ("CHARACTER"), filter.character);
    }
    integer ("FILTER_ROUTING", layout.filterRouting);
    real ("FILTER_BALANCE", layout.filterBalance);
    toggle ("FILTER_LINK", layout.filterLink);
    real ("KEYTRACK", layout.keytrack);

    integer ("OVERSAMPLING", layout.oversampling);

    for (size_t n = 0; n < layout.lfos.size(); ++n)
    {
        const auto& lfo = layout.lfos[n];
        auto p = [n] (const char* suffix) { return "LFO" + juce::String (n + 1) + "_" + suffix; };
        integer (p ("SHAPE"), lfo.shape);
        real (p ("RATE"), lfo.rate);
        toggle (p ("SYNC"), lfo.sync);
        integer (p ("RATE_SYNC"), lfo.rateSync);
        toggle (p ("BIPOLAR"), lfo.bipolar);
        toggle (p ("ENVELOPE"), lfo.envelopeMode);
    }

    real ("GLIDE_TIME", layout.glideTime);

    // Without a route mirror the route slots come straight from their parameters; lanes and
    // dynamic-EQ bindings then stay unbound.
    if (routes == Routes::fromParameters)
    {
        // updateParamsFromAPVTS() fills modRoutes from eqModRouting after the push, so values
        // bound here would be overwritten in that record.
        for (size_t r = 0; r < layout.modRoutes.size(); ++r)
        {
            const auto& route = layout.modRoutes[r];
            auto p = [r] (const char* suffix) { return VoiceParameterIds::route (r, suffix); };
            integer (p ("SRC"), route.source);
            integer (p ("DST"), route.destination);
            integer (p ("GRAIN_DST"), route.grainDestination);
            integer (p ("OEQ_DST"), route.eqDestination);
            real (p ("DEPTH"), route.depth);
        }
    }

    toggle ("ARP_ON", layout.arp.on);
    integer ("ARP_MODE", layout.arp.mode);
    integer ("ARP_OCTAVES", layout.arp.octaves);
    integer ("ARP_RATE_SYNC", layout.arp.rateSync);
    real ("ARP_GATE", layout.arp.gate);
    real ("ARP_SWING", layout.arp.swing);
    for (size_t i = 0; i < layout.arpSteps.size(); ++i)
    {
        // The step switches, velocities and gates count from 1, the other step parameters
        // from 0.
        const auto& step = layout.arpSteps[i];
        // For i = 0 these are "1" and "0", so the first step takes ARP_STEP_1 together with
        // arpStepProb_0. Swapping the two would shift settings by one step.
        const juce::String n (i + 1), index (i);
        toggle ("ARP_STEP_" + n, step.on);
        real ("ARP_VEL_" + n, step.velocity);
        real ("ARP_GATE_" + n, step.gate);
        real ("arpStepProb_" + index, step.probability);
        integer ("arpStepRatchet_" + index, step.ratchet);
        integer ("arpStepPitch_" + index, step.pitchOffset);
        real ("arpStepHTiming_" + index, step.humanizeTiming);
        real ("arpStepHVel_" + index, step.humanizeVelocity);
    }

    integer ("GLOBAL_WT_QUALITY", layout.globalWtQuality);
    for (size_t m = 0; m < layout.macros.size(); ++m)
        real ("MACRO" + juce::String (m + 1), layout.macros[m]);

    integer ("DELTA_WAVE", layout.deltaWave);
    real ("DELTA_RATIO", layout.deltaRatio);
    real ("DELTA_LEVEL", layout.deltaLevel);
    real ("DELTA_FEEDBACK", layout.deltaFeedback);
    real ("DELTA_AMOUNT", layout.deltaAmount);

    integer ("FM_ALGO", layout.fmAlgorithm);
    real ("FM_DEPTH_A_B", layout.fmDepthAToB);
    real ("FM_DEPTH_D_A", layout.fmDepthDToA);
    real ("FM_DEPTH_D_B", layout.fmDepthDToB);
    real ("FM_DEPTH_B_A", layout.fmDepthBToA);

    // The record's oscSync has no binding of its own; push() derives it from this mode.
    integer ("SYNC_MODE", layout.syncMode);
    real ("SYNC_AMOUNT", layout.syncAmount);
}

// Looks the ID up once and keeps the pointer to its atomic, so push() can read it without a
// search.
void ProcessorParamsPush::bind (juce::AudioProcessorValueTreeState& tree, const juce::String& id, Kind kind,
                                std::ptrdiff_t offset)
{
    const auto* source = tree.getRawParameterValue (id);
    // An unknown ID is noted by name, yet its binding is still added with a null source, which
    // makes push() write zero to the field.
    if (source == nullptr)
        unboundIds.add (id);
    bindings.push_back ({source, offset, kind});
}

// Works in a fixed order: remember the old filter settings, copy the bindings, correct dependent
// fields, compare. The record is overwritten in place and holds raw values in between, so nothing
// else may use it during the call.
void ProcessorParamsPush::push (ProcessorParams& record) noexcept
{
    // Taken before the first write, because the old values are gone afterwards.
    const FilterSnapshot before (record);

    auto* base = reinterpret_cast<char*> (&record);
    for (const auto& b : bindings)
    {
        // A missing parameter reads as 0, so its field becomes 0 or false and does not keep the
        // record's default. Relaxed order is enough, as each value is read on its own and none
        // announces another.
        const float raw = b.source != nullptr ? b.source->load (std::memory_order_relaxed) : 0.0f;
        switch (b.kind)
        {
        case Kind::real:
            // Copied unchanged, so a NaN or infinity in the tree reaches the record. memcpy writes
            // the bytes at the offset without forming a typed pointer from a char address.
            std::memcpy (base + b.offset, &raw, sizeof (float));
            break;
        case Kind::integer:
        {
            const int32_t value = truncated (raw);
            std::memcpy (base + b.offset, &value, sizeof (int32_t));
            break;
        }
        case Kind::toggle:
        {
            // Exactly 0.5 counts as off.
            const bool value = raw > 0.5f;
            std::memcpy (base + b.offset, &value, sizeof (bool));
            break;
        }
        }
    }

    // Needs all bindings applied first, because the engine type and the switches that depend on it
    // arrive as separate entries.
    for (auto& osc : record.oscillators)
    {
        // Only an upper limit: 20 becomes 16, while smaller values, including zero or less, pass
        // unchanged.
        osc.unisonVoices = std::min (osc.unisonVoices, 16);
        osc.grainfieldActive = osc.grainfieldRequested && osc.engineType == ProcessorParams::kEngineSample;
        // Leaves the switch on for the wavetable engine and for engine types numbered above the
        // sample engine. Only the record is masked; the parameter keeps its value, so the next
        // push after a change back to such an engine turns it on again.
        osc.forgeMode = osc.forgeMode && (osc.engineType == ProcessorParams::kEngineWavetable ||
                                          osc.engineType > ProcessorParams::kEngineSample);
        // Here and below, out-of-range choices move to the nearest end: a root note of 140 becomes
        // 127 and one of -3 becomes 0.
        osc.sample.loopMode = std::clamp (osc.sample.loopMode, 0, 2);
        osc.sample.rootNote = std::clamp (osc.sample.rootNote, 0, 127);
        osc.grain.direction = std::clamp (osc.grain.direction, 0, 3);
        osc.grain.window = std::clamp (osc.grain.window, 0, 2);
    }
    record.oscSync = record.syncMode != 0;

    // Raised by one however many settings changed, and only once the record holds the new ones. A
    // push that changes nothing leaves the number alone, but a NaN in a watched setting raises it
    // on each push for as long as it stays. The counter belongs to this object, so pushes to
    // different records share it.
    if (FilterSnapshot (record).differsFrom (before))
        filterSettingsVersion.fetch_add (1);
}
