#pragma once

#include "core/SequenceCounterRecord.h"
#include "dsp/modulation/LFO.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"
#include "processor/feeds/LfoTrace.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

class SynthVoice;

// The processor's global modulation layer, run once per audio block besides the voices' own
// matrices: eight tempo-syncable LFOs and the eight macros, written into the 16-channel source
// buffer every voice reads (channels 0..7 LFO 1..8 per sample, 8..15 macro 1..8 constant), and
// a global pass of the 32 routes whose outputs modulate the FX rack, the macros and the LFO
// rates (the LFO-rate and macro outputs take effect one block later). A second pass, for the
// interface only, gives the modulated wavetable positions and filter settings.
//
// The block steps are audio thread only; prepare runs while no audio runs. The published
// values (getters) may be read from any thread, each on its own; the LFO traces and the
// filter display are consistent records.
class GlobalModulation
{
public:
    static constexpr int kNumLfos = ProcessorParams::kNumLfos;
    static constexpr int kNumMacros = ProcessorParams::kNumMacros;
    static constexpr int kSourceChannels = kNumLfos + kNumMacros;
    static constexpr float kMinLfoRate = 0.001f;
    static constexpr float kMaxLfoRate = 100.0f;

    // The filter settings as the modulation moves them, for the filter editor's live view.
    struct FilterDisplay
    {
        uint64_t routeHash = 0; // 0 when no route reaches the filter group
        float cutoff1 = 20000.0f, resonance1 = 0.0f, drive1 = 0.0f;
        float cutoff2 = 20000.0f, resonance2 = 0.0f, drive2 = 0.0f;
        float balance = 0.5f;
    };

    // Amplitude, filter, mod 1 and mod 2 envelope of the display voice.
    struct EnvelopeValues
    {
        float amp = 0.0f, filter = 0.0f, mod1 = 0.0f, mod2 = 0.0f;
    };

    // The rate of an LFO for a block: the synced rate (tempo ÷ 60 ÷ the division's length in
    // beats) when sync is on and the tempo is above 0, else the free rate; plus the rate
    // offset, limited to 0.001..100 Hz. Any thread.
    static float lfoRateFor (const ProcessorParams::Lfo& lfo, double tempo, float rateOffset) noexcept;

    // The cutoff a modulation of -1..1 moves a cutoff to, on a 20..20000 Hz curve with
    // exponent 0.45 (the knob's own travel). Any thread.
    static float modulatedCutoff (float cutoffHz, float modulation) noexcept;

    // A hash of the routes that reach the filter group (destinations 8..14) in slot order, or
    // 0 when none does: the filter view redraws its route marks when it changes. Any thread.
    static uint64_t hashFilterRoutes (const std::array<ModRoute, ModMatrix::kRouteCount>& routes) noexcept;

    // The LFOs take the sample rate; their phases stay.
    void prepare (double sampleRate);

    // Seeds each LFO's sample-and-hold draws from `seed`. While no audio runs.
    void reseed (juce::int64 seed) noexcept;

    // Block step, once the block's MIDI is what the voices play (after the arpeggiator): LFO
    // rates and flags, the source buffer for numSamples (the buffer is cleared first), the LFO
    // traces and the published LFO values. Each note-on of `played` (velocity above 0)
    // restarts every LFO in envelope mode at the note's own sample, so the note's voice reads
    // the restarted LFO from its first sample whatever the block size; a note at or after
    // numSamples restarts them for the next block.
    void renderSources (const ProcessorParams& params, double tempo, juce::AudioBuffer<float>& sources,
                        int numSamples, const juce::MidiBuffer& played) noexcept;

    // Block step, first pass: the global routes over the LFOs' last values, the mod wheel and
    // the macros (without their offsets). Returns the global targets of the block.
    const ModTargets& runFirstPass (const ProcessorParams& params) noexcept;

    // Block step: each macro's modulation offset becomes the first pass's output for it; the
    // macros' values and these offsets are published.
    void applyMacroOffsets (ProcessorParams& params) noexcept;

    // Block step: the display values of the most recently started voice (null when none) and
    // the second, interface-only pass.
    void updateDisplay (const SynthVoice* displayVoice, const ProcessorParams& params) noexcept;

    // The mod wheel as a modulation source, 0..1, from the block's MIDI. Audio thread.
    void setModWheel (float value) noexcept { modWheel.store (value); }

    // The global targets of the last first pass. Audio thread.
    const ModTargets& getTargets() const noexcept { return targets; }

    // The LFOs themselves. Audio thread (tests).
    const LFO& getLfo (int index) const noexcept { return lfos[(size_t)index]; }

    // Published values. Any thread.
    float getLfoValue (int index) const noexcept { return lastLfoValues[(size_t)index].load(); }
    float getLfoPhase (int index) const noexcept { return lfoPhases[(size_t)index].load(); }
    const LfoTrace& getLfoTrace (int index) const noexcept { return traces[(size_t)index]; }
    float getModWheel() const noexcept { return modWheel.load(); }
    // Macro 0..7's value and the offset the global routes give it, as the last block set them.
    float getMacroValue (int index) const noexcept { return macroValues[(size_t)index].load(); }
    float getMacroModulationOffset (int index) const noexcept { return macroModulationOffsets[(size_t)index].load(); }
    // Set 0 is what the second pass used; set 1 the values read again after it.
    EnvelopeValues getDisplayEnvelopes (int set) const noexcept;
    // Seconds since the display voice's note started, per envelope role 0..3.
    double getEnvelopeElapsedSeconds (int role) const noexcept { return elapsedSeconds[(size_t)role].load(); }
    float getModulatedWavetablePosition (int osc) const noexcept { return wavetablePositions[osc == 1 ? 0 : 1].load(); }
    float getModulatedCutoff (int filter) const noexcept { return cutoffs[filter == 1 ? 0 : 1].load(); }
    // False while the audio thread writes the record (try again).
    bool readFilterDisplay (FilterDisplay& out) const noexcept { return filterDisplay.read (out); }

private:
    struct PublishedEnvelopes
    {
        std::atomic<float> amp{0.0f}, filter{0.0f}, mod1{0.0f}, mod2{0.0f};

        void store (const EnvelopeValues& v) noexcept;
        EnvelopeValues load() const noexcept;
    };

    static bool isPlayedNoteOn (const juce::MidiMessageMetadata& event) noexcept;

    // The LFOs' last values and the mod wheel; every other source 0.
    ModSources lfoAndWheelSources() const noexcept;
    static ModTargets applyGlobalRoutes (const ProcessorParams& params, const ModSources& sources) noexcept;

    std::array<LFO, kNumLfos> lfos;
    std::array<LfoTrace, kNumLfos> traces;
    std::array<std::atomic<float>, kNumLfos> lastLfoValues{};
    std::array<std::atomic<float>, kNumLfos> lfoPhases{};
    std::atomic<float> modWheel{0.0f};
    std::array<std::atomic<float>, kNumMacros> macroValues{};
    std::array<std::atomic<float>, kNumMacros> macroModulationOffsets{};
    ModTargets targets;

    std::array<PublishedEnvelopes, 2> displayEnvelopes;
    std::array<std::atomic<double>, 4> elapsedSeconds{};
    std::array<std::atomic<float>, 2> wavetablePositions{};
    std::array<std::atomic<float>, 2> cutoffs{};
    SequenceCounterRecord<FilterDisplay> filterDisplay;
};
