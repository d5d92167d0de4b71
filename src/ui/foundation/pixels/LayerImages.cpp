#include "ui/foundation/pixels/LayerImages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/mman.h>
#endif

namespace orlune::ui
{
namespace
{
constexpr std::size_t largePage = std::size_t (2) << 20;
constexpr std::size_t chunkBytes = 4 * largePage;
constexpr std::size_t grain = 64; // each image's pixels start on a cache line

std::size_t roundUp (std::size_t bytes, std::size_t to) noexcept { return (bytes + to - 1) / to * to; }

// Memory mapped on large-page boundaries and marked for large pages, in chunks; each chunk
// hands out pieces first-fit and joins the pieces given back with their free neighbours. An
// image too big for a chunk gets a mapping of its own. Any thread (images are made on the
// message thread and on the interface's worker threads alike).
class LargePageArena
{
public:
    void* allocate (std::size_t bytes)
    {
        if (!enabled)
            return nullptr;
        bytes = roundUp (juce::jmax (bytes, std::size_t (1)), grain);
        const std::scoped_lock hold (lock);
        if (bytes > chunkBytes / 2)
        {
            auto chunk = map (roundUp (bytes, largePage));
            if (chunk == nullptr)
                return nullptr;
            chunk->freePieces.clear();
            chunk->ownMapping = true;
            chunk->used = chunk->size;
            used += chunk->size;
            auto* at = chunk->base;
            chunks.push_back (std::move (chunk));
            return at;
        }
        for (auto& chunk : chunks)
            if (!chunk->ownMapping)
                if (auto* at = takeFrom (*chunk, bytes))
                {
                    used += bytes;
                    return at;
                }
        auto chunk = map (chunkBytes);
        if (chunk == nullptr)
            return nullptr;
        auto* at = takeFrom (*chunk, bytes);
        chunks.push_back (std::move (chunk));
        used += bytes;
        return at;
    }

    void release (void* pointer, std::size_t bytes)
    {
        bytes = roundUp (juce::jmax (bytes, std::size_t (1)), grain);
        auto* at = static_cast<char*> (pointer);
        const std::scoped_lock hold (lock);
        const auto owner = std::find_if (chunks.begin(), chunks.end(), [at] (const auto& chunk)
                                         { return at >= chunk->base && at < chunk->base + chunk->size; });
        jassert (owner != chunks.end());
        if (owner == chunks.end())
            return;
        auto& chunk = **owner;
        if (chunk.ownMapping)
        {
            used -= chunk.size;
            unmap (owner);
            return;
        }
        giveBack (chunk, (std::size_t) (at - chunk.base), bytes);
        used -= bytes;
        // An empty chunk goes back to the system unless it is the only one left.
        if (chunk.used == 0 && chunks.size() > 1)
            unmap (owner);
    }

    LayerImageMemory memory()
    {
        const std::scoped_lock hold (lock);
        return {used, mapped, enabled};
    }

private:
    struct Chunk
    {
        char* base = nullptr;
        std::size_t size = 0, used = 0;
        bool ownMapping = false; // one image's alone
        std::map<std::size_t, std::size_t> freePieces; // offset -> bytes
    };

