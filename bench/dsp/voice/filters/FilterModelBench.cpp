/*
 * Runs looped noise through single filter models and through a DualFilter with both slots on one
 * type. The benchmark argument is the filter type, which picks both the model and the label. A run
 * prepares its filter and noise outside the timed loop; each pass then copies input into a work
 * buffer, filters it there and adds to a chunk count, which setPerSampleCounter turns into the
 * reported figure.
 */
#include <benchmark/benchmark.h>

#include "dsp/voice/filters/DualFilter.h"
#include "dsp/voice/filters/FilterModelFactory.h"

#include <array>

// Cost of each filter model as the voice drives it: 48 kHz, stereo, setParams and process
// per 16-sample chunk. Reported as time per sample (one stereo frame). "steady" keeps the
// parameters fixed; "modulated" moves the cutoff every chunk, so gliding models glide.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kChunk = 16;
constexpr int kInputChunks = 64;

// Indexed by filter type, so the order must match the factory's type numbers, and there must be at
// least numFilterTypes entries because the registrations below run through every type up to
// numFilterTypes - 1.
const char* const kTypeNames[] = { "LP24Ladder", "LP12", "HP12", "BP12", "Notch", "Peak", "Formant",
                                   "Comb", "Morph", "Vowel", "PhaseFilter", "SEM", "VarislopeLPF" };

// The fixed seed gives every benchmark the same input, so results for different types compare.
// Samples lie between -0.5 and 0.5: a random 0.75 becomes 0.5 * (1.5 - 1) = 0.25.
juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> noise (2, kChunk * kInputChunks);
    juce::Random random (3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    return noise;
}

