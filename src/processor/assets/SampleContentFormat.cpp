// The sample content format: the content hash, the cache's names and paths, the canonical
// float WAV and the onset map. Pure functions of their inputs and the files they name.
#include "processor/assets/SampleAssetManager.h"

#include "core/FolderContainment.h"
#include "core/RelativeContentPath.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>

namespace ORLUNE::Sampling
{
namespace
{
constexpr char kMagic[] = "ORLUNE_SAMPLE_HASH_V1"; // 21 characters and the terminating zero byte
constexpr int kMagicSize = 22;
static_assert (sizeof (kMagic) == kMagicSize);
// 22 + 4 + 8 + 8 = 42 bytes: the magic at 0, the channel count at 22, the length at 26 and the
// rate at 34. The offsets written in HashStream's constructor must add up to this size.
constexpr int kHashHeaderSize = kMagicSize + 4 + 8 + 8;
constexpr int kWavHeaderSize = 44;
constexpr int kCacheWriteBufferSize = 32768;
constexpr const char* kCacheFolder = "Samples/User";

inline uint32_t canonicalBits (float value) noexcept
{
    // NaN has many bit patterns, so all of them, and both infinities, collapse to one value to
    // keep the hash and the file reproducible. Negative zero is finite and keeps its sign bit, so
    // it hashes differently from +0.
    if (! std::isfinite (value))
        return 0;
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

inline void putLE32 (uint8_t* out, uint32_t v) noexcept
{
    // Shifting instead of copying memory gives the same bytes on any host: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = (uint8_t)(v >> (8 * i));
}

inline void putLE64 (uint8_t* out, uint64_t v) noexcept
{
    for (int i = 0; i < 8; ++i)
        out[i] = (uint8_t)(v >> (8 * i));
}

inline void putLE16 (uint8_t* out, uint16_t v) noexcept
{
    out[0] = (uint8_t)v;
    out[1] = (uint8_t)(v >> 8);
}

// Writes frames [first, first + count) of the buffer interleaved as little-endian binary32,
// non-finite values as +0. `out` holds count x channels x 4 bytes.
void interleaveFrames (const juce::AudioBuffer<float>& buffer, int64_t first, int count, uint8_t* out) noexcept
{
    const int channels = buffer.getNumChannels();
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c, out += 4)
            putLE32 (out, canonicalBits (buffer.getSample (c, (int)(first + i))));
}

// The hashed byte stream, produced as SHA256 reads it: the header, then the frames.
class HashStream final : public juce::InputStream
{
public:
    // Holds references to the buffer and the stop function, so both must outlive the stream. The
    // rate goes in as its exact 64 bits, so 44100.0 and 44100.5 give different hashes although a
    // WAV header would round them to the same rate.
    HashStream (const juce::AudioBuffer<float>& source, double rate, const std::function<bool()>& stop)
        : buffer (source), shouldStop (stop), frameBytes (4 * source.getNumChannels()),
          total (kHashHeaderSize + (int64_t)frameBytes * source.getNumSamples())
    {
        std::memcpy (header, kMagic, kMagicSize);
        putLE32 (header + kMagicSize, (uint32_t)source.getNumChannels());
        putLE64 (header + kMagicSize + 4, (uint64_t)(int64_t)source.getNumSamples());
        uint64_t rateBits;
        std::memcpy (&rateBits, &rate, sizeof (rateBits));
        putLE64 (header + kMagicSize + 12, rateBits);
        chunk.allocate ((size_t)(kChunkFrames * frameBytes), false);
    }

    bool stopped() const noexcept { return wasStopped; }

    juce::int64 getTotalLength() override { return total; }
    bool isExhausted() override { return position >= total; }
    juce::int64 getPosition() override { return position; }
    // Seeking is refused because the chunk is only ever refilled forwards from `position`.
    bool setPosition (juce::int64) override { return false; }