    std::unique_ptr<Chunk> map (std::size_t bytes)
    {
#if JUCE_LINUX || JUCE_BSD
        // One large page more than asked, then the ends cut off, so that the chunk begins on a
        // large-page boundary.
        const auto reserved = bytes + largePage;
        void* region = mmap (nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            return nullptr;
        auto* start = static_cast<char*> (region);
        auto* aligned = reinterpret_cast<char*> (roundUp (reinterpret_cast<std::uintptr_t> (start), largePage));
        if (aligned > start)
            munmap (start, (std::size_t) (aligned - start));
        if (auto* end = aligned + bytes; end < start + reserved)
            munmap (end, (std::size_t) (start + reserved - end));
 #ifdef MADV_HUGEPAGE
        madvise (aligned, bytes, MADV_HUGEPAGE); // a hint: where refused, small pages serve
 #endif
        auto chunk = std::make_unique<Chunk>();
        chunk->base = aligned;
        chunk->size = bytes;
        chunk->freePieces[0] = bytes;
        mapped += bytes;
        return chunk;
#else
        juce::ignoreUnused (bytes);
        return nullptr;
#endif
    }

    void unmap (std::vector<std::unique_ptr<Chunk>>::iterator owner)
    {
#if JUCE_LINUX || JUCE_BSD
        munmap ((*owner)->base, (*owner)->size);
#endif
        mapped -= (*owner)->size;
        chunks.erase (owner);
    }

    static void* takeFrom (Chunk& chunk, std::size_t bytes)
    {
        for (auto it = chunk.freePieces.begin(); it != chunk.freePieces.end(); ++it)
        {
            if (it->second < bytes)
                continue;
            const auto offset = it->first;
            const auto left = it->second - bytes;
            chunk.freePieces.erase (it);
            if (left > 0)
                chunk.freePieces[offset + bytes] = left;
            chunk.used += bytes;
            return chunk.base + offset;
        }
        return nullptr;
    }

    static void giveBack (Chunk& chunk, std::size_t offset, std::size_t bytes)
    {
        chunk.used -= bytes;
        auto next = chunk.freePieces.lower_bound (offset);
        if (next != chunk.freePieces.end() && next->first == offset + bytes)
        {
            bytes += next->second;
            next = chunk.freePieces.erase (next);
        }
        if (next != chunk.freePieces.begin())
        {
            auto before = std::prev (next);
            if (before->first + before->second == offset)
            {
                before->second += bytes;
                return;
            }
        }
        chunk.freePieces.emplace_hint (next, offset, bytes);
    }

#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer watches the heap's blocks, not mapped memory: under it the
    // images stay on the heap, so that a write past an image's end is caught.
    static constexpr bool enabled = false;
#else
    static constexpr bool enabled = true;
#endif
    std::mutex lock;
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::size_t used = 0, mapped = 0;
};

LargePageArena& arena()
{
    // Never destroyed, so that it outlives the images any static holds.
    static auto* pages = new LargePageArena();
    return *pages;
}

// As the framework's software pixels (the same strides and renderer), in the arena's memory.
class LayerPixelData final : public juce::ImagePixelData
{
public:
    LayerPixelData (juce::Image::PixelFormat format, int w, int h, bool clearImage)
        : ImagePixelData (format, w, h)
        , pixelStride (format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1))
        , lineStride ((pixelStride * juce::jmax (1, w) + 3) & ~3)
        , bytes ((std::size_t) lineStride * (std::size_t) juce::jmax (1, h))
    {
        pixels = static_cast<juce::uint8*> (arena().allocate (bytes));
        if (pixels != nullptr)
        {
            if (clearImage)
                std::memset (pixels, 0, bytes);
        }
        else
        {
            fallback.allocate (bytes, clearImage);
            pixels = fallback.get();
        }
    }

    ~LayerPixelData() override
    {
        if (fallback == nullptr && pixels != nullptr)
            arena().release (pixels, bytes);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const auto offset = (std::size_t) x * (std::size_t) pixelStride + (std::size_t) y * (std::size_t) lineStride;
        bitmap.data = pixels + offset;
        bitmap.size = (std::size_t) (height * lineStride) - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    ImagePixelData::Ptr clone() override
    {
        auto* copy = new LayerPixelData (pixelFormat, width, height, false);
        std::memcpy (copy->pixels, pixels, (std::size_t) lineStride * (std::size_t) height);
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<LayerImageType>(); }

private:
    const int pixelStride, lineStride;
    const std::size_t bytes;
    juce::uint8* pixels = nullptr;
    juce::HeapBlock<juce::uint8> fallback;

    JUCE_LEAK_DETECTOR (LayerPixelData)
};
} // namespace

juce::ImagePixelData::Ptr LayerImageType::create (juce::Image::PixelFormat format, int width, int height,
                                                  bool clearImage) const
{
    return *new LayerPixelData (format, width, height, clearImage);
}

int LayerImageType::getTypeID() const
{
    return 0x4f4c4931; // the framework's own types use small numbers
}

const LayerImageType& layerImageType()
{
    static const LayerImageType type;
    return type;
}

LayerImageMemory layerImageMemory()
{
    return arena().memory();
}
} // namespace orlune::ui
