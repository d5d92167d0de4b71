// The framework's X11 declarations (its window system and its table of the X library's
// functions) come with juce_gui_basics.h only where this is defined before it, so this file
// builds without the precompiled headers and apart from the unity batches.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundation/desktop/WindowBlitsWithoutAnswers.h"

#include <array>
#include <cstring>
#include <map>
#include <utility>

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

struct Blits
{
    Sending sending;
    std::map<::Window, HeldFrame> held;
    juce::X11Symbols::XShmPutImage frameworkBlit = nullptr;
    std::array<Segment, segmentCount> segments;
    int current = 0;
    ::Pixmap answerPixmap = 0;
    int answerPixmapDepth = 0;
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
    if (segment.info.shmaddr == reinterpret_cast<char*> (-1) || x11().xShmAttach (display, &segment.info) == False)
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

    const auto rowBytes = rowBytesFor (*image, width);
    const auto bytes = (rowBytes * height + 63) & ~size_t (63);
    auto* segment = image->bits_per_pixel % 8 == 0 && bytes <= segmentBytes ? segmentWithRoom (display, gc, *image, bytes)
                                                                           : nullptr;
    if (segment == nullptr)
    {
        // Too big for a segment (the whole window at once, a rare drawing): sent from the
        // framework's image, which is drawn into again only once the server has read it.
        const auto sent = b.frameworkBlit (display, window, gc, image, sourceX, sourceY, destinationX, destinationY,
                                           width, height, False);
        x11().xSync (display, False);
        return sent;
    }

    auto* to = segment->info.shmaddr + segment->used;
    const auto bytesPerPixel = static_cast<size_t> (image->bits_per_pixel / 8);
    const auto* from = image->data + static_cast<size_t> (sourceY) * static_cast<size_t> (image->bytes_per_line)
                       + static_cast<size_t> (sourceX) * bytesPerPixel;
    for (unsigned int row = 0; row < height; ++row)
        std::memcpy (to + row * rowBytes, from + row * static_cast<size_t> (image->bytes_per_line), width * bytesPerPixel);

    auto part = partOf (*image, *segment, to, width, height);
    const auto sent = b.frameworkBlit (display, window, gc, &part, 0, 0, destinationX, destinationY, width, height, False);
    segment->lastRequest = NextRequest (display) - 1;
    segment->used += bytes;
    b.sending.display = display;
    b.sending.triggerAsyncUpdate();
    return sent;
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
        blits().frameworkBlit = symbols.xShmPutImage;
        symbols.xShmPutImage = &blitWithoutAnswer;
    }
    return true;
   #else
    return false;
   #endif
}
} // namespace OrluneUI
