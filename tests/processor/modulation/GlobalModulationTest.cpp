#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/modulation/GlobalModulation.h"

#include <gtest/gtest.h>

using orlune::test::render;
using orlune::test::setRaw;

// The LFO rate: synced to the tempo when asked and a tempo is known, plus the rate offset,
// limited to 0.001..100 Hz.
TEST (GlobalModulation, LfoRates)
{
    struct Case
    {
        const char* name;
        ProcessorParams::Lfo lfo;
        double tempo;
        float offset;
        float expected;
    };
    ProcessorParams::Lfo free;
    free.rate = 3.0f;
    ProcessorParams::Lfo quarter = free;
    quarter.sync = true;
    quarter.rateSync = 6; // 1/4
    ProcessorParams::Lfo bars = quarter;
    bars.rateSync = 0; // 4 bars
    ProcessorParams::Lfo unknownDivision = quarter;
    unknownDivision.rateSync = 42;

    const Case cases[] = {
        {"synced quarter at 120 bpm", quarter, 120.0, 0.0f, 2.0f},
        {"synced four bars at 120 bpm", bars, 120.0, 0.0f, 0.125f},
        {"synced without a tempo runs free", quarter, 0.0, 0.0f, 3.0f},
        {"a division outside the table counts one beat", unknownDivision, 90.0, 0.0f, 1.5f},
        {"free rate plus offset", free, 120.0, 1.5f, 4.5f},
        {"offset below the floor", free, 120.0, -10.0f, 0.001f},
        {"offset above the ceiling", free, 120.0, 200.0f, 100.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (GlobalModulation::lfoRateFor (c.lfo, c.tempo, c.offset), c.expected) << c.name;
}

// The filter-route hash covers sources and destinations 8..14 in slot order; without such a
// route it is 0.
TEST (GlobalModulation, FilterRouteHash)
{
    std::array<ModRoute, ModMatrix::kRouteCount> routes{};
    EXPECT_EQ (GlobalModulation::hashFilterRoutes (routes), 0u);

    routes[0] = {.source = 1, .destination = 15}; // mix: not a filter destination
    routes[1] = {.source = 0, .destination = 8};  // switched off
    EXPECT_EQ (GlobalModulation::hashFilterRoutes (routes), 0u);

    // Worked by hand from 0x14650fb0739d0383: the source's bytes 02 00 00 00, each xored in
    // and multiplied by 0x100000001b3, then the destination 8 xored in and multiplied by
    // 0x9ffaac085635bc91 (all modulo 2^64).
    routes[2] = {.source = 2, .destination = 8};
    EXPECT_EQ (GlobalModulation::hashFilterRoutes (routes), 0x09dddfaf4b5da229ull);

    routes[3] = {.source = 5, .destination = 14};
    const auto forward = GlobalModulation::hashFilterRoutes (routes);
    std::swap (routes[2], routes[3]);
    const auto swapped = GlobalModulation::hashFilterRoutes (routes);
    EXPECT_EQ (forward, 0xcc63b55a88ed4202ull); // the same steps carried on for source 5, destination 14
    EXPECT_NE (swapped, 0u);
    EXPECT_NE (forward, swapped);

    routes[3].depth = 0.7f; // depth plays no part
    EXPECT_EQ (GlobalModulation::hashFilterRoutes (routes), swapped);
}

// The displayed cutoff moves along the knob's travel: no modulation keeps it, full
// modulation reaches either end, half way up goes half the distance on the curve.
TEST (GlobalModulation, ModulatedCutoff)
{
    EXPECT_NEAR (GlobalModulation::modulatedCutoff (1000.0f, 0.0f), 1000.0f, 0.05f);
    EXPECT_FLOAT_EQ (GlobalModulation::modulatedCutoff (1000.0f, 1.0f), 20000.0f);
    EXPECT_FLOAT_EQ (GlobalModulation::modulatedCutoff (1000.0f, -1.0f), 20.0f);
    EXPECT_FLOAT_EQ (GlobalModulation::modulatedCutoff (5.0f, 0.0f), 20.0f);
    const float p = std::pow ((1000.0f - 20.0f) / 19980.0f, 0.45f);
    const float half = std::pow (p + 0.5f * (1.0f - p), 1.0f / 0.45f) * 19980.0f + 20.0f;
    EXPECT_NEAR (GlobalModulation::modulatedCutoff (1000.0f, 0.5f), half, 0.05f);
    EXPECT_FLOAT_EQ (GlobalModulation::modulatedCutoff (1000.0f, 3.0f), 20000.0f);
}

// A synced LFO follows the tempo of the block; with no play head that is 120 bpm.
TEST (GlobalModulation, SyncedLfoRunsAtTheTempo)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "LFO3_SYNC", 1.0f);
    setRaw (processor, "LFO3_RATE_SYNC", 6.0f); // 1/4
    setRaw (processor, "LFO3_SHAPE", 1.0f);     // saw
    setRaw (processor, "LFO3_BIPOLAR", 0.0f);
    processor.prepareToPlay (48000.0, 480);
    render (processor, 480, 480);

    const auto& lfo = processor.getGlobalModulation().getLfo (2);
    EXPECT_FLOAT_EQ (lfo.getRate(), 2.0f);
    // 480 samples at 2 Hz: a unipolar saw has moved 0.02 along.
    EXPECT_NEAR (processor.getGlobalSourceBuffer().getSample (2, 479), 0.02f, 1.0e-5f);
    EXPECT_NEAR (processor.getGlobalModulation().getLfoPhase (2), 0.02f, 1.0e-5f);
}

