/*
 * Opens a short-lived connection to the default X display, asks GLX for a matching frame-buffer
 * configuration, and keeps the yes or no in a static for later callers.
 */
#include "ui/performance/PerformanceGlAvailability.h"

#include <X11/Xlib.h>
#include <GL/glx.h>

namespace orlune::performance
{
namespace
{
bool probeDisplay()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    bool offered = false;
    int errorBase = 0, eventBase = 0;
    if (glXQueryExtension (display, &errorBase, &eventBase))
    {
        // The attributes JUCE's context asks for with the page's pixel format.
        const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8,
                                  GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16,
                                  GLX_STENCIL_SIZE, 0, None};
        int count = 0;
        if (auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes, &count))
        {
            offered = count > 0;
            XFree (configs);
        }
    }
    XCloseDisplay (display);
    return offered;
}
} // namespace

bool displayOffersPerformanceGlFormat()
{
    // The initialiser runs once, even when first calls overlap on several threads, so a display
    // that could not be opened is remembered as false too.
    static const bool offered = probeDisplay();
    return offered;
}
} // namespace orlune::performance
