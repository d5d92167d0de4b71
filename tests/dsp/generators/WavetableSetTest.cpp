/*
 * Checks how a WavetableSet takes in sample data, builds its band-limited mip levels from it and
 * reads them back. The loading tests encode audio in memory, damage header bytes where needed,
 * write the result to a temporary file and look at the frames, levels and refusal reason that
 * remain. The mipmap tests compare level contents with the source frames in the time and harmonic
 * domains. The readout tests then use those levels as references for getSample, and the last one
 * measures its aliasing with an FFT. Seeded noise and synthetic ramps keep the input the same on
 * each run.
 */
#include <gtest/gtest.h>

#include "core/SampleGuard.h"
#include "dsp/generators/WavetableSet.h"
#include "support/AllocationCounter.h"
#include "support/AudioFileBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <limits>

using orlune::test::findChunk;
using orlune::test::findWavDataChunk;
using orlune::test::putBigEndian32;
using orlune::test::putLittleEndian32;

namespace
{
// Must stay 2048 for the literal sample counts in the cases below, such as 2047 and 4097, to keep
// their meaning.
constexpr int N = WavetableSet::kFrameSize;

// One rising ramp from -1 to 1 - 2/N. It does not quite reach 1, so its mean is -1/N rather than
// 0, an offset that the level 0 check has to add back.
std::vector<float> sawFrame()
{
    std::vector<float> frame ((size_t)N);
    for (int s = 0; s < N; ++s)
        frame[(size_t)s] = 2.0f * (float)s / (float)N - 1.0f;
    return frame;
}

// Frames laid end to end, each a different deterministic noise so every level and
// every frame reads differently.
std::vector<float> noiseFrames (int count, int seed)
{
    // A fixed seed gives the same samples each time, so a test can compare two reads of sets built
    // from the same arguments.
    juce::Random random (seed);
    std::vector<float> samples ((size_t)(count * N));
    for (auto& v : samples)
        v = random.nextFloat() * 2.0f - 1.0f;
    return samples;
}

// A failed load is reported with EXPECT because ASSERT needs a void function; the caller then
// still receives the set, without usable frames.
WavetableSet makeSet (const std::vector<float>& samples)
{
    WavetableSet set;
    EXPECT_TRUE (set.loadFromFloatVector (samples, std::string ("test")));
    return set;
}

// Magnitude of harmonic h in one cycle of `size` samples.
double harmonicMagnitude (const float* cycle, int size, int h)
{
    // A single DFT bin. The factor 2 / size turns it into a sine's amplitude only for 0 < h < size
    // / 2: at either end the bin has no mirror twin and the result would be doubled, so callers
    // stop at size / 2 - 1.
    std::complex<double> sum;
    for (int s = 0; s < size; ++s)
        sum += (double)cycle[s] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * h * s / size);
    return std::abs (sum) * 2.0 / size;
}

juce::MemoryBlock encode (juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, int bits)
{
    juce::MemoryBlock block;
    // Held as a raw pointer because createWriterFor takes ownership only when it returns a writer.
    auto* stream = new juce::MemoryOutputStream (block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream, 44100.0, (unsigned int)audio.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
    {
        // No writer was made, so the stream is still owned here.
        delete stream;
        ADD_FAILURE() << "no writer";
        return block;
    }
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Destroying the writer completes the header and destroys the stream, which trims the block to
    // the bytes written. The block must not be returned before that.
    writer.reset();
    return block;
}

// Channel 0 is a ramp of period 1000 between -0.5 and 0.499. As 1000 does not divide the frame
// length, consecutive frames differ and a misplaced one shows.
juce::AudioBuffer<float> rampAudio (int channels, int length)
{
    juce::AudioBuffer<float> audio (channels, length);
    for (int s = 0; s < length; ++s)
    {
        audio.setSample (0, s, (float)(s % 1000) / 1000.0f - 0.5f);
        // The constant 0.75 lies outside the ramp's range, so a loader that read or mixed in
        // another channel would give visibly different samples.
        for (int c = 1; c < channels; ++c)
            audio.setSample (c, s, 0.75f);
    }
    return audio;
}

// Rewrites the granule position of an Ogg stream's last page, which is where a reader takes
// the stream's length from, and seals the page again with its CRC.
void claimOggLength (juce::MemoryBlock& block, uint64_t samples)
{
    auto* bytes = static_cast<uint8_t*> (block.getData());
    // Starts at the block size as the "not found" value, which the assertion after the search
    // rejects.
    size_t page = block.getSize();
    // Runs to the end so that the last match wins. The bound leaves room for the 27-byte fixed
    // page header, which is read next.
    for (size_t i = 0; i + 27 <= block.getSize(); ++i)
        if (std::memcmp (bytes + i, "OggS", 4) == 0)
            page = i;
    ASSERT_LT (page, block.getSize()) << "no Ogg page";

    // A page is its 27-byte header, a table of segment sizes whose entry count is in byte 26, and
    // the segments themselves. Two segments of 255 and 10 bytes give 27 + 2 + 265 = 294.
    size_t length = 27 + bytes[page + 26];
    for (int s = 0; s < bytes[page + 26]; ++s)
        length += bytes[page + 27 + (size_t)s];

    // The granule position is a 64-bit little-endian field at bytes 6 to 13 of the page.
    for (int i = 0; i < 8; ++i)
        bytes[page + 6 + (size_t)i] = (uint8_t)(samples >> (8 * i));

    // The page CRC: polynomial 0x04c11db7, no reflection, initial value 0, over the page with
    // its CRC field zeroed.
    putLittleEndian32 (block, page + 22, 0);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        // Each byte enters at the top of the register because this CRC runs from the most
        // significant bit down.
        crc ^= (uint32_t)bytes[page + i] << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    // Ogg decoders discard a page whose CRC does not match, so without this the changed length
    // would go unnoticed.
    putLittleEndian32 (block, page + 22, crc);
}

// Owns a temporary file that is deleted with the object, so it has to outlive each load from the
// file and each use of the reference that write returns.
struct TempAudioFile
{
    // The suffix gives the file its extension, which should match the encoding written to it.
    explicit TempAudioFile (const juce::String& suffix)
        : temp (suffix)
    {
    }
    // Replaces the whole content, so one object can serve many rounds without bytes of a longer
    // earlier file remaining.
    const juce::File& write (const juce::MemoryBlock& bytes)
    {
        EXPECT_TRUE (temp.getFile().replaceWithData (bytes.getData(), bytes.getSize()));
        return temp.getFile();
    }
    juce::TemporaryFile temp;
};
} // namespace