    // Loops until the request is full or the data ends, since one request can span the header and
    // several chunks. A first read of 64 bytes takes 42 from the header in one pass and 22 sample
    // bytes in the next. It returns short only at the end or after a stop.
    int read (void* destination, int maxBytes) override
    {
        auto* out = static_cast<uint8_t*> (destination);
        int written = 0;
        while (written < maxBytes && position < total)
        {
            if (position < kHashHeaderSize)
            {
                const int n = (int)std::min<int64_t> (maxBytes - written, kHashHeaderSize - position);
                std::memcpy (out + written, header + position, (size_t)n);
                written += n;
                position += n;
                continue;
            }

            // Both counters start at 0, so the first read past the header also lands here and
            // fills the first chunk.
            if (chunkUsed == chunkSize && ! refill())
                break;
            const int n = std::min (maxBytes - written, chunkSize - chunkUsed);
            std::memcpy (out + written, chunk.getData() + chunkUsed, (size_t)n);
            chunkUsed += n;
            written += n;
            position += n;
        }
        return written;
    }

private:
    bool refill()
    {
        // Asked once per chunk, not per read. The digest then covers a truncated stream, and the
        // flag is what lets computeContentHash tell that from a finished one.
        if (shouldStop && shouldStop())
        {
            wasStopped = true;
            return false;
        }
        // Chunks hold whole frames and are used up before a refill, so the division is exact: in
        // stereo the second refill comes at position 42 + 65536, which is frame 8192. With no
        // channels `total` equals the header size, so read never gets here to divide by zero.
        const int64_t firstFrame = (position - kHashHeaderSize) / frameBytes;
        const int frames = (int)std::min<int64_t> (kChunkFrames, buffer.getNumSamples() - firstFrame);
        interleaveFrames (buffer, firstFrame, frames, static_cast<uint8_t*> (chunk.getData()));
        chunkSize = frames * frameBytes;
        chunkUsed = 0;
        return frames > 0;
    }

