// The framework's X11 declarations (its window system and its table of the X library's
// functions) come with juce_gui_basics.h only where this is defined before it, so this file
// builds without the precompiled headers and apart from the unity batches.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundation/desktop/WindowBlitsWithoutAnswers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace OrluneUI
{
namespace
{
#if JUCE_USE_XSHM
// Each blit's pixels are copied out of the framework's image into one of a few segments of
// memory shared with the server, one after the other, and sent from there: the framework may
// draw into its image again at once, and a segment is written again only after the server has
// read every blit sent from it. The server says so with an answer to a one-pixel blit into a
// pixmap of this file's (no window of the framework's), sent as the writing moves on from a
// segment: a few answers a second on a page whose pictures move, where there was one for each
// rectangle of each drawing. Should the server not have answered yet when a segment comes round
// again (it is busy for a long while), the writing waits for it.
constexpr size_t segmentBytes = size_t (1) << 20;
constexpr int segmentCount = 4;

struct Segment
{
    XShmSegmentInfo info{};
    bool attached = false;
    bool failed = false;
    size_t used = 0;
    unsigned long lastRequest = 0; // the last blit sent from it
};

// A drawing's blits go out together, once the drawing is done (a message to the thread itself,
// handled in the same wake-up): sending each alone woke the server for each.
struct Sending final : juce::AsyncUpdater
{
    ::Display* display = nullptr;
    void handleAsyncUpdate() override
    {
        if (display == nullptr)
            return;
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xFlush (display);
    }
};

// The framework drew a window at most every second frame while it waited for the answers, so
// the pictures that step on every frame were drawn 31 times a second; drawn on every frame they
// cost twice as much, for steps too small to see. A drawing still holds the window's next
// frame: its first blit stays counted as waiting until that frame's drawing has been passed by.
class HeldFrame final : public juce::ComponentPeer::VBlankListener, private juce::AsyncUpdater
{
public:
    ~HeldFrame() override
    {
        cancelPendingUpdate();
        if (auto* p = livePeer())
            p->removeVBlankListener (this);
    }

    // Whether this blit of `window`'s drawing is the one to hold.
    bool holdFor (::Window window)
    {
        if (holding)
            return false;
        auto* p = livePeer();
        if (p == nullptr || (::Window) p->getNativeHandle() != window)
        {
            if (p != nullptr)
                p->removeVBlankListener (this);
            p = peerOf (window);
            if (p == nullptr)
                return false;
            peer = p;
            peerId = p->getUniqueID();
            heldWindow = window;
            p->addVBlankListener (this);
        }
        holding = true;
        frameCame = false;
        return true;
    }

    // Neither holding nor listening to a window that still exists.
    bool isSpent() const { return !holding && livePeer() == nullptr; }

private:
    static juce::ComponentPeer* peerOf (::Window window)
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* p = juce::ComponentPeer::getPeer (i); p != nullptr && (::Window) p->getNativeHandle() == window)
                return p;
        return nullptr;
    }

    juce::ComponentPeer* livePeer() const
    {
        return peer != nullptr && juce::ComponentPeer::isValidPeer (peer) && peer->getUniqueID() == peerId ? peer : nullptr;
    }

    // The frame after the drawing: the framework passes its drawing by, then the hold goes.
    void onVBlank() override
    {
        if (holding && !std::exchange (frameCame, true))
            triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        if (!std::exchange (holding, false))
            return;
        if (livePeer() != nullptr)
            juce::XWindowSystem::getInstance()->removePendingPaintForWindow (heldWindow);
    }

    juce::ComponentPeer* peer = nullptr;
    juce::uint32 peerId = 0;
    ::Window heldWindow = 0;
    bool holding = false, frameCame = false;
};

// The framework's image of a window, which every blit now leaves through the segments: its
// memory is no longer shared with the server but the app's own, on large pages where the system
// gives them (keepOnLargePages below).
struct KeptWindowImage
{
    char* address = nullptr;
    size_t bytes = 0;
};

struct Blits
{
    Sending sending;
    std::map<::Window, HeldFrame> held;
    juce::X11Symbols::XShmPutImage frameworkBlit = nullptr;
    juce::X11Symbols::XShmCreateImage frameworkCreate = nullptr;
    juce::X11Symbols::XShmAttach frameworkAttach = nullptr;
    juce::X11Symbols::XShmDetach frameworkDetach = nullptr;
    std::array<Segment, segmentCount> segments;
    int current = 0;
    ::Pixmap answerPixmap = 0;
    int answerPixmapDepth = 0;
    std::vector<KeptWindowImage> kept;
    size_t bytesOfImageToAttach = 0; // the last image made, big enough to keep
    char* roomTop = nullptr;         // the mapping that holds the room's top (makeRoomOnABoundary)
    size_t roomTopBytes = 0;
};

