/*
 * These tests pin the byte formats and names that saved sounds depend on: the content hash, the
 * cache file name and path, the float WAV copy, cached path lookup and the onset map. Expected
 * bytes are built or read by hand and compared with what the SampleAssetManager statics return, so
 * a change of layout shows up even if writer and reader change together. Tests that touch the disk
 * work in their own TempFolder, and no manager or worker thread is started.
 */
#include "processor/assets/SampleFileFixtures.h"
#include "support/TempFolder.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>

using ORLUNE::Sampling::SampleAsset;
using ORLUNE::Sampling::SampleAssetManager;
using namespace orlune::test;

namespace
{
// Appends the raw bytes of a value, so the explicit template argument at each call fixes the field
// width: int32_t adds 4 bytes, int64_t and double 8, float 4.
template <typename T>
void appendLE (juce::MemoryBlock& block, T value)
{
    uint8_t bytes[sizeof (T)];
    std::memcpy (bytes, &value, sizeof (T)); // the test machine is little-endian
    block.append (bytes, sizeof (T));
}

// Decodes a whole file through the JUCE readers and hashes the floats with the rate the reader
// reports. A file no format accepts gives an empty string and leaves rate as it was, so callers
// must check the hash before using either.
juce::String hashOfDecodedFile (const juce::File& file, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    rate = reader->sampleRate;
    return SampleAssetManager::computeContentHash (buffer, rate);
}
} // namespace

// The hash covers exactly the tagged stream: magic and zero byte, channels, length and rate
// little-endian, then the frames interleaved, non-finite values as +0 and -0 kept.
TEST (SampleContentFormat, ContentHashIsSha256OfTheTaggedStream)
{
    juce::AudioBuffer<float> buffer (2, 3);
    const float left[] = {0.5f, std::numeric_limits<float>::quiet_NaN(), -0.0f};
    const float right[] = {-0.25f, std::numeric_limits<float>::infinity(), 1.0f};
    buffer.copyFrom (0, 0, left, 3);
    buffer.copyFrom (1, 0, right, 3);

    // The literal has 21 characters, so a length of 22 takes in its terminating zero as well.
    juce::MemoryBlock stream ("ORLUNE_SAMPLE_HASH_V1", 22); // 21 letters and the zero byte
    ASSERT_EQ (stream.getSize(), 22u);
    ASSERT_EQ (static_cast<const char*> (stream.getData())[21], 0);
    appendLE<int32_t> (stream, 2);
    appendLE<int64_t> (stream, 3);
    appendLE<double> (stream, 48000.0);
    // Frame by frame, left before right: the NaN and the infinity of frame 1 both appear as 0.0f,
    // while the -0.0f of frame 2 stays. With the 20 header bytes after the tag, the stream is 22 +
    // 20 + 24 = 66 bytes.
    for (const float v : {0.5f, -0.25f, 0.0f, 0.0f, -0.0f, 1.0f})
        appendLE<float> (stream, v);

    const auto expected = juce::SHA256 (stream).toHexString();
    const auto hash = SampleAssetManager::computeContentHash (buffer, 48000.0);
    EXPECT_EQ (hash, expected);
    EXPECT_EQ (hash.length(), 64);
    EXPECT_TRUE (hash.containsOnly ("0123456789abcdef"));

    // -0 keeps its sign in the stream: +0 in its place is other content.
    buffer.setSample (0, 2, 0.0f);
    // The rate is part of the stream too, so equal samples at another rate must also hash
    // differently, as the next check shows.
    EXPECT_NE (SampleAssetManager::computeContentHash (buffer, 48000.0), expected);
    EXPECT_NE (SampleAssetManager::computeContentHash (buffer, 44100.0),
               SampleAssetManager::computeContentHash (buffer, 48000.0));

    // A stop request ends the hash without a result.
    EXPECT_TRUE (SampleAssetManager::computeContentHash (pcm16Signal (100000), 48000.0, [] { return true; }).isEmpty());
}

// The hash follows the decoded audio, not the container: one 16-bit signal as WAV, AIFF and
// FLAC at one rate gives one hash.
TEST (SampleContentFormat, OneAudioInThreeContainersHasOneHash)
{
    TempFolder folder;
    const auto signal = pcm16Signal (3000);
    double rates[3] = {};
    juce::String hashes[3];
    const char* formats[] = {"wav", "aiff", "flac"};
    for (int k = 0; k < 3; ++k)
    {
        const auto file = folder / (juce::String ("take.") + formats[k]);
        writeWithFormat (file, formats[k], signal, 44100.0);
        hashes[k] = hashOfDecodedFile (file, rates[k]);
        // Two failed decodes would both give an empty hash and compare equal below, so each one
        // has to be ruled out here.
        ASSERT_TRUE (hashes[k].isNotEmpty()) << formats[k];
        EXPECT_EQ (rates[k], 44100.0);
    }
    EXPECT_EQ (hashes[0], hashes[1]);
    EXPECT_EQ (hashes[0], hashes[2]);
}

