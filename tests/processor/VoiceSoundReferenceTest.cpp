#include "dsp/voice/SimdTargets.h"
#include "support/MeasuredPatches.h"
#include "support/SeededSystemRandom.h"
#include "support/SoundFingerprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

// The voice engine's sound reference: the measured patches (the sounds make voice-cost counts)
// at 1x, 2x and 4x, played as voice-cost plays them for 0.3 s and then released for 0.2 s,
// match the fingerprints kept in tests/data/sound_reference, with every SIMD build this CPU
// runs and with the kernels off. A faster control, filter, envelope or kernel path must not
// change the sound. When a change of sound is meant, run these tests with
// ORLUNE_REGENERATE_GOLDEN=1 and ORLUNE_SOUND_CHANGE set to why the sound changed: the files
// are written anew and keep that reason in their history.
namespace
{
using orlune::test::MeasuredPatch;
using orlune::test::SoundFingerprint;
using Settings = std::vector<std::pair<const char*, float>>;

constexpr int kHeldBlocks = 28;
constexpr int kReleasedBlocks = 19;
constexpr const char* kHistoryMark = "# sound change ";

const MeasuredPatch& patchNamed (std::string_view name)
{
    for (const auto& patch : orlune::test::measuredPatches())
        if (patch.name == name)
            return patch;
    ADD_FAILURE() << "no measured patch " << name;
    return orlune::test::measuredPatches().front();
}

// `extra` settings are written after the patch's own.
juce::AudioBuffer<float> renderReference (const MeasuredPatch& patch, int oversampling, const Settings& extra = {})
{
    auto played = patch;
    played.values.insert (played.values.end(), extra.begin(), extra.end());
    MirewhelpAudioProcessor processor;
    orlune::test::prepareMeasuredPatch (processor, played, oversampling);

    constexpr int block = orlune::test::kMeasuredBlock;
    juce::AudioBuffer<float> out (2, (kHeldBlocks + kReleasedBlocks) * block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const orlune::test::SeededSystemRandom seeded (orlune::test::kMeasuredNoteSeed);
    for (int b = 0; b < kHeldBlocks + kReleasedBlocks; ++b)
    {
        if (b == 0)
            orlune::test::addMeasuredNoteOns (midi);
        if (b == kHeldBlocks)
            orlune::test::addMeasuredNoteOffs (midi);
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, b * block, buffer, ch, 0, block);
    }
    processor.releaseResources();
    return out;
}

struct KernelBuild
{
    explicit KernelBuild (int index) { SimdTargets::use (index); }
    ~KernelBuild() { SimdTargets::use (0); }
};

struct ReferenceCase
{
    std::string_view patch;
    int oversampling;

    juce::String name() const { return juce::String (patch.data(), patch.size()) + "-" + juce::String (1 << oversampling) + "x"; }
    juce::File file() const { return juce::File (ORLUNE_TEST_DATA_DIR "/sound_reference").getChildFile (name() + ".txt"); }
};

void PrintTo (const ReferenceCase& c, std::ostream* out)
{
    *out << c.name();
}

std::string testNameOf (const ::testing::TestParamInfo<ReferenceCase>& test)
{
    return test.param.name().replaceCharacter ('-', '_').toStdString();
}

// Writes the fingerprint with the file's earlier history and this change's reason.
void regenerate (const ReferenceCase& c, const SoundFingerprint& fingerprint)
{
    const char* reason = std::getenv ("ORLUNE_SOUND_CHANGE");
    ASSERT_TRUE (reason != nullptr && juce::String (reason).trim().isNotEmpty())
        << "set ORLUNE_SOUND_CHANGE to why the sound changed";

    juce::String text;
    text << "# The voice engine's sound reference: measured patch \"" << juce::String (c.patch.data(), c.patch.size())
         << "\" at " << (1 << c.oversampling) << "x, 16 notes held for " << kHeldBlocks << " blocks and released for "
         << kReleasedBlocks << " (tests/processor/VoiceSoundReferenceTest.cpp).\n"
         << "# Per 10 ms hop and channel: the energy of " << SoundFingerprint::kBands
         << " bands, then the peak, in dB. Written anew only with a reason:\n";
    for (const auto& line : juce::StringArray::fromLines (c.file().loadFileAsString()))
        if (line.startsWith (kHistoryMark))
            text << line << "\n";
    text << kHistoryMark << juce::Time::getCurrentTime().formatted ("%Y-%m-%d") << ": " << juce::String (reason).trim()
         << "\n"
         << orlune::test::toText (fingerprint);
    ASSERT_TRUE (c.file().getParentDirectory().createDirectory());
    ASSERT_TRUE (c.file().replaceWithText (text, false, false, "\n"));
    std::printf ("Wrote %s\n", c.file().getFullPathName().toRawUTF8());
}

class SoundReference : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P (SoundReference, EveryRenderPathMatchesTheStoredFingerprints)
{
    const auto& c = GetParam();
    const auto& patch = patchNamed (c.patch);
    const auto fresh = orlune::test::fingerprintOf (renderReference (patch, c.oversampling));
    if (std::getenv ("ORLUNE_REGENERATE_GOLDEN") != nullptr)
        return regenerate (c, fresh);