// One sample short of a frame is refused, exactly one frame loads, and 4097 samples give two
// frames with the last sample dropped.
TEST (WavetableSetLoading, FloatVectorKeepsWholeFramesOnly)
{
    struct Case
    {
        size_t samples;
        bool loaded;
        size_t frames;
    };
    for (const auto& c : {Case{2047, false, 0}, Case{2048, true, 1}, Case{4097, true, 2}})
    {
        std::vector<float> samples (c.samples);
        // Each sample holds its own index, so the first and last value of a frame prove where it
        // was cut. Floats represent these small integers exactly.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (float)i;

        WavetableSet set;
        EXPECT_EQ (set.loadFromFloatVector (samples, std::string ("Pad")), c.loaded) << c.samples;
        ASSERT_EQ (set.frames.size(), c.frames) << c.samples;
        EXPECT_EQ (set.mipmapsReady, c.loaded);
        EXPECT_EQ (set.mipLevels.size(), c.loaded ? (size_t)WavetableSet::kNumMipLevels : 0u);
        for (size_t f = 0; f < set.frames.size(); ++f)
        {
            ASSERT_EQ (set.frames[f].size(), (size_t)N);
            EXPECT_EQ (set.frames[f].front(), (float)(f * N));
            EXPECT_EQ (set.frames[f].back(), (float)(f * N + N - 1));
        }
    }
}

TEST (WavetableSetLoading, EmptyOrNullNameBecomesBasicShapes)
{
    const auto samples = sawFrame();
    WavetableSet set;
    // A leftover path from an earlier file; loading from memory has to clear it, or the set would
    // still point at a file it no longer reflects.
    set.sourceFile = juce::File ("/tmp/old.wav");
    set.loadFromFloatVector (samples, std::string());
    EXPECT_EQ (set.name, "Basic Shapes");
    EXPECT_EQ (set.sourceFile, juce::File());

    // A typed null goes in as the same argument type that the string literal below decays to.
    set.loadFromFloatVector (samples, static_cast<const char*> (nullptr));
    EXPECT_EQ (set.name, "Basic Shapes");
    set.loadFromFloatVector (samples, "Saw Stack");
    EXPECT_EQ (set.name, "Saw Stack");
}

// 10,000 samples make four whole frames (8192 samples); the remaining 1808 are dropped.
TEST (WavetableSetLoading, FileLoadsFirstChannelAsWholeFrames)
{
    const auto audio = rampAudio (2, 10000);
    juce::WavAudioFormat wav;
    TempAudioFile temp (".wav");
    // 32-bit WAV data is written as floats here, so the samples can be compared for exact
    // equality.
    const auto& file = temp.write (encode (wav, audio, 32));

    WavetableSet set;
    ASSERT_TRUE (set.loadFromFile (file));
    ASSERT_EQ (set.frames.size(), 4u);
    EXPECT_TRUE (set.mipmapsReady);
    EXPECT_EQ (set.mipLevels.size(), (size_t)WavetableSet::kNumMipLevels);
    EXPECT_EQ (set.name, file.getFileNameWithoutExtension().toStdString());
    EXPECT_EQ (set.sourceFile, file);
    for (int f = 0; f < 4; ++f)
        for (int s = 0; s < N; s += 97)
            EXPECT_EQ (set.frames[(size_t)f][(size_t)s], audio.getSample (0, f * N + s));
}