Blits& blits()
{
    static Blits b;
    return b;
}

auto& x11() { return *juce::X11Symbols::getInstance(); }

bool attach (::Display* display, Segment& segment)
{
    if (segment.attached || segment.failed)
        return segment.attached;
    segment.failed = true;
    segment.info.shmid = shmget (IPC_PRIVATE, segmentBytes, IPC_CREAT | 0600);
    if (segment.info.shmid < 0)
        return false;
    segment.info.shmaddr = static_cast<char*> (shmat (segment.info.shmid, nullptr, 0));
    segment.info.readOnly = True;
    if (segment.info.shmaddr == reinterpret_cast<char*> (-1) || blits().frameworkAttach (display, &segment.info) == False)
    {
        shmctl (segment.info.shmid, IPC_RMID, nullptr);
        return false;
    }
    // Once the server holds it, the segment goes when both let go (the app's end included).
    x11().xSync (display, False);
    shmctl (segment.info.shmid, IPC_RMID, nullptr);
    segment.attached = true;
    segment.failed = false;
    return true;
}

bool serverHasRead (::Display* display, unsigned long request)
{
    return request == 0 || static_cast<long> (LastKnownRequestProcessed (display) - request) >= 0;
}

size_t rowBytesFor (const XImage& image, unsigned int width)
{
    const auto pad = image.bitmap_pad > 0 ? static_cast<size_t> (image.bitmap_pad) : size_t (32);
    return (width * static_cast<size_t> (image.bits_per_pixel) + pad - 1) / pad * (pad / 8);
}

// A header for `width` x `height` pixels at `data` in `segment`, laid out as the server reads
// them (rows padded as the image says).
XImage partOf (const XImage& image, Segment& segment, char* data, unsigned int width, unsigned int height)
{
    auto part = image;
    part.width = static_cast<int> (width);
    part.height = static_cast<int> (height);
    part.bytes_per_line = static_cast<int> (rowBytesFor (image, width));
    part.data = data;
    part.obdata = reinterpret_cast<char*> (&segment.info);
    return part;
}

// Asks the server to answer once it has read everything sent so far.
void askForAnswer (::Display* display, GC gc, const XImage& image, Segment& segment)
{
    auto& b = blits();
    if (b.answerPixmap == 0 || b.answerPixmapDepth != image.depth)
    {
        if (b.answerPixmap != 0)
            x11().xFreePixmap (display, b.answerPixmap);
        b.answerPixmap = x11().xCreatePixmap (display, x11().xDefaultRootWindow (display), 1, 1,
                                              static_cast<unsigned int> (image.depth));
        b.answerPixmapDepth = image.depth;
    }
    auto pixel = partOf (image, segment, segment.info.shmaddr, 1, 1);
    b.frameworkBlit (display, b.answerPixmap, gc, &pixel, 0, 0, 0, 0, 1, 1, True);
}

// The segment with room for `bytes`, moving on to the next (and asking for an answer about the
// one left) where the current one is full; null where none can be had.
Segment* segmentWithRoom (::Display* display, GC gc, const XImage& image, size_t bytes)
{
    auto& b = blits();
    auto* segment = &b.segments[(size_t) b.current];
    if (segment->attached && segment->used + bytes <= segmentBytes)
        return segment;
    if (segment->attached && segment->used > 0)
    {
        askForAnswer (display, gc, image, *segment);
        b.current = (b.current + 1) % segmentCount;
        segment = &b.segments[(size_t) b.current];
    }
    if (!attach (display, *segment))
        return nullptr;
    if (!serverHasRead (display, segment->lastRequest))
        x11().xSync (display, False);
    segment->used = 0;
    return segment;
}

bool isKeptWindowImage (const char* data)
{
    for (const auto& image : blits().kept)
        if (data >= image.address && data < image.address + image.bytes)
            return true;
    return false;
}

