#pragma once

#include "core/OrluneDataPaths.h"
#include "core/OrluneModRouting.h"
#include "core/ZuzorudivClassicLayout.h"
#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "intent/IntentCatalogs.h"
#include "intent/OrluneInitStateProvider.h"
#include "intent/OrluneIntentEngine.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/WavetableBehaviorAccess.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "intent/perception/EmbeddedWavetableBehaviorData.h"
#include "intent/perception/WavetableBehaviorLibrary.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/state/intentpreview/IntentFxRackLanes.h"
#include "support/MessageLoop.h"
#include "support/SeededSystemRandom.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Generations as the prompt-to-patch panel runs them, from the app's own starts, each test over
// a real processor of its own, and what the candidates sound like. A Create is seeded from the
// factory INIT by the init state provider and heard as a whole state; a Transform is seeded from
// the live sound and heard through the live preview. Every render plays A3 at velocity 100 for
// 1.5 s, then releases it, at 48 kHz in blocks of 512, from a freshly prepared processor after a
// moment of silence.
namespace orlune::test
{
inline double decibels (double energyRatio)
{
    return 10.0 * std::log10 (std::max (energyRatio, 1.0e-30));
}

struct Heard
{
    static constexpr double kRate = 48000.0;
    static constexpr int kWindow = 240; // 5 ms
    static constexpr double kNoteOff = 1.5;
    static constexpr double kLength = 3.5;

    std::vector<double> envelope;   // RMS of both channels over 20 ms, every 5 ms
    double centroidHz = 0.0;        // spectral centroid of the held note, 0.2 .. 1.4 s
    juce::AudioBuffer<float> audio; // the last note rendered

    double at (double seconds) const
    {
        const auto i = (size_t)(seconds * kRate / kWindow);
        return i < envelope.size() ? envelope[i] : 0.0;
    }
    double peak() const { return *std::max_element (envelope.begin(), envelope.end()); }
    double relative (double seconds) const { return at (seconds) / peak(); }
    // The start of the first window at or above `fraction` of the peak.
    double secondsToReach (double fraction) const
    {
        const auto target = peak() * fraction;
        for (size_t i = 0; i < envelope.size(); ++i)
            if (envelope[i] >= target)
                return (double)i * kWindow / kRate;
        return kLength;
    }
    double meanRelative (double from, double to) const
    {
        double sum = 0.0;
        int n = 0;
        for (auto i = (size_t)(from * kRate / kWindow); i < (size_t)(to * kRate / kWindow) && i < envelope.size();
             ++i, ++n)
            sum += envelope[i];
        return n > 0 ? sum / n / peak() : 0.0;
    }
    // Mean square from `from` to `to` seconds after the note-off.
    double tailEnergy (double from = 0.5, double to = 1.5) const
    {
        double sum = 0.0;
        for (auto i = (size_t)((kNoteOff + from) * kRate / kWindow);
             i < (size_t)((kNoteOff + to) * kRate / kWindow) && i < envelope.size(); ++i)
            sum += envelope[i] * envelope[i];
        return sum;
    }
    // The mean square of the level from `from` to `to` seconds after the note starts.
    double meanSquare (double from, double to) const
    {
        double sum = 0.0;
        int n = 0;
        for (auto i = (size_t)(from * kRate / kWindow); i < (size_t)(to * kRate / kWindow) && i < envelope.size();
             ++i, ++n)
            sum += envelope[i] * envelope[i];
        return n > 0 ? sum / n : 0.0;
    }
    // The tail `from` .. `to` s after the note-off against the held note (0.9 .. 1.5 s), in dB:
    // the same for any gain of the whole sound.
    double tailOverHeldDb (double from, double to) const
    {
        return decibels (meanSquare (kNoteOff + from, kNoteOff + to) / std::max (meanSquare (0.9, 1.5), 1.0e-30));
    }
    // Seconds after the note-off until the level is `dB` under the held note's (0.9 .. 1.5 s).
    double secondsToFallAfterNoteOff (double dB) const
    {
        const auto target = std::sqrt (meanSquare (0.9, 1.5)) * std::pow (10.0, dB / 20.0);
        for (auto i = (size_t)(kNoteOff * kRate / kWindow); i < envelope.size(); ++i)
            if (envelope[i] < target)
                return (double)i * kWindow / kRate - kNoteOff;
        return kLength - kNoteOff;
    }
    // The held note's level from `from` to `to` s: loudest against quietest 5 ms step, in dB.
    double levelSwingDb (double from, double to) const
    {
        const auto first = envelope.begin() + (std::ptrdiff_t)(from * kRate / kWindow);
        const auto last = envelope.begin() + (std::ptrdiff_t)(to * kRate / kWindow);
        const auto [low, high] = std::minmax_element (first, last);
        return 20.0 * std::log10 (std::max (*high, 1.0e-15) / std::max (*low, 1.0e-15));
    }
    // Side against mid energy of the held note (0.2 .. 1.4 s), in dB.
    double sideOverMidDb() const
    {
        double side = 0.0, mid = 0.0;
        for (int i = (int)(0.2 * kRate); i < (int)(1.4 * kRate); ++i)
        {
            const double l = audio.getSample (0, i), r = audio.getSample (1, i);
            mid += (l + r) * (l + r);
            side += (l - r) * (l - r);
        }
        return decibels (side / std::max (mid, 1.0e-30));
    }