TEST (SampleContentFormat, CacheNamesAndPaths)
{
    // An existing .wav ending is kept in its own case and other extensions are replaced, but only
    // after the last dot. A leading dot does not count as the start of an extension, outer spaces
    // are trimmed, and a blank name becomes sample.wav. Each forbidden character turns into one
    // underscore, so the six in the last but one case give six.
    const std::pair<const char*, const char*> cases[] = {
        {"Kick 01.aif", "Kick 01.wav"}, {"loop.b.flac", "loop.b.wav"}, {"noext", "noext.wav"},
        {"a:b?.wav", "a_b_.wav"},       {"   ", "sample.wav"},          {"x.WAV", "x.WAV"},
        {"  pad.wav  ", "pad.wav"},     {"<|>*\"\\", "______.wav"},      {".hidden", ".hidden.wav"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ (SampleAssetManager::sanitizeFileNameForCache (in), out) << in;

    EXPECT_EQ (SampleAssetManager::makeRelativeCachePath ("ab12", "Kick 01.wav"), "Samples/User/ab12/Kick 01.wav");
}

// The cache copy: the 44-byte float header, rate rounded half to even, frames interleaved,
// non-finite values as 0.
TEST (SampleContentFormat, CanonicalFloatWavLayout)
{
    TempFolder folder;
    juce::AudioBuffer<float> buffer (2, 2);
    buffer.setSample (0, 0, 0.5f);
    buffer.setSample (1, 0, -1.0f);
    buffer.setSample (0, 1, std::numeric_limits<float>::infinity());
    buffer.setSample (1, 1, 0.25f);

    // Neither folder exists yet, so the writer has to create the parents itself.
    const auto file = folder / "deep/er/x.wav";
    juce::String error;
    ASSERT_TRUE (SampleAssetManager::writeCanonicalFloatWav (file, buffer, 44100.5, error)) << error;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), 44u + 16u);
    const auto* b = static_cast<const uint8_t*> (bytes.getData());
    // Assembles the value byte by byte, independent of host order; the casts come before the
    // shifts so that a high top byte cannot shift into the sign bit of an int.
    const auto le32 = [b] (int at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; };
    const auto le16 = [b] (int at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8; };
    EXPECT_EQ (std::memcmp (b, "RIFF", 4), 0);
    EXPECT_EQ (le32 (4), 36u + 16u);
    EXPECT_EQ (std::memcmp (b + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ (le32 (16), 16u);
    // Format tag 3 is IEEE float in WAV; integer PCM would be 1.
    EXPECT_EQ (le16 (20), 3u);
    EXPECT_EQ (le16 (22), 2u);
    EXPECT_EQ (le32 (24), 44100u) << "44100.5 rounds half to even";
    // Bytes per second follow the rounded rate, 2 * 4 * 44100 = 352800, and not the 44100.5 passed
    // in.
    EXPECT_EQ (le32 (28), 2u * 4u * 44100u);
    EXPECT_EQ (le16 (32), 8u);
    EXPECT_EQ (le16 (34), 32u);
    EXPECT_EQ (std::memcmp (b + 36, "data", 4), 0);
    EXPECT_EQ (le32 (40), 16u);
    float samples[4];
    std::memcpy (samples, b + 44, sizeof (samples));
    EXPECT_EQ (samples[0], 0.5f);
    EXPECT_EQ (samples[1], -1.0f);
    EXPECT_EQ (samples[2], 0.0f);
    EXPECT_EQ (samples[3], 0.25f);

    // Three channels are refused before any file is created, with an error text of their own.
    juce::AudioBuffer<float> three (3, 4);
    EXPECT_FALSE (SampleAssetManager::writeCanonicalFloatWav (folder / "y.wav", three, 48000.0, error));
    EXPECT_EQ (error, "Invalid canonical sample buffer.");
    EXPECT_FALSE ((folder / "y.wav").exists());
}

// A rewrite that fails part-way (a full disk) leaves the copy saved sounds use byte for byte
// as it was, and no staging file behind.
TEST (SampleContentFormat, FailedRewriteKeepsTheOldCacheFile)
{
    TempFolder folder;
    const auto file = folder / "Samples/User/h/take.wav";
    juce::String error;
    ASSERT_TRUE (SampleAssetManager::writeCanonicalFloatWav (file, pcm16Signal (5000), 48000.0, error));
    juce::MemoryBlock before;
    file.loadFileAsData (before);

    // The new audio would need 44 + 20000 * 2 * 4 = 160,044 bytes, so the 50000 passed last ends
    // the write part-way.
    EXPECT_FALSE (SampleAssetManager::writeCanonicalFloatWav (file, pcm16Signal (20000), 48000.0, error, {}, 50000));
    EXPECT_TRUE (error.startsWith ("Failed while writing sample cache file: " + file.getFullPathName() + ": ")) << error;

    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Counting hidden files as well catches a staging file whose name starts with a dot.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

// Stored cache paths name only regular files inside "Samples/User".
TEST (SampleContentFormat, CachedCopyResolvesOnlyInsideTheSampleCache)
{
    TempFolder root;
    const auto good = root / "Samples/User/h1/take.wav";
    good.create();
    (root / "Samples/User/h2/folder.wav").createDirectory();
    (root / "secret.wav").create();
    (root / "Samples/Other/x.wav").create();
    const auto pipe = root / "Samples/User/h3/pipe.wav";
    // mkfifo does not create missing folders, unlike File::create above.
    pipe.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto outsideLink = root / "Samples/User/h4/link.wav";
    outsideLink.getParentDirectory().createDirectory();
    (root / "secret.wav").createSymbolicLink (outsideLink, true);

    // The refused paths that climb out with .. lead to secret.wav, which exists, so they fail for
    // their location and not for a missing file. The absolute path is refused although it names
    // the good file.
    const std::pair<juce::String, bool> cases[] = {
        {"Samples/User/h1/take.wav", true},
        {"./Samples\\User/h1/take.wav", true},
        {"", false},
        {"Samples/User/h9/absent.wav", false},
        {"Samples/User/h2/folder.wav", false},
        {"Samples/User/../../secret.wav", false},
        {"Samples/User/h1/../../../secret.wav", false},
        {root.get().getChildFile ("Samples/User/h1/take.wav").getFullPathName(), false},
        {"Samples/Other/x.wav", false},
        {"Samples/User/h3/pipe.wav", false},
        {"Samples/User/h4/link.wav", false},
    };
    for (const auto& [path, found] : cases)
    {
        // A default-constructed File is the answer for not found.
        const auto file = SampleAssetManager::resolveCachedCopy (root.get(), path);
        EXPECT_EQ (file != juce::File(), found) << path;
        if (found)
        {
            EXPECT_EQ (file, good);
        }
    }
}

TEST (SampleContentFormat, OnsetMapBounds)
{
    // Builds a mono asset from a function of the sample index and runs the onset detection on it.
    const auto build = [] (int frames, const std::function<float (int)>& value)
    {
        SampleAsset asset;
        asset.buffer.setSize (1, frames);
        for (int i = 0; i < frames; ++i)
            asset.buffer.setSample (0, i, value (i));
        SampleAssetManager::buildDeterministicOnsetMap (asset);
        return asset;
    };

    // One sample short of three frames: the step at 501 yields no onset, yet the map still counts
    // as ready.
    const auto shortOne = build (1023, [] (int i) { return i > 500 ? 1.0f : 0.0f; });
    EXPECT_TRUE (shortOne.onsetMapReady);
    EXPECT_TRUE (shortOne.onsets.empty());

    // 1024 samples: three frames, so only frame 1 can be an onset, at 512 / 1023.
    const auto threeFrames = build (1024, [] (int i) { return i >= 384 && i < 768 ? 1.0f : 0.0f; });
    EXPECT_TRUE (threeFrames.onsetMapReady);
    ASSERT_EQ (threeFrames.onsets.size(), 1u);
    // Positions are fractions of the last sample index, hence 1023 and not 1024.
    EXPECT_FLOAT_EQ (threeFrames.onsets[0], 512.0f / 1023.0f);

    // Clicks every 4 frames (1024 samples) in 2^20 samples: far more than 256 peaks, the first
    // 256 kept in rising order.
    const auto busy = build (1 << 20, [] (int i) { return i % 1024 < 256 ? 1.0f : 0.0f; });
    ASSERT_EQ (busy.onsets.size(), 256u);
    EXPECT_TRUE (std::is_sorted (busy.onsets.begin(), busy.onsets.end()));
    // The signal holds 1024 clicks; the first 256 span 256 * 1024 of 2^20 samples, a quarter of
    // the length. Keeping a selection from the whole signal would go past 0.3.
    EXPECT_LT (busy.onsets.back(), 0.3f);
}