    const auto stored = orlune::test::fingerprintFromText (c.file().loadFileAsString());
    ASSERT_TRUE (stored.has_value()) << "no fingerprint in " << c.file().getFullPathName()
                                     << "; run with ORLUNE_REGENERATE_GOLDEN=1 and ORLUNE_SOUND_CHANGE to write it";
    EXPECT_EQ (orlune::test::differences (*stored, fresh), juce::String()) << SimdTargets::activeName();

    // Every other SIMD build this CPU runs, then the scalar code alone.
    for (int build = 1; build <= SimdTargets::available(); ++build)
    {
        const KernelBuild use (build);
        const auto other = orlune::test::fingerprintOf (renderReference (patch, c.oversampling));
        EXPECT_EQ (orlune::test::differences (*stored, other), juce::String()) << SimdTargets::activeName();
    }
}

INSTANTIATE_TEST_SUITE_P (MeasuredPatches, SoundReference,
                          ::testing::Values (ReferenceCase{"default", 0}, ReferenceCase{"default", 1},
                                             ReferenceCase{"default", 2}, ReferenceCase{"heavy", 0},
                                             ReferenceCase{"heavy", 1}, ReferenceCase{"heavy", 2}),
                          testNameOf);

// The reference is worth having only if it notices the changes a faster path could bring: the
// whole sound 60 dB down (a gain of 1.001, or noise at -60 dB of its level), the sound a
// sample late, envelope times and a cutoff moved by one or two percent. Each is a mismatch,
// while a second render of the same sound matches (here, and in every process: above).
TEST (SoundReference, NoticesSmallChangesOfTheSound)
{
    const auto& defaultPatch = patchNamed ("default");
    const auto& heavy = patchNamed ("heavy");
    const auto plain = renderReference (defaultPatch, 0);
    const auto reference = orlune::test::fingerprintOf (plain);

    const auto changed = [&] (const std::function<void (juce::AudioBuffer<float>&)>& change)
    {
        auto copy = plain;
        change (copy);
        return orlune::test::fingerprintOf (copy);
    };
    const double rms = std::sqrt ((std::pow (plain.getRMSLevel (0, 0, plain.getNumSamples()), 2.0)
                                   + std::pow (plain.getRMSLevel (1, 0, plain.getNumSamples()), 2.0))
                                  / 2.0);

    // A filter envelope (attack, decay, sustain, release) sweeps the heavy patch's cutoff down.
    const Settings sweep{{"FILTER_MODE_SWITCH", 0.0f}, {"FILTER1_ENV_AMOUNT", 3000.0f}, {"FILTER_DECAY", 0.2f}};
    const auto swept = orlune::test::fingerprintOf (renderReference (heavy, 0, sweep));
    EXPECT_EQ (orlune::test::differences (swept, orlune::test::fingerprintOf (renderReference (heavy, 0, sweep))),
               juce::String());
    const auto sweptWith = [&] (Settings more)
    {
        more.insert (more.begin(), sweep.begin(), sweep.end()); // the later setting wins
        return orlune::test::fingerprintOf (renderReference (heavy, 0, more));
    };

    struct Change
    {
        const char* name;
        const SoundFingerprint& reference;
        SoundFingerprint changed;
    };
    const Change changes[] = {
        {"gain 1.001", reference, changed ([] (auto& b) { b.applyGain (1.001f); })},
        {"noise at -60 dB", reference,
         changed (
             [rms] (auto& b)
             {
                 juce::Random random (60);
                 const auto level = (float)(rms * 1.0e-3 * std::sqrt (3.0)); // uniform noise of that RMS
                 for (int ch = 0; ch < b.getNumChannels(); ++ch)
                     for (int i = 0; i < b.getNumSamples(); ++i)
                         b.addSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
             })},
        {"a sample late", reference,
         changed (
             [] (auto& b)
             {
                 for (int ch = 0; ch < b.getNumChannels(); ++ch)
                 {
                     auto* x = b.getWritePointer (ch);
                     std::memmove (x + 1, x, sizeof (float) * (size_t)(b.getNumSamples() - 1));
                     x[0] = 0.0f;
                 }
             })},
        {"amplitude shape 1 % slower", reference,
         orlune::test::fingerprintOf (renderReference (defaultPatch, 0, {{"AMP_MSEG_TIME", 1.01f}}))},
        {"amplitude release 2 % longer", reference,
         orlune::test::fingerprintOf (renderReference (defaultPatch, 0, {{"AMP_MSEG_RELEASE_TIME", 0.051f}}))},
        {"cutoff 0.5 % higher", swept, sweptWith ({{"FILTER1_CUTOFF", 1.005f * 261.63f}})},
        {"filter decay 2 % longer", swept, sweptWith ({{"FILTER_DECAY", 0.204f}})},
    };
    for (const auto& change : changes)
        EXPECT_NE (orlune::test::differences (change.reference, change.changed), juce::String()) << change.name;
}
} // namespace