void setPerSampleCounter (benchmark::State& state, int64_t chunks)
{
    // kIsRate divides the sample count by the elapsed time and kInvert flips that into seconds per
    // sample: 1000 chunks are 16000 samples, and if they took 8 ms the counter shows 0.5
    // microseconds.
    state.counters["time/sample"] = benchmark::Counter (static_cast<double> (chunks * kChunk),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void modelBench (benchmark::State& state, bool modulated)
{
    const int type = static_cast<int> (state.range (0));
    state.SetLabel (kTypeNames[type]);

    auto model = ORLUNEFilters::createFilterModel (type);
    model->prepare ({ kRate, kChunk, 2 });
    model->reset();
    const auto noise = makeNoise();
    juce::AudioBuffer<float> chunk (2, kChunk);
    // The block is a view of chunk's memory, not a copy, so noise copied into chunk below is what
    // the model receives.
    juce::dsp::AudioBlock<float> block (chunk);

    int64_t chunks = 0;
    for (auto _ : state)
    {
        // Walks the noise chunk by chunk and wraps after 64: chunk 65 starts at sample 16 again.
        // The copy below runs inside the timed loop, so its small cost is part of the result.
        const int source = static_cast<int> (chunks % kInputChunks) * kChunk;
        for (int ch = 0; ch < 2; ++ch)
            chunk.copyFrom (ch, 0, noise, ch, source, kChunk);
        // The modulated cutoff climbs 600 Hz per chunk from 800 Hz and starts over after 97
        // chunks. As 97 and 64 share no factor, a noise chunk meets the same cutoff again only
        // after 6208 chunks.
        const float cutoff = modulated ? 800.0f + 600.0f * static_cast<float> (chunks % 97) : 1200.0f;
        model->setParams (cutoff, 0.6f, 0.4f, 1, 220.0f);
        model->process (block);
        benchmark::DoNotOptimize (chunk.getReadPointer (0));
        ++chunks;
    }
    setPerSampleCounter (state, chunks);
}

void BM_FilterModelSteady (benchmark::State& state)
{
    modelBench (state, false);
}

void BM_FilterModelModulated (benchmark::State& state)
{
    modelBench (state, true);
}

// Both slots of the benchmark's filter type, prepared for 512-sample blocks.
void prepareBothSlots (DualFilter& filter, benchmark::State& state)
{
    const int type = static_cast<int> (state.range (0));
    state.SetLabel (kTypeNames[type]);
    // The 512 is the largest block either DualFilter benchmark passes; BM_DualFilter stays below
    // it with 16 samples per call. The reset comes last, after both types are set.
    filter.prepare ({ kRate, 512, 2 });
    filter.setType (0, type);
    filter.setType (1, type);
    filter.reset();
}

// The whole dual filter in series with both slots of one type, as a voice runs it.
void BM_DualFilter (benchmark::State& state)
{
    DualFilter filter;
    prepareBothSlots (filter, state);
    const auto noise = makeNoise();
    juce::AudioBuffer<float> chunk (2, kChunk);

    int64_t chunks = 0;
    for (auto _ : state)
    {
        const int source = static_cast<int> (chunks % kInputChunks) * kChunk;
        for (int ch = 0; ch < 2; ++ch)
            chunk.copyFrom (ch, 0, noise, ch, source, kChunk);
        filter.setParams (1200.0f, 0.6f, 0.4f, DualFilter::Character::mode2, 3000.0f, 0.3f, 0.2f,
                          DualFilter::Character::mode2, 0.5f, false, 64.0f, 1.0f, 0.5f, 2000.0f, 0.0f, 0.0f, 0.0f,
                          false);
        filter.processBlock (chunk, 329.63f);
        benchmark::DoNotOptimize (chunk.getReadPointer (0));
        ++chunks;
    }
    setPerSampleCounter (state, chunks);
}

// The voice's path: a 512-sample block of 32 chunks whose settings hold still, in one call.
void BM_DualFilterBlock (benchmark::State& state)
{
    DualFilter filter;
    prepareBothSlots (filter, state);
    const auto noise = makeNoise();
    juce::AudioBuffer<float> block (2, 512);

    std::array<DualFilter::Chunk, 512 / kChunk> chunks;
    for (size_t k = 0; k < chunks.size(); ++k)
    {
        auto& c = chunks[k];
        // Chunks lie end to end, starting at 0, 16 and so on up to 496, so the 32 of them cover
        // the block without gap or overlap.
        c.start = static_cast<int> (k) * kChunk;
        c.length = kChunk;
        c.cutoff1 = 1200.0f;
        c.resonance1 = 0.6f;
        c.drive1 = 0.4f;
        c.cutoff2 = 3000.0f;
        c.resonance2 = 0.3f;
        c.drive2 = 0.2f;
        c.balance = 0.5f;
        c.envValue = 0.5f;
        // 329.63 Hz is the equal-tempered pitch of MIDI note 64, the noteNumber set below; change
        // the two together.
        c.frequencyHz = 329.63f;
    }
    DualFilter::BlockSettings settings;
    settings.characterA = settings.characterB = DualFilter::Character::mode2;
    settings.noteNumber = 64.0f;
    settings.envAmountA = 2000.0f;

    int64_t filtered = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, noise, ch, static_cast<int> (filtered % 2) * 512, 512);
        filter.processChunks (block, chunks.data(), chunks.size(), settings);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        // Counts chunks, not blocks, because setPerSampleCounter multiplies by kChunk: one pass
        // adds 32, which is 512 samples.
        filtered += static_cast<int64_t> (chunks.size());
    }
    setPerSampleCounter (state, filtered);
}
} // namespace

BENCHMARK (BM_FilterModelSteady)->DenseRange (0, ORLUNEFilters::numFilterTypes - 1);
BENCHMARK (BM_FilterModelModulated)->DenseRange (0, ORLUNEFilters::numFilterTypes - 1);
BENCHMARK (BM_DualFilter)->DenseRange (0, ORLUNEFilters::numFilterTypes - 1);
BENCHMARK (BM_DualFilterBlock)->DenseRange (0, ORLUNEFilters::numFilterTypes - 1);