    juce::String describe() const
    {
        return "peak " + juce::String (peak(), 4) + ", 90% at " + juce::String (secondsToReach (0.9) * 1000.0, 0) +
               " ms, max at " + juce::String (secondsToReach (1.0) * 1000.0, 0) + " ms, at 1 s " +
               juce::String (relative (1.0), 2) + ", at 1.4 s " + juce::String (relative (1.4), 2) +
               ", 1 s after note-off " + juce::String (relative (kNoteOff + 1.0), 4) + ", centroid " +
               juce::String (centroidHz, 0) + " Hz";
    }
};

// The energy of the difference of two renders from `from` to `to` seconds after the note-off,
// over that of `reference`.
inline double differenceEnergyRatio (const Heard& a, const Heard& reference, double from = 0.5, double to = 1.5)
{
    const int first = (int)((Heard::kNoteOff + from) * Heard::kRate);
    const int last = std::min ((int)((Heard::kNoteOff + to) * Heard::kRate), reference.audio.getNumSamples());
    double difference = 0.0, energy = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = first; i < last; ++i)
        {
            const double r = reference.audio.getSample (ch, i);
            const double d = a.audio.getSample (ch, i) - r;
            difference += d * d;
            energy += r * r;
        }
    return energy > 0.0 ? difference / energy : (difference > 0.0 ? 1.0e30 : 0.0);
}


// One render of the note, whose oscillator phases come from `seed`: the level per 5 ms window
// (mean square of both channels) and the output.
inline std::vector<double> renderNote (MirewhelpAudioProcessor& processor, juce::AudioBuffer<float>& out,
                                       juce::int64 seed)
{
    constexpr int block = 512;
    const int total = (int)(Heard::kLength * Heard::kRate);
    const int off = (int)(Heard::kNoteOff * Heard::kRate);
    out.setSize (2, total);
    juce::AudioBuffer<float> chunk (2, block);

    // The note is the second one on its voice and follows a quarter of a second of silence:
    // what a voice and the effects smooth from the sound before has settled, as it has for
    // someone who previews a candidate and plays it.
    for (const bool warmUp : {true, false})
    {
        processor.prepareToPlay (Heard::kRate, block);
        juce::MidiBuffer midi;
        if (warmUp)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
        processor.processBlock (chunk, midi);
        midi.clear();
        if (warmUp)
            midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
        for (int done = block; done < (int)(0.25 * Heard::kRate); done += block)
        {
            processor.processBlock (chunk, midi);
            midi.clear();
        }
    }

    // The note draws its oscillator phases from the system generator: seeded here, every render
    // of one sound with one seed starts its note the same. (A voice's noise has its own
    // generator, seeded when the processor is made: a sound with noise still differs a little
    // from render to render.)
    const SeededSystemRandom seeded (seed);
    for (int done = 0; done < total; done += block)
    {
        const int n = std::min (block, total - done);
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
        if (off >= done && off < done + n)
            midi.addEvent (juce::MidiMessage::noteOff (1, 57), off - done);
        chunk.setSize (2, n, false, false, true);
        processor.processBlock (chunk, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, done, chunk, ch, 0, n);
    }

    std::vector<double> energy;
    for (int start = 0; start + Heard::kWindow <= total; start += Heard::kWindow)
    {
        double sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < Heard::kWindow; ++i)
                sum += (double)out.getSample (ch, start + i) * out.getSample (ch, start + i);
        energy.push_back (sum / (2.0 * Heard::kWindow));
    }
    return energy;
}

