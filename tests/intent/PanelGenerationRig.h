#pragma once

#include "dsp/fx/ZuzorudivEngine.h"
#include "intent/IntentCatalogs.h"
#include "intent/OrluneInitStateProvider.h"
#include "intent/OrluneIntentEngine.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/WavetableBehaviorAccess.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "intent/perception/EmbeddedWavetableBehaviorData.h"
#include "intent/perception/WavetableBehaviorLibrary.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/assets/WavetableCatalog.h"
#include "support/MessageLoop.h"
#include "support/SeededSystemRandom.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Generations as the prompt-to-patch panel runs them, over a real processor of each test's
// own, and what the candidates sound like. A Create is seeded by the init state provider and heard as a whole
// state; a Transform is seeded from the live sound and heard through the live preview. Every
// render plays A3 at velocity 100 for 1.5 s, then releases it, at 48 kHz in blocks of 512,
// from a freshly prepared processor after a moment of silence.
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
// of 43 ms, 21 ms apart, from 0.3 to 1.45 s (a ratio, 1 for a still sound). A sixteenth-note
// wobble at 120 bpm lasts 125 ms.
inline double centroidSwing (const juce::AudioBuffer<float>& out)
{
    double low = 1.0e30, high = 0.0;
    for (const auto& [w, m] : spectrumFrames (out, 0.3, 1.45, 1024, 11))
        if (m > 0.0)
        {
            low = std::min (low, w / m);
            high = std::max (high, w / m);
        }
    return high > 0.0 ? high / low : 1.0;
}

// What the live sound sounds like, over `notes` renders of the note: each note has its own
// seed (179, 180 ...), so detuned voices beat differently from one to the next; the level is
// their mean, as a listener playing the sound a few times hears it. The level follows the
// ear: RMS over 20 ms, centred on each 5 ms step.
inline Heard listen (MirewhelpAudioProcessor& processor, int notes = 1)
{
    std::vector<double> energy;
    double centroids = 0.0;
    juce::AudioBuffer<float> out;
    for (int note = 0; note < notes; ++note)
    {
        const auto one = renderNote (processor, out, 179 + note);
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

class PanelGenerationRig : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        behaviour = std::make_unique<ORLUNE::Perception::WavetableBehaviorLibrary>();
        behaviour->loadFromJson (ORLUNE::Perception::getEmbeddedWavetableBehaviorJson(), nullptr);
    }
    static void TearDownTestSuite() { behaviour.reset(); }

    // Each test plays a processor of its own: the engine runs on from render to render (the
    // LFOs and the sub oscillator keep their phases), so on a processor that other tests
    // played before a test would hear what they played.
    void SetUp() override
    {
        processorInstance = std::make_unique<MirewhelpAudioProcessor>();
        defaultSound = processorInstance->getValueTreeState().copyState();
        backToDefaultSound();
    }
    void TearDown() override
    {
        defaultSound = {};
        processorInstance.reset();
    }

    static MirewhelpAudioProcessor& processor() { return *processorInstance; }

    // Ends any preview and loads the processor's default sound, its empty rack included, as a
    // preset load does.
    static void backToDefaultSound()
    {
        if (processor().isIntentPreviewActive())
            processor().restoreIntentPreviewStateOnMessageThread();
        ASSERT_TRUE (restore (processor(), defaultSound));
        ASSERT_EQ (processor().getZuzorudivEngine()->getMirrorCount(), 0);
    }

    static void setLive (const juce::String& id, float nativeValue)
    {
        auto* parameter = processor().getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (nativeValue));
    }
    // Adds a classic module to the end of the live rack, on `lane`, as the rack editor does.
    static void addRackModule (const juce::String& type, int lane)
    {
        auto& rack = *processor().getZuzorudivEngine();
        ASSERT_FALSE (rack.insertModuleAtWithLane (rack.getMirrorCount(), type, lane).isEmpty()) << type;
        processor().syncZuzorudivChainTreeToEngine();
        processor().syncZuzorudivModuleStateTreeToEngine();
    }
    static float live (const juce::String& id)
    {
        const auto* parameter = processor().getValueTreeState().getParameter (id);
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : std::nanf ("");
    }

    // A Create from the init state, or a Transform of the live sound, with the panel's seeds,
    // catalogs, wavetable access and compatibility resolver.
    static intent::OrluneIntentResult generate (const juce::String& prompt, bool transform)
    {
        auto& p = processor();
        intent::OrluneIntentRequest request;
        request.prompt = prompt;
        request.candidateCount = 4;
        request.refineCurrent = transform;
        request.seedMode =
            transform ? intent::OrluneSeedMode::VariationOfCurrent : intent::OrluneSeedMode::CreateFromInit;

        intent::OrluneSeedState seed;
        seed.seedMode = request.seedMode;
        if (transform)
        {
            seed.state = p.copyCurrentStateForIntentTransformSeed();
            seed.sourceName = "current_loaded_patch";
            seed.loadedPatchIndependent = false;
        }
        else
        {
            const auto init =
                intent::OrluneInitStateProvider (p.getPresetManager(), p.getValueTreeState()).createInitState();
            EXPECT_TRUE (init.success) << init.error;
            seed.state = init.state;
            seed.sourceName = init.source;
            seed.loadedPatchIndependent = true;
        }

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
        runMessageLoopFor (50);
        return applied;
    }

    // A Transform of `base` (made the live sound first), each candidate previewed in turn:
    // `hear` runs while the candidate plays, then the preview is undone.
    static void previewEachTransform (const juce::ValueTree& base, const juce::String& prompt,
                                      const std::function<void (int slot, const intent::OrluneCandidate&)>& hear)
    {
        ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
        const auto result = generate (prompt, true);
        ASSERT_TRUE (result.passed) << prompt << ": " << result.userMessage;
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            ASSERT_TRUE (preview (result.candidates.getReference (slot), true));
            hear (slot, result.candidates.getReference (slot));
            ASSERT_TRUE (processor().restoreIntentPreviewStateOnMessageThread());
        }
    }

    static inline juce::ValueTree defaultSound;

private:
    static inline std::unique_ptr<MirewhelpAudioProcessor> processorInstance;
    static inline std::unique_ptr<ORLUNE::Perception::WavetableBehaviorLibrary> behaviour;
};

inline float candidateValue (const intent::OrluneCandidate& candidate, const juce::String& id)
{
    return intent::readNativeParamValue (candidate.state, id).value_or (std::nanf (""));
}
} // namespace orlune::test
