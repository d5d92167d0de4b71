#pragma once

#include <cstddef>
#include <vector>

namespace OrluneUI
{
// The framework draws a window's repainted area into an image in memory it shares with the X
// server, and blits each repainted rectangle to the window asking the server to answer once it
// has read it. It sends the blits with its next frame and draws nothing more until every answer
// has come, so it draws at most every second frame; and the answers, coming after the message
// thread has gone to sleep, woke it once or more for each drawing (eighty times a second on the
// synth page at rest). From this call on, each blit's pixels are copied into segments of shared
// memory of their own and sent from there at once, asking for no answer: the framework may draw
// into its image again on the next frame, and the server answers only a few times a second, as
// the copying moves from one segment to the next (WindowBlitsWithoutAnswers.cpp). As no blit is
// sent from the framework's image of a window any more, a window's image of 2 MB or more is
// drawn into memory of the app's own, marked for large pages, in place of the shared memory.
// Where the framework blits without shared memory (a display without the extension) nothing
// changes. Returns false without an X display. On the message thread, before the first window
// shows; a second call changes nothing.
bool sendWindowBlitsWithoutAnswers();

// The framework's images of the windows, drawn from this call on into memory of the app's own
// (no blit is sent from them): where each lies, to see how much of it is on large pages.
struct WindowImageMemory
{
    const char* address = nullptr;
    size_t bytes = 0;
};
std::vector<WindowImageMemory> windowImageMemory();
} // namespace OrluneUI