// A damaged float file: the frames, which the visualisers, the atlas, the generators and the
// raw fallback read as they are, hold no NaN, infinity or huge value; they pass the sample
// loader's guard, and every other sample stays as the file holds it (2.5 and -7 included: no
// normalisation).
TEST (WavetableSetLoading, NonFiniteAndHugeSamplesLoadBounded)
{
    auto audio = rampAudio (1, 2 * N);
    // Indices from N on land in frame 1: N + 5 is sample 5 there, which the checks at the end
    // read.
    const std::pair<int, float> poisoned[] = {
        {3, std::numeric_limits<float>::quiet_NaN()}, {700, std::numeric_limits<float>::infinity()},
        {701, -std::numeric_limits<float>::infinity()}, {N + 5, 1.0e30f}, {N + 6, -1.0e30f},
        {N + 7, 2.5f}, {N + 8, -7.0f},
    };
    for (const auto& [index, value] : poisoned)
        audio.setSample (0, index, value);
    juce::WavAudioFormat wav;
    TempAudioFile temp (".wav");

    WavetableSet set;
    ASSERT_TRUE (set.loadFromFile (temp.write (encode (wav, audio, 32))));
    ASSERT_EQ (set.frames.size(), 2u);
    // The guard applied to a copy of the input is the reference. Exact equality with it also
    // proves that ordinary samples pass through unchanged.
    auto expected = audio;
    orlune::SampleGuard::sanitize (expected);
    for (int f = 0; f < 2; ++f)
        for (int s = 0; s < N; ++s)
        {
            const float raw = set.frames[(size_t)f][(size_t)s];
            ASSERT_TRUE (std::isfinite (raw)) << f << " " << s;
            ASSERT_EQ (raw, expected.getSample (0, f * N + s)) << f << " " << s;
        }
    EXPECT_EQ (set.frames[1][5], orlune::SampleGuard::kLargestSample);
    EXPECT_EQ (set.frames[1][6], -orlune::SampleGuard::kLargestSample);
    EXPECT_EQ (set.frames[1][7], 2.5f);
    EXPECT_EQ (set.frames[1][8], -7.0f);
    EXPECT_EQ (set.frames[0][3], 0.0f);
    EXPECT_TRUE (std::isfinite (set.getSample (0.0f, 1.0f, 440.0f, 44100.0f, 0)));
}

TEST (WavetableSetLoading, RefusesUnreadableAndShortFiles)
{
    TempAudioFile garbage (".wav");
    // The 16 characters of the text without its terminator, with no RIFF header for the WAV reader
    // to find.
    juce::MemoryBlock text ("not audio at all", 16);
    WavetableSet set;
    EXPECT_FALSE (set.loadFromFile (garbage.write (text)));
    EXPECT_FALSE (set.loadFromFile (juce::File ("/nonexistent/table.wav")));
    EXPECT_FALSE (set.mipmapsReady);

    juce::WavAudioFormat wav;
    TempAudioFile shortFile (".wav");
    // Two frames are put in first, so that the empty result shows a refused load dropping old
    // content instead of leaving it in place.
    set.frames.assign (2, std::vector<float> ((size_t)N));
    // 2047 samples form a readable file that is one sample short of a frame.
    EXPECT_FALSE (set.loadFromFile (shortFile.write (encode (wav, rampAudio (1, 2047), 16))));
    EXPECT_TRUE (set.frames.empty());
}

// A header may claim any length; the loader must not believe one the file cannot hold,
// nor one beyond the 32-bit sample count it reads.
TEST (WavetableSetLoading, RefusesHeadersClaimingMoreThanTheFileHolds)
{
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;
    const auto mono = rampAudio (1, 10000);

    struct Case
    {
        const char* what;
        juce::String suffix;
        juce::MemoryBlock bytes;
    };
    std::vector<Case> cases;

    {
        auto bytes = encode (wav, mono, 16);
        // The chunk size follows the four-byte chunk id. At two bytes per sample, 2,000,000 bytes
        // claim 1,000,000 samples where 10,000 exist.
        putLittleEndian32 (bytes, findWavDataChunk (bytes) + 4, 2'000'000);
        cases.push_back ({"wav data chunk claims 1M samples", ".wav", bytes});
    }
    {
        auto bytes = encode (wav, mono, 8);
        // With 8-bit mono a sample is one byte, so this claims 4,294,967,280 samples, beyond the
        // signed 32-bit maximum of 2,147,483,647.
        putLittleEndian32 (bytes, findWavDataChunk (bytes) + 4, 0xfffffff0u);
        cases.push_back ({"wav claims more than a 32-bit count", ".wav", bytes});
    }
    {
        auto bytes = encode (wav, mono, 16);
        // The header still announces all 20,000 data bytes, but only about half of them remain.
        bytes.setSize (bytes.getSize() / 2);
        cases.push_back ({"truncated wav", ".wav", bytes});
    }
    {
        // STREAMINFO starts at byte 8; its total-sample count ends at byte 25.
        auto bytes = encode (flac, mono, 16);
        // The total is a 36-bit field; these four bytes are its low 32 bits, and the top four bits
        // stay zero.
        putBigEndian32 (bytes, 22, 500'000'000u);
        cases.push_back ({"flac claims 500M samples", ".flac", bytes});
        // The same buffer can be rewritten because the previous case already holds its own copy.
        putBigEndian32 (bytes, 22, 0xffff0000u);
        cases.push_back ({"flac claims more than a 32-bit count", ".flac", bytes});
    }

    for (auto& c : cases)
    {
        TempAudioFile temp (c.suffix);
        WavetableSet set;
        EXPECT_FALSE (set.loadFromFile (temp.write (c.bytes))) << c.what;
        EXPECT_TRUE (set.frames.empty()) << c.what;
        EXPECT_FALSE (set.mipmapsReady) << c.what;
    }

    // The untouched encodings load.
    for (auto* format : std::initializer_list<juce::AudioFormat*>{&wav, &flac})
    {
        TempAudioFile temp (format == &wav ? ".wav" : ".flac");
        WavetableSet set;
        EXPECT_TRUE (set.loadFromFile (temp.write (encode (*format, mono, 16))));
        EXPECT_EQ (set.frames.size(), 4u);
    }
}