// The magnitude-weighted frequency sum and the magnitude sum of `out`'s spectrum over frames of
// 2^order samples (4096: 85 ms) from `from` to `to` seconds, `hop` samples apart, one pair per
// frame.
inline std::vector<std::pair<double, double>> spectrumFrames (const juce::AudioBuffer<float>& out, double from,
                                                              double to, int hop, int order = 12)
{
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> frame (2 * (size_t)size);
    std::vector<std::pair<double, double>> frames;
    for (int start = (int)(from * Heard::kRate); start + size <= (int)(to * Heard::kRate); start += hop)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size; ++i)
        {
            const auto hann = 0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float)i / (float)size);
            frame[(size_t)i] = hann * 0.5f * (out.getSample (0, start + i) + out.getSample (1, start + i));
        }
        fft.performFrequencyOnlyForwardTransform (frame.data());
        double weighted = 0.0, weights = 0.0;
        for (int bin = 1; bin < size / 2; ++bin)
        {
            weighted += (double)frame[(size_t)bin] * bin * Heard::kRate / size;
            weights += frame[(size_t)bin];
        }
        frames.emplace_back (weighted, weights);
    }
    return frames;
}

inline double spectralCentroid (const juce::AudioBuffer<float>& out)
{
    double weighted = 0.0, weights = 0.0;
    for (const auto& [w, m] : spectrumFrames (out, 0.2, 1.4, 4096))
    {
        weighted += w;
        weights += m;
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

// How far the held note's spectral centroid moves: its highest against its lowest over frames
// of 43 ms, 21 ms apart, from `from` (0.3) to 1.45 s (a ratio, 1 for a still sound). A
// sixteenth-note wobble at 120 bpm lasts 125 ms.
inline double centroidSwing (const juce::AudioBuffer<float>& out, double from = 0.3)
{
    double low = 1.0e30, high = 0.0;
    for (const auto& [w, m] : spectrumFrames (out, from, 1.45, 1024, 11))
        if (m > 0.0)
        {
            low = std::min (low, w / m);
            high = std::max (high, w / m);
        }
    return high > 0.0 ? high / low : 1.0;
}

// What the live sound sounds like, over `notes` renders of the note: each note has its own
// seed (`firstSeed`, the next ...), so detuned voices beat differently from one to the next;
// the level is their mean, as a listener playing the sound a few times hears it. The level
// follows the ear: RMS over 20 ms, centred on each 5 ms step.
inline Heard listen (MirewhelpAudioProcessor& processor, int notes = 1, juce::int64 firstSeed = 179)
{
    std::vector<double> energy;
    double centroids = 0.0;
    juce::AudioBuffer<float> out;
    for (int note = 0; note < notes; ++note)
    {
        const auto one = renderNote (processor, out, firstSeed + note);
        energy.resize (one.size(), 0.0);
        for (size_t i = 0; i < one.size(); ++i)
            energy[i] += one[i] / notes;
        centroids += spectralCentroid (out) / notes;
    }

    Heard heard;
    for (size_t i = 0; i < energy.size(); ++i)
    {
        const auto first = i >= 2 ? i - 2 : 0;
        const auto last = std::min (energy.size(), i + 2);
        double sum = 0.0;
        for (auto j = first; j < last; ++j)
            sum += energy[j];
        heard.envelope.push_back (std::sqrt (sum / (double)(last - first)));
    }
    heard.centroidHz = centroids;
    heard.audio = std::move (out);
    return heard;
}

// Where the app starts, the sound it plays before the user asks for anything: the first-run
// sound (what a fresh start of the app plays, the processor as it is made), the factory INIT
// loaded from the library, and a factory preset whose rack holds a Chorus on lane 0 and a
// Legacy Reverb on lane 1 (not the lanes of the classic layout). Every processor sees the
// built factory library as the app beside it does, so a Create is seeded from its INIT.
enum class AppStart
{
    FirstRun,
    FactoryInit,
    FactoryPresetWithFx
};

inline constexpr AppStart kAppStarts[] = {AppStart::FirstRun, AppStart::FactoryInit, AppStart::FactoryPresetWithFx};

// The factory preset a start loads; empty for the first run.
inline const char* factoryPresetOf (AppStart start)
{
    switch (start)
    {
        case AppStart::FirstRun: return "";
        case AppStart::FactoryInit: return "INIT";
        case AppStart::FactoryPresetWithFx: return "Vintage Mono";
    }
    return "";
}

inline std::string appStartName (const ::testing::TestParamInfo<AppStart>& info)
{
    switch (info.param)
    {
        case AppStart::FirstRun: return "FirstRun";
        case AppStart::FactoryInit: return "FactoryInit";
        case AppStart::FactoryPresetWithFx: return "FactoryPresetWithFx";
    }
    return "Unknown";
}

inline void PrintTo (AppStart start, std::ostream* out)
{
    *out << appStartName (::testing::TestParamInfo<AppStart> (start, 0));
}

// The library the build makes beside the app (`make run` plays it).
inline juce::File builtFactoryLibrary()
{
    return juce::File (ORLUNE_FACTORY_PRESETS_DIR);
}

// What a candidate was heard as, one line of a failure message.
struct Verdict
{
    bool met = false;
    juce::String heard;
};

// One start's processor, made as the app makes it, and the sound it played first.
struct AppStartProcessor
{
    AppStart start = AppStart::FirstRun;
    std::unique_ptr<MirewhelpAudioProcessor> processor;
    juce::ValueTree sound;
};

// Generations as the prompt-to-patch panel runs them, each test from one of the app's starts
// (the test's parameter), over a processor made for that start and shared by the suite.
class PanelGenerationRig : public ::testing::TestWithParam<AppStart>
{
public:
    using Judge = std::function<Verdict (const intent::OrluneCandidate&)>;

    static void SetUpTestSuite()
    {
        behaviour = std::make_unique<ORLUNE::Perception::WavetableBehaviorLibrary>();
        behaviour->loadFromJson (ORLUNE::Perception::getEmbeddedWavetableBehaviorJson(), nullptr);
    }
    static void TearDownTestSuite() { behaviour.reset(); }

    // Each test plays a processor of its own, made afresh from its start: the engine runs on
    // from render to render (the LFOs and the sub oscillator keep their phases), so on a
    // processor that other tests played before, a test would hear what they played.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (makeStart (GetParam(), startInstance));
        current = &startInstance;
        backToStart();
    }
    void TearDown() override
    {
        current = nullptr;
        startInstance.processor.reset();
        startInstance.sound = {};
    }

    static MirewhelpAudioProcessor& processor() { return *current->processor; }
    // Waits until what the last change of the live sound left to finish has finished, by the
    // processor's own answer: what someone who then plays it hears.
    static void settleSound() { EXPECT_TRUE (settle (processor())) << "the live sound never settled"; }
    static AppStart start() { return current->start; }
    // The sound the start plays, as its processor played it first.
    static const juce::ValueTree& startSound() { return current->sound; }

    // Ends any preview and plays the start's sound again: the first-run sound restored, or
    // the start's factory preset loaded as the preset browser loads it.
    static void backToStart()
    {
        if (processor().isIntentPreviewActive())
            processor().restoreIntentPreviewStateOnMessageThread();
        if (const juce::String name = factoryPresetOf (start()); name.isNotEmpty())
        {
            ASSERT_NO_FATAL_FAILURE (loadFactoryPreset (processor(), name));
        }
        else
        {
            ASSERT_TRUE (restore (processor(), startSound()));
        }
        settleSound();
    }

    static void setLive (const juce::String& id, float nativeValue)
    {
        auto* parameter = processor().getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (nativeValue));
    }
    static float live (const juce::String& id)
    {
        const auto* parameter = processor().getValueTreeState().getParameter (id);
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : std::nanf ("");
    }

    // The live rack: the lane of the module of `type` that plays the type's parameters (the
    // one its editor shows), -1 without one; the lane parameter of that module for a global FX
    // parameter id; and, for any id, what plays it: that lane parameter, else the id itself.
    static int playedLane (const juce::String& type)
    {
        const auto lanes = state::intentProjectionLanesForType (processor().getZuzorudivEngine(), type, false);
        return lanes.empty() ? -1 : lanes.front();
    }
    static juce::String rackParam (const juce::String& type, const juce::String& globalId)
    {
        return Orlune::ZuzorudivParams::resolveLaneParamId (playedLane (type), type, globalId);
    }
    static juce::String heardParam (const juce::String& id)
    {
        for (const auto* type : {"Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser"})
            for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
                if (binding.legacyId == id)
                    if (const auto laneId = rackParam (type, id); laneId.isNotEmpty())
                        return laneId;
        return id;
    }
    // The mix of every module of these types at 0: a change for listenWith.
    static std::map<juce::String, float> silenced (std::initializer_list<const char*> types)
    {
        std::map<juce::String, float> changes;
        for (const auto* type : types)
        {
            juce::String mixId;
            for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
                if (binding.legacyId.endsWith ("_MIX"))
                    mixId = binding.legacyId;
            for (const int lane : state::intentProjectionLanesForType (processor().getZuzorudivEngine(), type, true))
                changes[Orlune::ZuzorudivParams::resolveLaneParamId (lane, type, mixId)] = 0.0f;
        }
        return changes;
    }

    // The live sound as the Transform that follows sees it. A base is settled through the live
    // preview of its own Transform seed first (when that changes anything), so that what the
    // candidates are compared with plays every effect the seed holds.
    static juce::ValueTree settledBase()
    {
        settleSound();
        // A seed the sound already plays as it is has nothing to preview.
        if (processor().applyIntentCandidateStateOnMessageThread (processor().copyCurrentStateForIntentTransformSeed()))
        {
            EXPECT_TRUE (processor().acceptIntentPreviewOnMessageThread());
        }
        settleSound();
        return processor().getValueTreeState().copyState();
    }

    // A preset of the built factory library, loaded as the browser loads it.
    static juce::ValueTree librarySound (const juce::String& name)
    {
        backToStart();
        auto& presets = processor().getPresetManager();
        const auto* found = findFactoryPreset (processor(), name);
        EXPECT_NE (found, nullptr) << name;
        if (found == nullptr)
            return {};
        juce::String error;
        EXPECT_TRUE (presets.tryLoadPreset (*found, presets.getCurrentSlot(), &error)) << name << ": " << error;
        settleSound();
        return settledBase();
    }

    // What the first LFO-driven route slots' depths at 0 would change: a change for listenWith.
    static std::map<juce::String, float> lfoRoutesOff()
    {
        std::map<juce::String, float> changes;
        for (int slot = 1; slot <= 8; ++slot)
        {
            const auto prefix = "MOD" + juce::String (slot) + "_";
            const auto* source = OrluneModRouting::findSource ((int)std::lround (live (prefix + "SRC")));
            if (source != nullptr && source->category == 1 && std::abs (live (prefix + "DST")) >= 0.5f)
                changes[prefix + "DEPTH"] = 0.0f;
        }
        return changes;
    }

    // Adds a module to the end of the live rack, on `lane` (or the first free one when it is
    // taken), as the rack editor does; returns its lane.
    static int addRackModule (const juce::String& type, int lane)
    {
        auto& rack = *processor().getZuzorudivEngine();
        const auto id = rack.insertModuleAtWithLane (rack.getMirrorCount(), type, lane);
        EXPECT_FALSE (id.isEmpty()) << type;
        processor().syncZuzorudivChainTreeToEngine();
        processor().syncZuzorudivModuleStateTreeToEngine();
        for (int p = 0; p < rack.getMirrorCount(); ++p)
            if (rack.getMirrorEntry (p).id == id)
                return rack.getMirrorEntry (p).lane;
        return -1;
    }
    // The lane of the rack's module of `type` that plays, one added on its classic lane (or
    // the first free one) when the rack has none.
    static int ensureRackModule (const juce::String& type)
    {
        if (const int lane = playedLane (type); lane >= 0)
            return lane;
        for (const auto& [name, lane] : state::kClassicZuzorudivLayout)
            if (type == name)
                return addRackModule (type, lane);
        return addRackModule (type, -1);
    }
    // Takes every module of `type` out of the live rack, as the rack editor does (its chain in
    // the sound state follows). `type` is a copy: it may be a rack entry's own, which goes.
    static void removeRackModules (const juce::String type)
    {
        auto& rack = *processor().getZuzorudivEngine();
        for (int p = rack.getMirrorCount(); --p >= 0;)
            if (rack.getMirrorEntry (p).type == type)
                processor().removeModule (rack.getMirrorEntry (p).id);
        processor().syncZuzorudivChainTreeToEngine();
        settleSound();
        ASSERT_LT (playedLane (type), 0) << type;
    }

    // A Create seeded from the factory INIT, or a Transform of the live sound, with the
    // panel's seeds, catalogs, wavetable access and compatibility resolver.
    static intent::OrluneIntentResult generate (const juce::String& prompt, bool transform)
    {
        auto& p = processor();
        intent::OrluneSeedState seed;
        if (transform)
        {
            seed.seedMode = intent::OrluneSeedMode::VariationOfCurrent;
            seed.state = p.copyCurrentStateForIntentTransformSeed();
            seed.sourceName = "current_loaded_patch";
            seed.loadedPatchIndependent = false;
        }
        else
        {
            const auto init =
                intent::OrluneInitStateProvider (p.getPresetManager(), p.getValueTreeState()).createInitState();
            EXPECT_TRUE (init.success) << init.error;
            EXPECT_EQ (init.source, "factory_init_preset_dahdsr") << "a Create is seeded from the factory INIT";
            seed.seedMode = intent::OrluneSeedMode::CreateFromInit;
            seed.state = init.state;
            seed.sourceName = init.source;
        }
        return generateFrom (prompt, seed);
    }

    // A new sound seeded from a library preset's state, as the panel's Library Seed mode runs it.
    static intent::OrluneIntentResult generateFromLibrarySeed (const juce::String& prompt, const juce::ValueTree& state)
    {
        intent::OrluneSeedState seed;
        seed.seedMode = intent::OrluneSeedMode::RetrievalSeed;
        seed.state = state;
        seed.sourceName = "library:seed";
        return generateFrom (prompt, seed);
    }

    static intent::OrluneIntentResult generateFrom (const juce::String& prompt, const intent::OrluneSeedState& seed)
    {
        auto& p = processor();
        intent::OrluneIntentRequest request;
        request.prompt = prompt;
        request.candidateCount = 4;
        request.refineCurrent = seed.seedMode == intent::OrluneSeedMode::VariationOfCurrent;
        request.seedMode = seed.seedMode;

        orlune::PresetCompatibilityAnalyzer::Resolver resolver;
        resolver.wavetableSetName = [&p] (int slot) { return p.getWavetableCatalogEntryForSlot (slot).name; };
        resolver.isGeneratedWavetable = [&p] (int slot)
        { return p.getWavetableCatalogEntryForSlot (slot).kind == ORLUNE::WavetableCatalog::GeneratedFromSample; };

        intent::IntentFeatureFlags flags;
        flags.engineEnabled = true;
        const auto access = intent::makeWavetableBehaviorAccess (*behaviour, p.getWavetableCatalogEntries());
        return intent::OrluneIntentEngine().generateCandidates (request, {}, seed, intent::makeIntentCatalogs(), 4,
                                                                flags, &access, &resolver);
    }

    // Makes a candidate the live sound as the panel's preview does: the whole state for a new
    // sound, the live preview for a Transform.
    static bool preview (const intent::OrluneCandidate& candidate, bool transform)
    {
        juce::String error;
        const bool applied = transform
                                 ? processor().applyIntentCandidateStateOnMessageThread (candidate.state, &error)
                                 : processor().applyIntentFullCandidateStateOnMessageThread (candidate.state, &error);
        EXPECT_TRUE (applied) << error;
        // What the processor finishes asynchronously after a state change (table swaps, the
        // rack's engine sync) happens before anyone plays.
        settleSound();
        return applied;
    }

    // Keeps the previewed candidate as the panel's Accept does.
    static void accept()
    {
        juce::String report;
        ASSERT_TRUE (processor().acceptIntentPreviewOnMessageThread (&report)) << report;
        settleSound();
    }

    // Saves the live sound as a user preset named `name` through the preset manager, as the
    // panel's Save does, and loads it into `reopened` (a processor made as the app makes it,
    // standing for the app started again) as the preset browser loads it.
    static void saveAndReopen (const juce::String& name, MirewhelpAudioProcessor& reopened)
    {
        juce::File saved;
        juce::String message;
        processor().getPresetManager().savePreset (name,
                                                   [&] (const PresetManager::SaveResult& result)
                                                   {
                                                       saved = result.savedFile;
                                                       message = result.message;
                                                   });
        ASSERT_TRUE (saved.existsAsFile()) << name << ": " << message;
        juce::String error;
        ASSERT_TRUE (reopened.getPresetManager().tryLoadPreset (PresetStorage::loadMeta (saved),
                                                                reopened.getPresetManager().getCurrentSlot(), &error))
            << name << ": " << error;
        settleSound();
    }

    // A Transform of `base` (made the live sound first), each candidate previewed in turn:
    // `hear` runs while the candidate plays, then the preview is undone.
    static void previewEachTransform (const juce::ValueTree& base, const juce::String& prompt,
                                      const std::function<void (int slot, const intent::OrluneCandidate&)>& hear)
    {
        ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
        settleSound();
        const auto result = generate (prompt, true);
        ASSERT_TRUE (result.passed) << prompt << ": " << result.userMessage;
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            ASSERT_TRUE (preview (result.candidates.getReference (slot), true));
            hear (slot, result.candidates.getReference (slot));
            ASSERT_TRUE (processor().restoreIntentPreviewStateOnMessageThread());
        }
    }

    // A Create of each prompt, every candidate previewed whole and judged while it plays; at
    // least `minimum` (three) of four must meet the words.
    static void expectCreates (std::initializer_list<const char*> prompts, const char* words, const Judge& judge,
                               int minimum = 3)
    {
        for (const auto* prompt : prompts)
        {
            const auto result = generate (prompt, false);
            ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
            int met = 0;
            juce::String lines;
            for (int slot = 0; slot < result.candidates.size(); ++slot)
            {
                const auto& candidate = result.candidates.getReference (slot);
                ASSERT_TRUE (preview (candidate, false));
                const auto verdict = judge (candidate);
                met += verdict.met ? 1 : 0;
                lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ") << verdict.heard;
            }
            EXPECT_GE (met, minimum) << "\"" << prompt << "\" should be " << words << lines;
            printWhenAsked (prompt, lines);
            backToStart();
        }
    }

    // A Transform of `base` for each prompt; every candidate must meet the words.
    static void expectTransforms (const juce::ValueTree& base, std::initializer_list<const char*> prompts,
                                  const char* words, const Judge& judge)
    {
        for (const auto* prompt : prompts)
        {
            juce::String lines;
            int missed = 0;
            previewEachTransform (base, prompt,
                                  [&] (int slot, const intent::OrluneCandidate& candidate)
                                  {
                                      const auto verdict = judge (candidate);
                                      missed += verdict.met ? 0 : 1;
                                      lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ")
                                            << verdict.heard;
                                  });
            EXPECT_EQ (missed, 0) << "\"" << prompt << "\" should be " << words << lines;
            printWhenAsked (prompt, lines);
        }
    }

    // ORLUNE_EAR_TEST_PRINT=1 prints what every candidate was heard as, met or not.
    static void printWhenAsked (const char* prompt, const juce::String& lines)
    {
        if (std::getenv ("ORLUNE_EAR_TEST_PRINT") != nullptr)
            std::printf ("\"%s\"%s\n", prompt, lines.toRawUTF8());
    }

    // Renders with some live values changed, then puts them back.
    static Heard listenWith (const std::map<juce::String, float>& changes, int notes = 1)
    {
        std::map<juce::String, float> before;
        for (const auto& [id, value] : changes)
        {
            before[id] = live (id);
            setLive (id, value);
        }
        auto heard = listen (processor(), notes);
        for (const auto& [id, value] : before)
            setLive (id, value);
        return heard;
    }

    // The reverb alone: the sound's own release cut to 50 ms and every delay silent, so that
    // after the note-off only the reverb plays; and that in dB against the held note, 0.2 ..
    // 1.2 s after the note-off.
    static Heard reverbAlone()
    {
        auto changes = silenced ({"Delay"});
        changes["AMP_MODE_SWITCH"] = 0.0f;
        changes["RELEASE"] = 0.05f;
        return listenWith (changes);
    }
    static double reverbAloneDb() { return reverbAlone().tailOverHeldDb (0.2, 1.2); }

    // With the sound's own release, the tail 0.5 .. 1.5 s after the note-off against the same
    // sound with every Reverb's mix at 0, in dB: what the reverb adds to the tail. Both without
    // the echoes of a delay, which are not the sound's release.
    static double reverbTailOverDryDb()
    {
        const auto echoless = silenced ({"Delay"});
        auto dryChanges = silenced ({"Reverb", "Delay"});
        const auto wet = listenWith (echoless).tailEnergy();
        const auto dry = listenWith (dryChanges).tailEnergy();
        return decibels (wet / std::max (dry, 1.0e-30));
    }

    // Makes the current live sound, with these changes, the base of a Transform. A global FX
    // parameter sets the lane parameter of the rack's module that plays it (heardParam).
    static juce::ValueTree baseWith (const std::map<juce::String, float>& values)
    {
        for (const auto& [id, value] : values)
            setLive (heardParam (id), value);
        settleSound();
        return processor().getValueTreeState().copyState();
    }