// Copies `height` rows of `width` pixels from (sourceX, sourceY) into a segment and sends them
// from there; false where no segment can be had.
bool sendThroughSegment (::Display* display, ::Drawable window, GC gc, const XImage& image, int sourceX, int sourceY,
                         int destinationX, int destinationY, unsigned int width, unsigned int height)
{
    auto& b = blits();
    const auto rowBytes = rowBytesFor (image, width);
    const auto bytes = (rowBytes * height + 63) & ~size_t (63);
    auto* segment = segmentWithRoom (display, gc, image, bytes);
    if (segment == nullptr)
        return false;

    auto* to = segment->info.shmaddr + segment->used;
    const auto bytesPerPixel = static_cast<size_t> (image.bits_per_pixel / 8);
    const auto* from = image.data + static_cast<size_t> (sourceY) * static_cast<size_t> (image.bytes_per_line)
                       + static_cast<size_t> (sourceX) * bytesPerPixel;
    for (unsigned int row = 0; row < height; ++row)
        std::memcpy (to + row * rowBytes, from + row * static_cast<size_t> (image.bytes_per_line), width * bytesPerPixel);

    auto part = partOf (image, *segment, to, width, height);
    b.frameworkBlit (display, window, gc, &part, 0, 0, destinationX, destinationY, width, height, False);
    segment->lastRequest = NextRequest (display) - 1;
    segment->used += bytes;
    b.sending.display = display;
    b.sending.triggerAsyncUpdate();
    return true;
}

Bool blitWithoutAnswer (::Display* display, ::Drawable window, GC gc, XImage* image, int sourceX, int sourceY,
                        int destinationX, int destinationY, unsigned int width, unsigned int height, bool)
{
    auto& b = blits();
    // The framework counted the blit as waiting for its answer just before; none will come.
    if (b.held.count ((::Window) window) == 0)
        for (auto it = b.held.begin(); it != b.held.end();) // the popups and tips that have gone
            it = it->second.isSpent() ? b.held.erase (it) : std::next (it);
    if (!b.held[(::Window) window].holdFor ((::Window) window))
        juce::XWindowSystem::getInstance()->removePendingPaintForWindow ((::Window) window);

    // A blit bigger than a segment (the whole window at once) goes in bands of rows.
    const auto rowBytes = rowBytesFor (*image, width);
    const auto rowsPerBand = image->bits_per_pixel % 8 == 0 && rowBytes > 0
                                 ? static_cast<unsigned int> (std::min<size_t> (height, segmentBytes / rowBytes))
                                 : 0u;
    unsigned int sent = 0;
    while (rowsPerBand > 0 && sent < height)
    {
        const auto rows = std::min (rowsPerBand, height - sent);
        if (!sendThroughSegment (display, window, gc, *image, sourceX, sourceY + (int) sent, destinationX,
                                 destinationY + (int) sent, width, rows))
            break;
        sent += rows;
    }
    if (sent == height)
        return True;

    // No segment to be had: what is left goes through the connection where the image is the
    // app's own, else from the framework's image, drawn into again once the server has read it.
    const auto left = height - sent;
    if (isKeptWindowImage (image->data))
    {
        x11().xPutImage (display, window, gc, image, sourceX, sourceY + (int) sent, destinationX,
                         destinationY + (int) sent, width, left);
        return True;
    }
    const auto blitted = b.frameworkBlit (display, window, gc, image, sourceX, sourceY + (int) sent, destinationX,
                                          destinationY + (int) sent, width, left, False);
    x11().xSync (display, False);
    return blitted;
}

// The framework's image of a window lay in memory shared with the server, on small pages: a
// frame at rest, writing a few rows of it in several places, missed an address translation on
// nearly every row. Its pixels reach the server through the segments alone now, so its memory is
// swapped, before anything is drawn into it, for memory of the app's own marked for large pages;
// the framework, which placed the shared memory where the system chose, is left to begin it on
// a large page's boundary (makeRoomOnABoundary).
constexpr size_t largePage = size_t (2) << 20;

void releaseRoomTop()
{
    auto& b = blits();
    if (b.roomTop != nullptr)
        munmap (b.roomTop, b.roomTopBytes);
    b.roomTop = nullptr;
    b.roomTopBytes = 0;
}