// A macro's modulation offset from the global matrix reaches the source buffer one block
// later, limited to 1; the first pass itself reads the macro without its offset.
TEST (GlobalModulation, MacroOffsetsReachTheSourceBuffer)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "MACRO1", 0.9f);
    setRaw (processor, "MACRO2", 0.3f);
    setRaw (processor, "MOD1_SRC", 17.0f);  // Macro 2
    setRaw (processor, "MOD1_DST", 112.0f); // Macro1 Value
    setRaw (processor, "MOD1_DEPTH", 1.0f);
    setRaw (processor, "MOD2_SRC", 16.0f);  // Macro 1
    setRaw (processor, "MOD2_DST", 114.0f); // Macro3 Value
    setRaw (processor, "MOD2_DEPTH", 1.0f);
    processor.prepareToPlay (48000.0, 64);

    render (processor, 64, 64);
    const auto& sources = processor.getGlobalSourceBuffer();
    EXPECT_FLOAT_EQ (sources.getSample (8, 0), 0.9f); // no offset before the first pass
    render (processor, 64, 64);
    EXPECT_FLOAT_EQ (sources.getSample (8, 0), 1.0f);
    EXPECT_FLOAT_EQ (sources.getSample (8, 63), 1.0f);
    EXPECT_FLOAT_EQ (sources.getSample (9, 0), 0.3f);
    EXPECT_FLOAT_EQ (sources.getSample (10, 0), 0.9f); // Macro 3 took Macro 1 without its offset

    // The interface reads each macro's value and its offset apart.
    const auto& global = processor.getGlobalModulation();
    EXPECT_FLOAT_EQ (global.getMacroValue (0), 0.9f);
    EXPECT_FLOAT_EQ (global.getMacroModulationOffset (0), 0.3f);
    EXPECT_FLOAT_EQ (global.getMacroValue (1), 0.3f);
    EXPECT_FLOAT_EQ (global.getMacroModulationOffset (1), 0.0f);
    EXPECT_FLOAT_EQ (global.getMacroModulationOffset (2), 0.9f);
}