private:
    // Points the processor's preset library at the build's, as the app beside it finds it,
    // and waits for the scan.
    static void seeBuiltFactoryLibrary (MirewhelpAudioProcessor& p)
    {
        const auto library = builtFactoryLibrary();
        ASSERT_TRUE (library.getChildFile ("INIT.orlpreset").existsAsFile()) << library.getFullPathName();
        const auto app = library.getParentDirectory().getParentDirectory().getSiblingFile ("Standalone").getChildFile ("ORLUNE");
        ASSERT_EQ (OrluneDataPaths::factoryPresetsDirBeside (app), library) << "the app finds this library";

        auto& index = p.getPresetManager().getIndex();
        index.useLibraryFolders (OrluneDataPaths::getDataRoot(), library);
        index.startFullScan();
        // The scan reads every preset on its own threads: on a busy machine, and many times
        // slower under a sanitizer, it takes far longer than the second or so it takes alone.
        const auto limitMs = (int)(test::wallClockLimit (60.0) * 1000.0);
        for (int waited = 0; waited < limitMs && findFactoryPreset (p, "INIT") == nullptr; waited += 20)
            runMessageLoopFor (20);
        ASSERT_NE (findFactoryPreset (p, "INIT"), nullptr) << "the library's scan";
    }

    static const PresetInfo* findFactoryPreset (MirewhelpAudioProcessor& p, const juce::String& name)
    {
        for (const auto& entry : p.getPresetManager().getIndex().getEntries())
            if (entry.source == PresetSourceType::Factory && entry.name == name)
                return &entry;
        return nullptr;
    }

    static void loadFactoryPreset (MirewhelpAudioProcessor& p, const juce::String& name)
    {
        const auto* entry = findFactoryPreset (p, name);
        ASSERT_NE (entry, nullptr) << name;
        juce::String error;
        ASSERT_TRUE (p.getPresetManager().tryLoadPreset (*entry, p.getPresetManager().getCurrentSlot(), &error))
            << name << ": " << error;
    }

    static void makeStart (AppStart which, AppStartProcessor& start)
    {
        start.start = which;
        start.processor = std::make_unique<MirewhelpAudioProcessor>();
        ASSERT_NO_FATAL_FAILURE (seeBuiltFactoryLibrary (*start.processor));
        if (const juce::String name = factoryPresetOf (which); name.isNotEmpty())
        {
            ASSERT_NO_FATAL_FAILURE (loadFactoryPreset (*start.processor, name));
            EXPECT_TRUE (settle (*start.processor)) << name << " never settled";
        }
        start.sound = start.processor->getValueTreeState().copyState();
    }

    static inline AppStartProcessor startInstance;
    static inline AppStartProcessor* current = nullptr;
    static inline std::unique_ptr<ORLUNE::Perception::WavetableBehaviorLibrary> behaviour;
};

// Every test of a suite on the rig runs from each of the app's starts.
#define ORLUNE_FROM_EVERY_APP_START(Suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P (AppStarts, Suite, ::testing::ValuesIn (orlune::test::kAppStarts),                     \
                              orlune::test::appStartName)

inline float candidateValue (const intent::OrluneCandidate& candidate, const juce::String& id)
{
    return intent::readNativeParamValue (candidate.state, id).value_or (std::nanf (""));
}
} // namespace orlune::test