// A compressed file's header may claim far more audio than its stream holds; the reader
// would pad the difference with silence. The loader decodes the stream to check the claim
// and refuses a file that holds less, or more than 4096 frames, before reading any audio.
TEST (WavetableSetLoading, RefusesCompressedFilesWhoseStreamHoldsLessThanTheirHeaderClaims)
{
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    juce::AiffAudioFormat aiff;
    const auto mono = rampAudio (1, 10000);
    // Compared word for word with the loader's reason, so rewording the message there means
    // changing it here.
    const juce::String lying ("its header claims more audio than the file holds");

    struct Case
    {
        const char* what;
        juce::String suffix;
        juce::MemoryBlock bytes;
        juce::String reason;
    };
    std::vector<Case> cases;
    // Both claims stay under the limit of 4096 frames, or 8,388,608 samples: 4,000,000 samples are
    // about 1953 frames. Only the check against the decoded stream can refuse them.
    for (const uint32_t claim : {30'000u, 4'000'000u})
    {
        // STREAMINFO starts at byte 8; its total-sample count ends at byte 25.
        auto bytes = encode (flac, mono, 16);
        putBigEndian32 (bytes, 22, claim);
        cases.push_back ({"flac claims more than it holds", ".flac", bytes, lying});
    }
    {
        auto bytes = encode (flac, mono, 16);
        // 9,000,000 samples are about 4394 frames. The stream holds less than that too, yet the
        // reason expected is the frame limit, so that check has to take precedence.
        putBigEndian32 (bytes, 22, 9'000'000u);
        cases.push_back ({"flac claims more than a table holds", ".flac", bytes, "it holds more than 4096 frames"});
    }
    {
        // Long enough for several audio pages: a lone page's granule only moves where the
        // stream starts.
        auto bytes = encode (ogg, rampAudio (1, 100'000), 16);
        // Three times the 100,000 samples that were encoded.
        claimOggLength (bytes, 300'000u);
        cases.push_back ({"ogg claims more than it holds", ".ogg", bytes, lying});
    }
    {
        // The frame count of COMM and the size of SSND both claim 30,000 frames.
        auto bytes = encode (aiff, mono, 16);
        // The frame count sits 10 bytes into COMM, after the 8-byte chunk header and the two-byte
        // channel count.
        putBigEndian32 (bytes, findChunk (bytes, "COMM") + 10, 30'000u);
        // The SSND size covers 8 bytes of offset and block size fields plus two bytes per mono
        // sample: 60,008 in all. Both chunks have to agree, or the claim would contradict itself.
        putBigEndian32 (bytes, findChunk (bytes, "SSND") + 4, 8u + 30'000u * 2u);
        cases.push_back ({"aiff claims more than it holds", ".aiff", bytes, lying});
    }

    for (auto& c : cases)
    {
        TempAudioFile temp (c.suffix);
        WavetableSet set;
        juce::String reason;
        EXPECT_FALSE (set.loadFromFile (temp.write (c.bytes), &reason)) << c.what;
        EXPECT_EQ (reason, c.reason) << c.what;
        EXPECT_TRUE (set.frames.empty()) << c.what;
    }

    // The honest encodings load all their whole frames.
    for (auto* format : std::initializer_list<juce::AudioFormat*>{&flac, &ogg, &aiff})
    {
        TempAudioFile temp (format->getFileExtensions()[0]);
        WavetableSet set;
        EXPECT_TRUE (set.loadFromFile (temp.write (encode (*format, mono, 16)))) << format->getFormatName();
        EXPECT_EQ (set.frames.size(), 4u) << format->getFormatName();
    }
}

// Corrupts a valid file 300 times and accepts either outcome, as long as the set is consistent
// afterwards: whole frames with levels after a load, no levels after a refusal.
TEST (WavetableSetLoading, SurvivesCorruptedHeaders)
{
    juce::WavAudioFormat wav;
    const auto valid = encode (wav, rampAudio (2, 3 * N + 100), 16);
    // The fixed seed makes a failing round reproducible.
    juce::Random random (20240611);
    TempAudioFile temp (".wav");

    for (int round = 0; round < 300; ++round)
    {
        auto bytes = valid;
        auto* data = static_cast<uint8_t*> (bytes.getData());
        const int flips = 1 + random.nextInt (4);
        // Only the first 64 bytes are hit, where the header is. A random byte may equal the old
        // one, so a round can leave the file valid.
        for (int i = 0; i < flips; ++i)
            data[random.nextInt (64)] = (uint8_t)random.nextInt (256);
        // About one round in four also cuts the file to a random length, which may be zero.
        if (random.nextInt (4) == 0)
            bytes.setSize ((size_t)random.nextInt ((int)bytes.getSize()));

        WavetableSet set;
        if (set.loadFromFile (temp.write (bytes)))
        {
            ASSERT_FALSE (set.frames.empty());
            // A sample takes at least one byte, so a set with more samples than the file has bytes
            // would have been built from a false claim.
            EXPECT_LE (set.frames.size() * (size_t)N, bytes.getSize());
            for (const auto& frame : set.frames)
                ASSERT_EQ (frame.size(), (size_t)N);
            EXPECT_TRUE (set.mipmapsReady);
        }
        else
        {
            EXPECT_FALSE (set.mipmapsReady);
        }
    }
}

TEST (WavetableSetMipmaps, LevelsFollowTheTablesAndAreDcFree)
{
    auto samples = sawFrame();
    const auto noise = noiseFrames (1, 3);
    for (const auto v : noise)
        samples.push_back (0.5f * v + 0.3f); // strong DC in frame 1
    const auto set = makeSet (samples);

    ASSERT_EQ (set.mipLevels.size(), (size_t)WavetableSet::kNumMipLevels);
    for (size_t i = 0; i < set.mipLevels.size(); ++i)
    {
        const auto& level = set.mipLevels[i];
        EXPECT_EQ (level.harmonicLimit, WavetableSet::kHarmonicLevels[i]);
        EXPECT_EQ (level.frameSize, WavetableSet::kFrameSizes[i]);
        // Frame sizes are powers of two, so an index can be wrapped with a bitwise AND.
        EXPECT_EQ (level.mask, level.frameSize - 1);
        // A level stores its frames end to end, frame f starting at f * frameSize. Storage for two
        // frames is therefore not usable for three.
        ASSERT_EQ (level.samples.size(), 2u * (size_t)level.frameSize);
        EXPECT_TRUE (WavetableSet::isMipLevelUsable (level, 2));
        EXPECT_FALSE (WavetableSet::isMipLevelUsable (level, 3));

        for (int f = 0; f < 2; ++f)
        {
            double sum = 0.0;
            for (int s = 0; s < level.frameSize; ++s)
                sum += level.samples[(size_t)(f * level.frameSize + s)];
            EXPECT_NEAR (sum / level.frameSize, 0.0, 1.0e-5) << "level " << i << " frame " << f;
        }
    }

    // Level 0 keeps every harmonic: only the mean is gone.
    for (int s = 0; s < N; s += 31)
        EXPECT_NEAR (set.mipLevels[0].samples[(size_t)s], samples[(size_t)s] + 1.0f / N, 1.0e-4);
}

TEST (WavetableSetMipmaps, SparseLevelsKeepOnlyTheirHarmonics)
{
    const auto saw = sawFrame();
    const auto set = makeSet (saw);

    // The sparse levels start at index 5, which holds 32 harmonics; each later level holds half as
    // many, down to one.
    for (size_t i = 5; i < set.mipLevels.size(); ++i)
    {
        const auto& level = set.mipLevels[i];
        const float* cycle = level.samples.data();
        // Stops below frameSize / 2, where harmonicMagnitude's scaling no longer holds.
        for (int h = 1; h <= level.frameSize / 2 - 1; ++h)
        {
            // Amplitude does not depend on how many samples a cycle has, so the full-length saw is
            // the reference for the shorter level. Above the limit nothing may remain.
            const double expected = h <= level.harmonicLimit ? harmonicMagnitude (saw.data(), N, h) : 0.0;
            EXPECT_NEAR (harmonicMagnitude (cycle, level.frameSize, h), expected, 1.0e-4)
                << "level " << i << " harmonic " << h;
        }
    }
}

// A square of ±2 exceeds the levels' peak limit of 1.25, so level 0 is scaled by 0.625. The limit
// applies to each level by itself, since removing harmonics changes the peak.
TEST (WavetableSetMipmaps, LoudFramesAreScaledPerLevelAndRawFramesKeepTheirValues)
{
    std::vector<float> square ((size_t)N);
    for (int s = 0; s < N; ++s)
        square[(size_t)s] = s < N / 2 ? 2.0f : -2.0f;
    const auto set = makeSet (square);

    float peak0 = 0.0f;
    for (const auto v : set.mipLevels[0].samples)
        peak0 = std::max (peak0, std::abs (v));
    EXPECT_NEAR (peak0, 1.25f, 1.0e-6f);

    for (const auto& level : set.mipLevels)
        for (const auto v : level.samples)
            ASSERT_LE (std::abs (v), 1.25f);

    // The scaling must not reach the raw frames, which still hold ±2.
    EXPECT_EQ (set.frames[0], square);
}

TEST (WavetableSetMipmaps, NonFiniteSamplesAndBadFramesAreContained)
{
    auto samples = sawFrame();
    samples[10] = std::numeric_limits<float>::quiet_NaN();
    samples[20] = std::numeric_limits<float>::infinity();
    samples[30] = -std::numeric_limits<float>::infinity();
    const auto set = makeSet (samples);
    ASSERT_TRUE (set.mipmapsReady);
    for (const auto& level : set.mipLevels)
        for (const auto v : level.samples)
            ASSERT_TRUE (std::isfinite (v));

    // A frame of the wrong length leaves the set without levels; reads stay in range.
    WavetableSet broken;
    // The short first frame is enough to deny levels to the whole set, although the second frame
    // is valid.
    broken.frames = {std::vector<float> (100, 0.5f), sawFrame()};
    broken.rebuildMipmaps();
    EXPECT_FALSE (broken.mipmapsReady);
    EXPECT_TRUE (broken.mipLevels.empty());
    // Position 0 selects the short frame, which reads as silence rather than past its end.
    EXPECT_EQ (broken.getSample (0.3f, 0.0f, 440.0f, 44100.0f, 1), 0.0f);
    // Position 1 selects the intact saw through the raw path: phase 0.25 is sample 512, and 2 *
    // 512 / 2048 - 1 = -0.5.
    EXPECT_NEAR (broken.getSample (0.25f, 1.0f, 440.0f, 44100.0f, 0), -0.5f, 1.0e-6f);

    WavetableSet empty;
    empty.rebuildMipmaps();
    EXPECT_FALSE (empty.mipmapsReady);
    EXPECT_EQ (empty.getSample (0.5f, 0.5f, 440.0f, 44100.0f, 1), 0.0f);
}

TEST (WavetableSetReadout, LevelChoiceFollowsPitch)
{
    const auto set = makeSet (noiseFrames (3, 7));
    const int frames = 3;

    struct Case
    {
        float sampleRate;
        float frequency;
        int richer; // level read alone, or the richer of a blended pair
        bool blended;
    };
    // A level is read alone once r reaches 1.4142 times its harmonic limit, for level 5 that is 32
    // * 1.4142 = 45.25. Between the limit and that point it is blended with the next poorer level.
    const Case cases[] = {
        {44100.0f, 440.0f, 5, false},  // r = 50.11 >= 45.25: level 5 alone
        {44100.0f, 690.0f, 6, false},  // r = 31.96 >= 22.63: level 6 alone
        {44100.0f, 1000.0f, 6, true},  // r = 22.05: level 6 blended into level 7
        {44100.0f, -1000.0f, 6, true}, // sign does not matter
        {32000.0f, 1000.0f, 7, false}, // r = 16 exactly: the next poorer level alone
        {44100.0f, 1760.0f, 7, false}, // r = 12.53
        {44100.0f, 20.0f, 0, true},    // r = 1102.5: level 0 blended into level 1
        {44100.0f, 5.0f, 0, false},    // r = 4410: every harmonic fits
        {44100.0f, 30000.0f, 10, false},
    };

    for (const auto& c : cases)
    {
        // The number of harmonics that fit below half the sample rate, at least 1: 30 kHz at 44.1
        // kHz gives 0.735, which is raised to 1 and reads the last level.
        const float r = std::max (1.0f, 0.5f * c.sampleRate / std::abs (c.frequency));
        const auto& richer = set.mipLevels[(size_t)c.richer];
        // Level 10 is the last one and has no poorer neighbour, so the index is clamped.
        const auto& poorer = set.mipLevels[(size_t)std::min (c.richer + 1, 10)];
        const float lower = (float)richer.harmonicLimit;
        // The weight of the richer level, 0 at its limit and 1 at 1.4142 times that. For 1000 Hz
        // at 44.1 kHz it is (22.05 - 16) / (22.63 - 16), about 0.91.
        const float x = (r - lower) / (1.41421354f * lower - lower);

        // With three frames, position 0.37 lies at 0.74 between frames 0 and 1, so the mix of
        // frames is covered as well as both ends.
        for (const float position : {0.0f, 0.37f, 1.0f})
        {
            for (const float phase : {0.0f, 0.1234f, 0.5f, 0.999f})
            {
                for (const int interpolation : {0, 1})
                {
                    const float b = WavetableSet::sampleFromMipLevel (richer, frames, phase, position, interpolation);
                    const float a = WavetableSet::sampleFromMipLevel (poorer, frames, phase, position, interpolation);
                    const float expected = c.blended ? a + (b - a) * x : b;
                    EXPECT_NEAR (set.getSample (phase, position, c.frequency, c.sampleRate, interpolation), expected,
                                 1.0e-6f)
                        << c.frequency << " Hz at " << c.sampleRate << ", phase " << phase << ", position " << position;
                }
            }
        }
    }
}

// A level that is not laid out as the mipmaps lay it out is never read: a damaged richer level
// falls back to the raw frames, a damaged poorer one leaves the richer level alone; also when
// the harmonics fit the richer level exactly, which reads the poorer level alone otherwise.
TEST (WavetableSetReadout, DamagedLevelsAreNeverRead)
{
    struct Case
    {
        float sampleRate;
        float frequency;
        int damaged;
        int expected; // the level read alone, -1 for the raw frames
    };
    const Case cases[] = {
        {44100.0f, 1000.0f, 6, -1}, // level 6 blended into level 7
        {44100.0f, 1000.0f, 7, 6},
        {32000.0f, 1000.0f, 6, -1}, // 16 harmonics fit exactly: level 7 alone when intact
        {32000.0f, 1000.0f, 7, 6},
    };

    for (const auto& c : cases)
    {
        auto set = makeSet (noiseFrames (3, 7));
        // One missing sample breaks the rule that a level holds exactly frames * frameSize
        // samples, which makes the level unusable.
        set.mipLevels[(size_t)c.damaged].samples.pop_back();

        for (const float position : {0.0f, 0.37f, 1.0f})
            for (const float phase : {0.0f, 0.1234f, 0.999f})
                for (const int interpolation : {0, 1})
                {
                    // Frequency 0 selects the raw frames, which gives the reference for the
                    // fallback.
                    const float expected =
                        c.expected < 0 ? set.getSample (phase, position, 0.0f, c.sampleRate, interpolation)
                                       : WavetableSet::sampleFromMipLevel (set.mipLevels[(size_t)c.expected], 3, phase,
                                                                           position, interpolation);
                    EXPECT_EQ (set.getSample (phase, position, c.frequency, c.sampleRate, interpolation), expected)
                        << c.frequency << " Hz at " << c.sampleRate << " with level " << c.damaged << " damaged";
                }
    }
}

TEST (WavetableSetReadout, RawReadInterpolatesAndWraps)
{
    // An impulse at sample 100 of frame 0, silence in frame 1.
    std::vector<float> samples ((size_t)(2 * N), 0.0f);
    samples[100] = 1.0f;
    const auto set = makeSet (samples);
    // Halfway between the impulse and the zero after it: linear gives 0.5, Catmull-Rom 9/16 =
    // 0.5625. With N a power of two, this phase and the same phase minus 3 are exact floats, so
    // wrapping adds no rounding error.
    const float between = 100.5f / N;

    struct Case
    {
        float phase, position, frequency, sampleRate;
        int interpolation;
        float expected;
    };
    // Positions are clamped to 0..1, so -1 reads the impulse frame and 2 the silent one. Position
    // 0.25 weights the impulse frame by 0.75, which turns 0.5 into 0.375.
    const Case cases[] = {
        {between, 0.0f, 0.0f, 44100.0f, 0, 0.5f},    // frequency 0 reads the raw frames
        {between, 0.0f, 0.0f, 44100.0f, 1, 0.5625f}, // Catmull-Rom over 0, 1, 0, 0
        {between, 0.0f, 0.0f, 44100.0f, 7, 0.5f},    // anything but 1 is linear
        {between - 3.0f, -1.0f, 0.0f, 44100.0f, 1, 0.5625f},
        {between, 0.25f, 440.0f, -44100.0f, 0, 0.375f}, // negative rate: raw; position mixes frames
        {between, 2.0f, std::nanf (""), 44100.0f, 0, 0.0f},
        {100.0f / N - 1.0f, 0.0f, 440.0f, std::numeric_limits<float>::infinity(), 0, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (set.getSample (c.phase, c.position, c.frequency, c.sampleRate, c.interpolation), c.expected,
                     1.0e-6f)
            << "phase " << c.phase << " position " << c.position << " frequency " << c.frequency;

    // Phase -0.25 reads phase 0.75 and a one-frame set reads its frame at every position.
    const auto single = makeSet (noiseFrames (1, 11));
    for (const float position : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        EXPECT_EQ (single.getSample (-0.25f, position, 440.0f, 44100.0f, 1),
                   single.getSample (0.75f, 0.0f, 440.0f, 44100.0f, 1));
}

TEST (WavetableSetReadout, AnyArgumentsStayInRangeWithoutAllocating)
{
    const auto set = makeSet (noiseFrames (5, 5));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.9999999 falls at index 2047.9998 of a full frame, so interpolation there needs the wrapped
    // first sample.
    const float odd[] = {nan,
                         inf,
                         -inf,
                         0.0f,
                         -0.0f,
                         1.0e-30f,
                         -1.0e-7f,
                         0.9999999f,
                         1.0f,
                         -1.0f,
                         1.0e30f,
                         -1.0e30f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::denorm_min()};

    float peak = 0.0f;
    bool allFinite = true;
    {
        // Counts allocations until the end of this block. The results are gathered in plain
        // variables meanwhile, because a test assertion inside the loops could allocate and spoil
        // the count.
        orlune::test::ScopedAllocationCount allocations;
        for (const float a : odd)
            for (const float b : odd)
                for (const int interpolation : {0, 1})
                {
                    const float values[] = {set.getSample (a, b, 440.0f, 44100.0f, interpolation),
                                            set.getSample (0.3f, 0.5f, a, b, interpolation),
                                            set.getSample (a, 0.5f, b, 48000.0f, interpolation),
                                            set.getSample (0.7f, a, 1000.0f, b, interpolation)};
                    for (const float v : values)
                    {
                        allFinite = allFinite && std::isfinite (v);
                        peak = std::max (peak, std::abs (v));
                    }
                }
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_TRUE (allFinite);
    // Level samples stay within 1.25, and Catmull-Rom can overshoot its input by a factor of 1.25
    // at most, which gives 1.5625. The bound leaves some room above that.
    EXPECT_LE (peak, 2.0f);
}

namespace
{
// Plays a one-frame saw set at 1760 Hz, 44.1 kHz for one second and returns the energy of
// everything that is not a harmonic of 1760 Hz relative to the fundamental, in dB.
double aliasEnergyDb (const WavetableSet& set, int interpolation)
{
    constexpr double sampleRate = 44100.0;
    // Harmonics above half the sample rate fold to places between the true ones: the 26th, at
    // 45,760 Hz, lands on 1660 Hz, 100 Hz from the fundamental, so it can be told apart.
    constexpr double frequency = 1760.0;
    constexpr int length = 44100;
    // 65,536 points hold the 44,100 samples, and the rest stays zero. Bins are about 0.67 Hz
    // apart.
    constexpr int order = 16;
    constexpr int fftSize = 1 << order;

    // The JUCE transform works in place and needs twice the FFT size.
    std::vector<float> data ((size_t)fftSize * 2, 0.0f);
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        // Four-term Blackman-Harris window: side lobes below -92 dB.
        const double w = 2.0 * juce::MathConstants<double>::pi * i / (length - 1);
        const double window =
            0.35875 - 0.48829 * std::cos (w) + 0.14128 * std::cos (2 * w) - 0.01168 * std::cos (3 * w);
        data[(size_t)i] =
            (float)(window * set.getSample ((float)phase, 0.0f, (float)frequency, (float)sampleRate, interpolation));
        phase += frequency / sampleRate;
        // Kept within 0..1 in double precision, so the cast to float does not lose accuracy as the
        // second goes on.
        phase -= std::floor (phase);
    }

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    // The window's main lobe reaches about 4 Hz to each side for one second of signal, so 12 Hz
    // takes in a harmonic's whole lobe and stays well short of the aliases 100 Hz away.
    constexpr double guardHz = 12.0;
    double fundamental = 0.0;
    double alias = 0.0;
    for (int k = 1; k <= fftSize / 2; ++k)
    {
        const double hz = k * sampleRate / fftSize;
        const double energy = (double)data[(size_t)k] * data[(size_t)k];
        const double harmonic = std::round (hz / frequency);
        const bool nearHarmonic = harmonic >= 1.0 && std::abs (hz - harmonic * frequency) <= guardHz;
        if (hz <= guardHz)
            continue; // DC is not aliasing
        // Harmonics above the first count on neither side of the ratio.
        if (nearHarmonic && harmonic == 1.0)
            fundamental += energy;
        else if (!nearHarmonic)
            alias += energy;
    }
    // These are energies, squared magnitudes, hence the factor 10 rather than 20.
    return 10.0 * std::log10 (alias / fundamental);
}
} // namespace

TEST (WavetableSetReadout, MipLevelsKeepAliasingFarBelowTheFundamental)
{
    const auto set = makeSet (sawFrame());
    // A copy with the same frames but no levels reads the raw frames at any pitch, which gives the
    // baseline without band limiting.
    auto raw = set;
    raw.clearMipmaps();

    const double linear = aliasEnergyDb (set, 0);
    const double cubic = aliasEnergyDb (set, 1);
    EXPECT_LE (linear, -40.0);
    EXPECT_LE (cubic, -50.0);
    // The absolute limits alone would not show that the levels are the cause; being 30 dB below
    // the raw reading with the same interpolation does.
    EXPECT_LE (linear, aliasEnergyDb (raw, 0) - 30.0);
    EXPECT_LE (cubic, aliasEnergyDb (raw, 1) - 30.0);
    RecordProperty ("aliasLinearDb", juce::String (linear, 1).toStdString());
    RecordProperty ("aliasCubicDb", juce::String (cubic, 1).toStdString());
}