    static constexpr int kChunkFrames = 8192;
    const juce::AudioBuffer<float>& buffer;
    const std::function<bool()>& shouldStop;
    const int frameBytes;
    const int64_t total;
    uint8_t header[kHashHeaderSize];
    juce::HeapBlock<uint8_t> chunk;
    int chunkSize = 0;
    int chunkUsed = 0;
    int64_t position = 0;
    bool wasStopped = false;
};
} // namespace

juce::String SampleAssetManager::computeContentHash (const juce::AudioBuffer<float>& buffer, double sampleRate,
                                                     const std::function<bool()>& shouldStop)
{
    HashStream stream (buffer, sampleRate, shouldStop);
    const juce::SHA256 digest (stream);
    // Constructing the digest reads the stream to its end, so stopped() has its answer only after
    // that. A buffer without frames still hashes its header, which keeps the empty string free to
    // mean "stopped".
    return stream.stopped() ? juce::String() : digest.toHexString();
}

juce::String SampleAssetManager::sanitizeFileNameForCache (const juce::String& fileName,
                                                          const juce::String& nameWhenEmpty)
{
    auto name = fileName.trim();
    if (name.isEmpty())
        name = nameWhenEmpty;

    static constexpr const char* illegal = "\\/:*?\"<>|";
    // Separators are replaced too, so a name cannot add a level to the cache path: "a/b.wav"
    // becomes "a_b.wav". The substitute for an empty name passes through the same steps.
    for (const char* c = illegal; *c != 0; ++c)
        name = name.replaceCharacter ((juce::juce_wchar)*c, '_');

    if (! name.endsWithIgnoreCase (".wav"))
    {
        // Only the last extension is exchanged, so "kick.v2.aiff" becomes "kick.v2.wav". A dot in
        // first place is not an extension: ".aif" becomes ".aif.wav" instead of losing its whole
        // name. "Loop.WAV" never gets here and keeps its spelling.
        const int dot = name.lastIndexOfChar ('.');
        const auto stem = dot > 0 ? name.substring (0, dot) : name;
        name = stem + ".wav";
    }
    return name;
}

juce::String SampleAssetManager::makeRelativeCachePath (const juce::String& contentHash, const juce::String& sanitizedName)
{
    // Uses the same folder constant as resolveCachedCopy; if the two differed, stored paths would
    // be turned away when a sound is restored.
    return juce::String (kCacheFolder) + "/" + contentHash + "/" + sanitizedName;
}

bool SampleAssetManager::isRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info{};
    // stat follows links, which is why a link to a regular file passes. It also does not open the
    // file, so testing a pipe cannot block.
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::File SampleAssetManager::resolveCachedCopy (const juce::File& dataRoot, const juce::String& relativePath)
{
    return resolveCachedFileIn (dataRoot, relativePath, kCacheFolder);
}

juce::File SampleAssetManager::resolveCachedFileIn (const juce::File& dataRoot, const juce::String& relativePath,
                                                    const juce::String& cacheFolder)
{
    const auto raw = relativePath.trim();
    // getChildFile returns an absolute path as it stands and ignores the folder it is called on,
    // so such paths must be turned away before it is used.
    if (raw.isEmpty() || juce::File::isAbsolutePath (raw) || raw.startsWithChar ('\\') || raw.startsWithChar ('~'))
        return {};

    const auto normalised = orlune::normaliseRelativeContentPath (raw);
    // The steps are tested on the same normalised text that is used below. Any ".." left in it
    // rejects the path, even one that would lead back into the cache folder.
    for (const auto& step : juce::StringArray::fromTokens (normalised, "/", {}))
        if (step == "..")
            return {};

    const auto file = dataRoot.getChildFile (normalised);
    if (! orlune::pathResolvesInsideFolder (file, dataRoot.getChildFile (cacheFolder)) || ! isRegularFile (file))
        return {};
    return file;
}

bool SampleAssetManager::writeCanonicalFloatWav (const juce::File& target, const juce::AudioBuffer<float>& buffer,
                                                 double sampleRate, juce::String& error,
                                                 const std::function<bool()>& shouldStop, int64_t failAfterBytes,
                                                 FloatWavFailure* failure)
{
    error.clear();
    // Lets each failure path set `error`, record its step and leave with false in one statement;
    // `failure` may be null.
    const auto fail = [failure] (FloatWavFailure::Step step, const juce::String& reason)
    {
        if (failure != nullptr)
            *failure = {step, reason};
        return false;
    };
    const int channels = buffer.getNumChannels();
    const int64_t frames = buffer.getNumSamples();
    if ((channels != 1 && channels != 2) || frames < 1)
    {
        error = "Invalid canonical sample buffer.";
        return false;
    }

    const auto folder = target.getParentDirectory();
    // Also creates missing parents and succeeds when the folder is already there, so the first
    // copy under a new hash needs no preparation.
    if (! folder.createDirectory().wasOk())
    {
        error = "Could not create sample cache directory: " + folder.getFullPathName();
        return fail (FloatWavFailure::Folder, {});
    }

    // Written beside the target and moved over it: a failed rewrite (a full disk) leaves the
    // copy that saved sounds use as it was. The staging file goes on every failure path.
    juce::TemporaryFile staged (target, juce::TemporaryFile::useHiddenFile);
    {
        // The enclosing block closes this stream before the staging file is moved over the target.
        juce::FileOutputStream out (staged.getFile(), kCacheWriteBufferSize);
        if (! out.openedOk())
        {
            error = "Could not open sample cache file for writing: " + target.getFullPathName();
            return fail (FloatWavFailure::Open, out.getStatus().getErrorMessage());
        }

        // RIFF's size field counts everything after its own first 8 bytes, hence 36 + data: 1000
        // stereo frames give 8000 data bytes, a size field of 8036 and a file of 8044 bytes.
        const uint64_t dataBytes = (uint64_t)frames * (uint64_t)channels * 4u;
        // Clamped first because converting a double outside the range of uint32_t is undefined.
        // 44100.5 is a tie and becomes 44100.
        const auto rate = (uint32_t)std::clamp (std::nearbyint (sampleRate), 0.0, 4294967295.0);
        uint8_t header[kWavHeaderSize];
        std::memcpy (header, "RIFF", 4);
        putLE32 (header + 4, (uint32_t)(36u + dataBytes));
        std::memcpy (header + 8, "WAVEfmt ", 8);
        putLE32 (header + 16, 16);
        // Format code 3 is IEEE float. The derived fields must agree with it: stereo at 44100
        // gives 352800 bytes per second and 8 bytes per frame.
        putLE16 (header + 20, 3);
        putLE16 (header + 22, (uint16_t)channels);
        putLE32 (header + 24, rate);
        putLE32 (header + 28, (uint32_t)((uint64_t)channels * 4u * rate));
        putLE16 (header + 32, (uint16_t)(channels * 4));
        putLE16 (header + 34, 32);
        std::memcpy (header + 36, "data", 4);
        putLE32 (header + 40, (uint32_t)dataBytes);

        int64_t bytesWritten = 0;
        bool seamFailed = false;
        const auto write = [&] (const void* data, size_t size)
        {
            // A block that would cross the limit is refused whole. With a limit of 100 the 44-byte
            // header passes, then a chunk of 400 bytes is refused without any of it being written.
            // A negative limit turns the test off.
            if (failAfterBytes >= 0 && bytesWritten + (int64_t)size > failAfterBytes)
            {
                seamFailed = true;
                return false;
            }
            bytesWritten += (int64_t)size;
            return out.write (data, size);
        };

        bool ok = write (header, sizeof (header));
        constexpr int chunkFrames = 8192;
        juce::HeapBlock<uint8_t> chunk ((size_t)chunkFrames * (size_t)channels * 4u);
        for (int64_t first = 0; ok && first < frames; first += chunkFrames)
        {
            if (shouldStop && shouldStop())
            {
                error = "Sample cache write cancelled.";
                return fail (FloatWavFailure::Write, "cancelled");
            }
            const int n = (int)std::min<int64_t> (chunkFrames, frames - first);
            interleaveFrames (buffer, first, n, chunk.getData());
            ok = write (chunk.getData(), (size_t)n * (size_t)channels * 4u);
        }
        // The stream buffers its output, so a full disk may show only when the rest is flushed.
        // The status must therefore be read after this call.
        out.flush();

        if (! ok || out.getStatus().failed())
        {
            // A refusal by the limit never reaches the stream, whose status stays good, so the
            // reason has to be supplied here.
            const auto reason = seamFailed ? juce::String ("No space left on device")
                                           : out.getStatus().getErrorMessage();
            error = "Failed while writing sample cache file: " + target.getFullPathName() + ": " + reason;
            return fail (FloatWavFailure::Write, reason);
        }
    }

    if (! staged.overwriteTargetFileWithTemporary())
    {
        error = "Failed while writing sample cache file: " + target.getFullPathName() +
                ": the written copy could not be moved into place";
        return fail (FloatWavFailure::Move, {});
    }
    return true;
}

void SampleAssetManager::buildDeterministicOnsetMap (SampleAsset& asset)
{
    asset.onsets.clear();
    asset.onsetMapReady = false;

    const int channels = asset.buffer.getNumChannels();
    const int64_t n = asset.buffer.getNumSamples();
    // Too short to analyse counts as a finished result with no onsets. From 1024 samples on there
    // are at least three frames, the fewest that give a frame with a neighbour on both sides.
    if (channels < 1 || n < 1024)
    {
        asset.onsetMapReady = true;
        return;
    }

    constexpr int frameSize = 512;
    constexpr int hop = 256;
    constexpr size_t maxOnsets = 256;
    // Counts whole frames only: 1024 samples give (1024 - 512) / 256 + 1 = 3. Up to 255 samples at
    // the end belong to no frame.
    const int64_t frameCount = (n - frameSize) / hop + 1;

    std::vector<float> flux ((size_t)frameCount);
    double previousEnergy = 0.0;
    for (int64_t k = 0; k < frameCount; ++k)
    {
        double energy = 0.0;
        for (int i = 0; i < frameSize; ++i)
        {
            double mono = 0.0;
            for (int c = 0; c < channels; ++c)
            {
                const float v = asset.buffer.getSample (c, (int)(hop * k + i));
                mono += std::isfinite (v) ? (double)v : 0.0;
            }
            mono /= channels;
            energy += mono * mono;
        }
        energy /= frameSize;
        // Only rises in energy count; a decay gives 0. Frame 0 is compared with silence, so its
        // flux is its full energy. That value enters the mean and deviation, but the search below
        // starts at frame 1.
        flux[(size_t)k] = (float)std::max (0.0, energy - previousEnergy);
        previousEnergy = energy;
    }

    double sum = 0.0;
    for (const float f : flux)
        sum += f;
    const float mean = (float)(sum / (double)frameCount);
    double squares = 0.0;
    for (const float f : flux)
        squares += ((double)f - mean) * ((double)f - mean);
    const float deviation = (float)std::sqrt (squares / (double)frameCount);
    // The threshold adapts to the material. Flux values 0, 0, 0.4, 0 have mean 0.1 and deviation
    // about 0.173, so it is about 0.23 and only the third frame passes.
    const float threshold = 0.75f * deviation + mean;

    // The end frames are left out because the peak test reads both neighbours. Frames are visited
    // in time order, so when the limit is reached the earliest 256 onsets are kept, not the
    // strongest.
    for (int64_t k = 1; k <= frameCount - 2 && asset.onsets.size() < maxOnsets; ++k)
    {
        const float f = flux[(size_t)k];
        // The strict comparison on one side reports a run of equal peaks once, at its last frame,
        // and finds nothing in silence, where threshold and flux are all 0. The position is hop *
        // (k + 1), where the samples that frame k adds to frame k - 1 begin: k = 2 in 1280 samples
        // gives 768 / 1279, about 0.6.
        if (f >= threshold && f >= flux[(size_t)(k - 1)] && f > flux[(size_t)(k + 1)])
            asset.onsets.push_back ((float)((double)std::min<int64_t> (n - 1, hop * (k + 1)) / (double)(n - 1)));
    }
    asset.onsetMapReady = true;
}
} // namespace ORLUNE::Sampling
