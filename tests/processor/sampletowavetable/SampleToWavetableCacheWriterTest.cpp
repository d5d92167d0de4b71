/*
 * Checks the writer that turns a finished conversion into a WAV file and a "metadata.json" in a
 * folder named after the conversion's id. The tests build a conversion and its source asset with
 * the helpers, write them below a temporary root and read back raw bytes, JSON or file counts. The
 * helpers use one fixed id, so repeated writes under one root share a folder, which the
 * failed-write test relies on.
 */
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/sampletowavetable/SampleToWavetableCacheWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace ORLUNE::Conversion;
using ORLUNE::GeneratedWT::SampleToWavetableCacheWriter;
using orlune::test::TempFolder;

namespace
{
const juce::String kId ("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// A finished conversion of `frames` frames with a fixed id.
ConvertResult converted (int frames, const juce::String& displayName, float value = 0.5f)
{
    // A frame is 2048 samples, all set to `value`. Two results with different values therefore
    // differ in their audio bytes even when id and name are the same.
    ConvertResult result;
    result.status = ConvertStatus::Succeeded;
    result.frames.assign ((size_t)frames * 2048, value);
    result.metadata.generatedId = kId;
    result.metadata.displayName = displayName;
    result.metadata.modeName = frames == 1 ? "Single Cycle" : "Texture 64";
    result.metadata.frameCount = frames;
    // 0.25 and 0.75 have exact binary forms, so the tests can compare them for equality after the
    // trip through JSON.
    result.metadata.regionStart01 = 0.25f;
    result.metadata.regionEnd01 = 0.75f;
    result.metadata.sourceSampleRate = 48000.0;
    result.metadata.sourceChannels = 2;
    // Too large for 32 bits, so a narrowing anywhere between the result and the JSON would change
    // it.
    result.metadata.sourceLengthSamples = 123456789012LL;
    return result;
}

ORLUNE::Sampling::SampleAsset source (double rate)
{
    ORLUNE::Sampling::SampleAsset asset;
    asset.sampleRate = rate;
    asset.contentHash = "abc";
    asset.displayName = "Voice.wav";
    asset.originalPath = "/samples/Voice.wav";
    return asset;
}

// Joins the bytes by hand, so the result does not depend on the byte order of the machine. There
// is no bounds check: the block must hold at least offset + 4 bytes.
uint32_t le32 (const juce::MemoryBlock& bytes, size_t offset)
{
    const auto* b = static_cast<const uint8_t*> (bytes.getData()) + offset;
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// A file that cannot be read gives an empty block and no error, so a missing file shows up as a
// size or content mismatch.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

// 64 frames make a 524332-byte WAV whose header carries the source rate limited to
// 8000..384000 Hz.
TEST (SampleToWavetableCacheWriter, WavFileLayoutAndRateClamp)
{
    TempFolder root;
    struct Case
    {
        double rate;
        uint32_t written;
    };
    // 500000 is lowered to 384000, 4000 is raised to 8000, and 44100.5 loses its fraction because
    // the header field is an integer.
    for (const auto c : {Case{48000.0, 48000}, Case{500000.0, 384000}, Case{4000.0, 8000}, Case{44100.5, 44100}})
    {
        const auto written = SampleToWavetableCacheWriter::write (root.get(), source (c.rate), {}, converted (64, "Pad"));
        ASSERT_TRUE (written.ok) << written.error;
        const auto bytes = bytesOf (written.wavFile);
        // 64 frames * 2048 samples * 4 bytes = 524288 bytes of audio, plus 44 bytes of header. An
        // ASSERT is used because the header reads below need those bytes to exist.
        ASSERT_EQ (bytes.getSize(), 524332u);
        // The RIFF size at offset 4 leaves out the first 8 bytes: 524332 - 8 = 524324. Offset 40
        // holds the size of the audio data alone.
        EXPECT_EQ (le32 (bytes, 4), 524324u);
        EXPECT_EQ (le32 (bytes, 40), 524288u);
        EXPECT_EQ (le32 (bytes, 24), c.written) << c.rate;
        // Bytes per second are the written rate times 4 bytes per sample, so this field has to use
        // the limited rate as well.
        EXPECT_EQ (le32 (bytes, 28), c.written * 4);
    }
}

// "metadata.json": the 17 keys in order with the descriptor's values, CR LF line ends; the
// display name keeps the characters its file name replaces.
TEST (SampleToWavetableCacheWriter, MetadataKeysOrderAndLineEnds)
{
    TempFolder root;
    const auto written = SampleToWavetableCacheWriter::write (root.get(), source (48000.0), {},
                                                             converted (1, "Lead: A/B " + juce::String::fromUTF8 ("\xe2\x80\x94") + " SC"));
    ASSERT_TRUE (written.ok) << written.error;
    // The colon and the slash each become an underscore, while the non-ASCII dash stays, so
    // replacement is limited to certain characters.
    EXPECT_EQ (written.wavFile.getFileName(), "Lead_ A_B " + juce::String::fromUTF8 ("\xe2\x80\x94") + " SC.wav");

    const auto text = written.metadataFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    // With the CR LF pairs removed, a remaining LF would be a line end written without its CR.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto json = juce::JSON::parse (text);
    ASSERT_TRUE (json.isObject());
    // The parsed object keeps its properties in file order, so joining the names checks order and
    // completeness in one comparison.
    juce::StringArray keys;
    for (const auto& property : json.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys.joinIntoString (","),
               "schemaVersion,generatedId,displayName,cacheRelativePath,metadataRelativePath,sourceSampleHash,"
               "sourceSampleDisplayName,sourceSampleOriginalPath,modeName,frameSize,frameCount,regionStart01,"
               "regionEnd01,sourceSampleRate,sourceChannels,sourceLengthSamples,missing");

    EXPECT_EQ ((int)json["schemaVersion"], 1);
    EXPECT_EQ (json["displayName"].toString(), "Lead: A/B " + juce::String::fromUTF8 ("\xe2\x80\x94") + " SC");
    // Both paths are relative to the root and use forward slashes, so they do not contain the
    // temporary folder.
    EXPECT_EQ (json["cacheRelativePath"].toString(), "Generated/Wavetables/" + kId + "/" + written.wavFile.getFileName());
    EXPECT_EQ (json["metadataRelativePath"].toString(), "Generated/Wavetables/" + kId + "/metadata.json");
    EXPECT_EQ (json["sourceSampleOriginalPath"].toString(), "/samples/Voice.wav");
    EXPECT_EQ ((int)json["frameSize"], 2048);
    EXPECT_EQ ((int)json["frameCount"], 1);
    EXPECT_DOUBLE_EQ ((double)json["regionEnd01"], 0.75);
    EXPECT_EQ ((juce::int64)json["sourceLengthSamples"], 123456789012LL);
    EXPECT_FALSE ((bool)json["missing"]);

    // The descriptor reads back as it was written.
    const auto back = ORLUNE::GeneratedWT::GeneratedWavetableDescriptor::fromJson (json);
    EXPECT_EQ (back.displayName, written.descriptor.displayName);
    EXPECT_EQ (back.sourceLengthSamples, 123456789012LL);
    EXPECT_EQ (back.regionStart01, 0.25f);
}

// A write that fails at either file leaves the files of an earlier write byte for byte, and
// leaves no staging file behind.
TEST (SampleToWavetableCacheWriter, FailedWriteKeepsTheEarlierFiles)
{
    TempFolder root;
    const auto first = SampleToWavetableCacheWriter::write (root.get(), source (48000.0), {}, converted (2, "Pad"));
    ASSERT_TRUE (first.ok);
    const auto wavBefore = bytesOf (first.wavFile);
    const auto metadataBefore = bytesOf (first.metadataFile);

    SampleToWavetableCacheWriter::Faults fullDisk;
    // Two frames need 2 * 2048 * 4 + 44 = 16428 bytes, so stopping after 1000 breaks off inside
    // the audio data. The name is the same as before, so the target is the earlier WAV, and the
    // other rate and value would make any overwrite visible.
    fullDisk.failWavAfterBytes = 1000;
    const auto wavFailed = SampleToWavetableCacheWriter::write (root.get(), source (44100.0), {},
                                                               converted (2, "Pad", -0.25f), fullDisk);
    EXPECT_FALSE (wavFailed.ok);
    EXPECT_TRUE (wavFailed.error.startsWith ("Failed while writing generated wavetable cache: ")) << wavFailed.error;

    // Another name: the new WAV goes beside the old one, the metadata write fails.
    SampleToWavetableCacheWriter::Faults readOnlyMetadata;
    // The metadata comes after the WAV, so this fault strikes when "Pad 2.wav" is already in
    // place, and the earlier metadata has to survive.
    readOnlyMetadata.failMetadataWrite = true;
    const auto metadataFailed = SampleToWavetableCacheWriter::write (root.get(), source (44100.0), {},
                                                                    converted (2, "Pad 2", -0.25f), readOnlyMetadata);
    EXPECT_FALSE (metadataFailed.ok);
    EXPECT_EQ (metadataFailed.error, "Could not write generated wavetable metadata.");

    EXPECT_EQ (bytesOf (first.wavFile), wavBefore);
    EXPECT_EQ (bytesOf (first.metadataFile), metadataBefore);
    EXPECT_EQ (first.wavFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 3)
        << "metadata.json, Pad.wav and Pad 2.wav, no staging file";
}

// Names of the cache's WAV files.
TEST (SampleToWavetableCacheWriter, FileNamesAndRefusals)
{
    struct Case
    {
        const char* name;
        const char* file;
    };
    // A blank name gets a default, an existing WAV extension keeps its case, and another extension
    // is replaced and not added to.
    for (const auto c : {Case{"  ", "Generated WT.wav"}, Case{"Loop.WAV", "Loop.WAV"}, Case{"Loop.aif", "Loop.wav"},
                         Case{"a:b/c", "a_b_c.wav"}})
        EXPECT_EQ (SampleToWavetableCacheWriter::sanitizeFileNameForCache (c.name), c.file) << c.name;

    TempFolder root;
    auto refused = converted (1, "Pad");
    // The frames and metadata are still filled in, so the status alone has to cause the refusal.
    refused.status = ConvertStatus::Cancelled;
    const auto written = SampleToWavetableCacheWriter::write (root.get(), source (48000.0), {}, refused);
    EXPECT_FALSE (written.ok);
    EXPECT_EQ (written.error, "No valid generated wavetable to cache.");
    // The refusal must come before the id's folder is created, so the cache gains no empty entry.
    EXPECT_FALSE (root.get().getChildFile (kId).exists());
}