// Where the system would place a mapping of `bytes` now, and the free room below it reaches
// down to a large page's boundary, the room's top above that boundary's mapping is held until
// the framework has placed its image, so that the system places it on the boundary. Where
// anything else maps memory in between, the image lies where it falls, on fewer large pages.
void makeRoomOnABoundary (size_t bytes)
{
    auto& b = blits();
    constexpr int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    auto* probe = static_cast<char*> (mmap (nullptr, bytes, PROT_NONE, flags, -1, 0));
    if (probe == MAP_FAILED)
        return;
    auto* boundary = reinterpret_cast<char*> (reinterpret_cast<std::uintptr_t> (probe) & ~(largePage - 1));
    const auto below = static_cast<size_t> (probe - boundary);
    if (below == 0)
    {
        munmap (probe, bytes);
        return;
    }
    auto* room = mmap (boundary, below, PROT_NONE, flags | MAP_FIXED_NOREPLACE, -1, 0);
    if (room != MAP_FAILED)
        munmap (room, below);
    if (room != boundary)
    {
        munmap (probe, bytes);
        return;
    }
    munmap (probe, bytes - below);
    b.roomTop = probe + bytes - below;
    b.roomTopBytes = below;
}

size_t pageRounded (size_t bytes)
{
    const auto page = static_cast<size_t> (sysconf (_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

void keepOnLargePages (char* address, size_t bytes)
{
    // Swapped in one step: where the system refuses, the shared memory stays as it was.
    auto* own = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (own == MAP_FAILED)
        return;
    if (mremap (own, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, address) == MAP_FAILED)
    {
        munmap (own, bytes);
        return;
    }
    madvise (address, bytes, MADV_HUGEPAGE);
    blits().kept.push_back ({address, bytes});
}

XImage* createWindowImage (::Display* display, Visual* visual, unsigned int depth, int format, const char* data,
                           XShmSegmentInfo* info, unsigned int width, unsigned int height)
{
    auto& b = blits();
    releaseRoomTop();
    b.bytesOfImageToAttach = 0;
    auto* image = b.frameworkCreate (display, visual, depth, format, data, info, width, height);
    if (image != nullptr && data == nullptr && image->bits_per_pixel % 8 == 0)
        if (const auto bytes = pageRounded (static_cast<size_t> (image->bytes_per_line) * static_cast<size_t> (image->height));
            bytes >= largePage)
        {
            b.bytesOfImageToAttach = bytes;
            makeRoomOnABoundary (bytes);
        }
    return image;
}

Bool attachWindowImage (::Display* display, XShmSegmentInfo* info)
{
    auto& b = blits();
    releaseRoomTop();
    const auto bytes = std::exchange (b.bytesOfImageToAttach, size_t (0));
    const auto attached = b.frameworkAttach (display, info);
    if (attached && bytes > 0 && info->shmaddr != nullptr && info->shmaddr != reinterpret_cast<char*> (-1)
        && attach (display, b.segments[(size_t) b.current]))
        keepOnLargePages (info->shmaddr, bytes);
    return attached;
}

Bool detachWindowImage (::Display* display, XShmSegmentInfo* info)
{
    auto& b = blits();
    const auto detached = b.frameworkDetach (display, info);
    // The framework lets go of the shared memory after this: the app's own memory goes here.
    for (auto it = b.kept.begin(); it != b.kept.end(); ++it)
        if (it->address == info->shmaddr)
        {
            munmap (it->address, it->bytes);
            b.kept.erase (it);
            break;
        }
    return detached;
}
#endif
} // namespace

bool sendWindowBlitsWithoutAnswers()
{
   #if JUCE_USE_XSHM
    // Opens the display and fills the table of the X library's functions.
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (windowSystem == nullptr || !windowSystem->isX11Available() || windowSystem->getDisplay() == nullptr)
        return false;
    auto& symbols = x11();
    if (symbols.xShmPutImage != &blitWithoutAnswer)
    {
        auto& b = blits();
        b.frameworkBlit = std::exchange (symbols.xShmPutImage, &blitWithoutAnswer);
        b.frameworkCreate = std::exchange (symbols.xShmCreateImage, &createWindowImage);
        b.frameworkAttach = std::exchange (symbols.xShmAttach, &attachWindowImage);
        b.frameworkDetach = std::exchange (symbols.xShmDetach, &detachWindowImage);
    }
    return true;
   #else
    return false;
   #endif
}

std::vector<WindowImageMemory> windowImageMemory()
{
    std::vector<WindowImageMemory> memory;
   #if JUCE_USE_XSHM
    for (const auto& image : blits().kept)
        memory.push_back ({image.address, image.bytes});
   #endif
    return memory;
}
} // namespace OrluneUI
