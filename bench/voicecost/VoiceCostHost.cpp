// The render host of `make voice-cost`: plays one measured patch at one oversampling setting
// for one second and tells callgrind to count only the render loop.
//
//   orlune_voice_cost <patch> <oversampling 0|1|2> [output.raw]
//
// Protocol: a new MirewhelpAudioProcessor prepared and started as every measured patch is
// (tests/support/MeasuredPatches.h: the patch and its oversampling written through the value
// tree, prepareToPlay (48000, 512), 0.5 s of silent blocks, 16 note-ons at sample 0 with their
// seeds repeated), then 94 blocks of 512 samples, counted. Without
// valgrind the host runs the same blocks uncounted. It fails when the output is not finite
// or is silent. Given a file name, it also writes the counted blocks there as interleaved
// stereo 32-bit floats, so that two builds can be compared sample by sample.

#include "processor/PluginProcessor.h"
#include "support/MeasuredPatches.h"
#include "support/SeededSystemRandom.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace
{
constexpr int kBlock = orlune::test::kMeasuredBlock;
constexpr int kMeasuredBlocks = 94;

int usage()
{
    std::fprintf (stderr, "usage: orlune_voice_cost <default|heavy> <oversampling 0|1|2> [output.raw]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return usage();

    const std::string_view patchName = argv[1];
    const int oversampling = std::atoi (argv[2]);
    const orlune::test::MeasuredPatch* patch = nullptr;
    for (const auto& candidate : orlune::test::measuredPatches())
        if (candidate.name == patchName)
            patch = &candidate;
    if (patch == nullptr || oversampling < 0 || oversampling > 2)
        return usage();

    juce::ScopedJuceInitialiser_GUI juce;
    auto created = std::make_unique<MirewhelpAudioProcessor>();
    auto* processor = created.get();

    orlune::test::prepareMeasuredPatch (*processor, *patch, oversampling);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    orlune::test::addMeasuredNoteOns (midi);
    const orlune::test::SeededSystemRandom seeded (orlune::test::kMeasuredNoteSeed);

    std::unique_ptr<std::FILE, int (*) (std::FILE*)> file (argc == 4 ? std::fopen (argv[3], "wb") : nullptr,
                                                           [] (std::FILE* f) { return f != nullptr ? std::fclose (f) : 0; });
    if (argc == 4 && file == nullptr)
        return usage();

    double energy = 0.0;
    bool finite = true;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < kMeasuredBlocks; ++i)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        midi.clear();

        CALLGRIND_TOGGLE_COLLECT;
        for (int s = 0; s < kBlock; ++s)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = buffer.getSample (ch, s);
                finite = finite && std::isfinite (x);
                energy += (double)x * x;
                if (file != nullptr)
                    std::fwrite (&x, sizeof (x), 1, file.get());
            }
        CALLGRIND_TOGGLE_COLLECT;
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;

    processor->releaseResources();
    std::printf ("frames %d voices %d energy %.6g\n", kMeasuredBlocks * kBlock, orlune::test::kMeasuredNotes, energy);
    if (!finite)
    {
        std::fprintf (stderr, "the output is not finite\n");
        return 1;
    }
    if (!(energy > 1.0e-6))
    {
        std::fprintf (stderr, "the output is silent\n");
        return 1;
    }
    return 0;
}