// The display follows the most recently started voice without moving its envelopes on: both
// display sets equal the voice's last envelope outputs; the live filter record carries the
// modulated cutoff and the route hash.
TEST (GlobalModulation, DisplayVoiceAndFilterRecord)
{
    MirewhelpAudioProcessor processor;
    orlune::test::useAnalogueEngines (processor);
    setRaw (processor, "FILTER1_CUTOFF", 1000.0f);
    setRaw (processor, "MACRO1", 1.0f);
    setRaw (processor, "MOD1_SRC", 16.0f); // Macro 1
    setRaw (processor, "MOD1_DST", 8.0f);  // Cutoff 1
    setRaw (processor, "MOD1_DEPTH", 0.5f);
    processor.prepareToPlay (48000.0, 256);

    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    render (processor, 2048, 256, events);

    const auto* voice = dynamic_cast<const SynthVoice*> (processor.getSynth().getLastStartedVoice());
    ASSERT_NE (voice, nullptr);
    const auto& modulation = processor.getGlobalModulation();
    for (int set = 0; set < 2; ++set)
    {
        const auto shown = modulation.getDisplayEnvelopes (set);
        EXPECT_EQ (shown.amp, voice->getAmpEnvValue());
        EXPECT_EQ (shown.filter, voice->getFilterEnvValue());
    }
    EXPECT_GT (modulation.getDisplayEnvelopes (0).amp, 0.5f);
    EXPECT_GT (modulation.getEnvelopeElapsedSeconds (0), 0.0);

    GlobalModulation::FilterDisplay display;
    ASSERT_TRUE (modulation.readFilterDisplay (display));
    EXPECT_FLOAT_EQ (display.cutoff1, GlobalModulation::modulatedCutoff (1000.0f, 0.5f));
    EXPECT_FLOAT_EQ (modulation.getModulatedCutoff (1), display.cutoff1);
    EXPECT_NE (display.routeHash, 0u);
    EXPECT_FLOAT_EQ (display.cutoff2, 20000.0f);
}

// The LFO trace starts a new generation when the shape changes, and its bins carry the
// generation they were written in.
TEST (GlobalModulation, LfoTraceFollowsShapeChanges)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "LFO1_RATE", 30.0f);
    processor.prepareToPlay (48000.0, 512);
    render (processor, 512 * 4, 512);

    const auto& trace = processor.getGlobalModulation().getLfoTrace (0);
    const int before = trace.getGeneration();
    render (processor, 512 * 4, 512);
    EXPECT_GT (trace.getGeneration(), before); // 30 Hz wraps every 1600 samples

    setRaw (processor, "LFO1_RATE", 0.01f);
    render (processor, 512, 512);
    const int steady = trace.getGeneration();
    render (processor, 512, 512);
    EXPECT_EQ (trace.getGeneration(), steady); // no wrap, same shape

    setRaw (processor, "LFO1_SHAPE", 3.0f);
    render (processor, 512, 512);
    EXPECT_EQ (trace.getGeneration(), steady + 1);

    const int bin = std::clamp ((int)(trace.getLastPhase() * LfoTrace::kBins), 0, LfoTrace::kBins - 1);
    LfoTrace::Bin read;
    ASSERT_TRUE (trace.readBin (bin, read));
    EXPECT_EQ (read.generation, steady + 1);
    EXPECT_EQ (read.value, trace.getLastValue());
}

// An LFO in envelope mode restarts at the very sample of each note-on the block plays (a note
// of velocity 0 is none), so the note's voice reads it from its start; one that runs free
// never restarts; a note after the block restarts it for the next one.
TEST (GlobalModulation, EnvelopeLfosRestartAtTheNotesOwnSample)
{
    constexpr int n = 512;
    GlobalModulation modulation;
    modulation.prepare (48000.0);
    ProcessorParams params;
    params.lfos[0].rate = 40.0f;
    params.lfos[0].shape = (int)LFO::Shape::Saw;
    params.lfos[0].bipolar = false; // the output is the phase
    params.lfos[0].envelopeMode = true;
    params.lfos[1] = params.lfos[0];
    params.lfos[1].envelopeMode = false;
    juce::AudioBuffer<float> sources (GlobalModulation::kSourceChannels, n);

    juce::MidiBuffer played;
    played.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    played.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)0), 200);
    played.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8)90), 300);
    played.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8)90), n + 40);
    modulation.renderSources (params, 120.0, sources, n, played);

    const float step = 40.0f / 48000.0f;
    const auto* envelope = sources.getReadPointer (0);
    EXPECT_NEAR (envelope[0], step, 1.0e-6f);
    EXPECT_NEAR (envelope[299], 300.0f * step, 1.0e-4f) << "velocity 0 restarts nothing";
    EXPECT_NEAR (envelope[300], step, 1.0e-6f);
    EXPECT_NEAR (envelope[n - 1], (float)(n - 300) * step, 1.0e-4f);
    const auto* running = sources.getReadPointer (1);
    EXPECT_NEAR (running[300] - running[299], step, 1.0e-5f);

    modulation.renderSources (params, 120.0, sources, n, {});
    EXPECT_NEAR (sources.getSample (0, 0), step, 1.0e-6f) << "the note after the block";
    EXPECT_NEAR (sources.getSample (0, 99), 100.0f * step, 1.0e-4f);
}
