/*
 * Brings up an OpenGL context on a plain component and hands work to the context's thread. The
 * constructor only configures; waitForContext puts the window on the desktop, attaches the context
 * and pumps messages until newOpenGLContextCreated sets the shared flag. Once that has succeeded,
 * run queues work, and readPixels is called from inside such work.
 */
#include "ui/support/GlTestWindow.h"

#include "support/MessagePump.h"
#include "ui/performance/PerformanceGlAvailability.h"
#include "ui/support/BareXServer.h"

#include <cstdlib>
#include <memory>

namespace orlune::test::ui
{
void limitSoftwareRendererThreads()
{
    setenv ("LP_NUM_THREADS", "2", 0);
}

GlTestWindow::GlTestWindow (int width, int height)
{
    limitSoftwareRendererThreads();
    ignoreXErrorsOnABareServer();
    surface.setBounds (0, 0, width, height);
    surface.setOpaque (true);
    context.setRenderer (this);
    context.setContinuousRepainting (false);
    // With this off and renderOpenGL empty, the context paints nothing over what the queued work
    // draws.
    context.setComponentPaintingEnabled (false);
    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    context.setPixelFormat (juce::OpenGLPixelFormat (8, 8, 16, 0));
}

GlTestWindow::~GlTestWindow()
{
    // Detach first: it ends the GL thread's use of this renderer and of the surface while both
    // still exist.
    context.detach();
    surface.removeFromDesktop();
}

bool GlTestWindow::waitForContext (juce::String& whyNot)
{
    // Asked before the window exists, so an unsuitable display fails at once instead of after the
    // 60-second wait.
    if (! orlune::performance::displayOffersPerformanceGlFormat())
    {
        whyNot = "the display offers no GLX frame-buffer configuration of the page's format";
        return false;
    }
    surface.addToDesktop (0);
    surface.setVisible (true);
    context.attachTo (surface);
    if (! orlune::test::pumpMessagesUntil ([this] { return created.load(); }, 60000))
    {
        whyNot = "no OpenGL 3.2 core context came up";
        return false;
    }
    return true;
}

void GlTestWindow::newOpenGLContextCreated()
{
    created = true;
}

bool GlTestWindow::run (std::function<void (juce::OpenGLContext&)> work)
{
    // Shared with the queued lambda, so work that finishes after the 120-second timeout still
    // stores into a live flag. Whatever `work` captures by reference must live as long.
    auto done = std::make_shared<std::atomic<bool>> (false);
    context.executeOnGLThread (
        [work = std::move (work), done] (juce::OpenGLContext& c)
        {
            work (c);
            done->store (true);
        },
        false);
    return orlune::test::pumpMessagesUntil ([done] { return done->load(); }, 120000);
}

juce::Image GlTestWindow::readPixels (int width, int height)
{
    using namespace juce::gl;
    std::vector<juce::uint8> rgba ((size_t)(width * height * 4));
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // OpenGL's first row is the bottom one: with a height of 4, image row 0 reads buffer
            // row 3.
            const auto* p = rgba.data() + ((size_t)(height - 1 - y) * (size_t)width + (size_t)x) * 4;
            image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2], p[3]));
        }
    return image;
}
} // namespace orlune::test::ui
