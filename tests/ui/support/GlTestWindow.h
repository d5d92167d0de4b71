#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <functional>

namespace orlune::test::ui
{
// A real window on the test's X display with an OpenGL context of the performance page's
// format (3.2 core, RGBA 8 bits, 16-bit depth) attached to it, to run GL work on the context's
// thread. Mesa's software renderer is asked for few threads: the tests run side by side.
// Message thread.
class GlTestWindow : private juce::OpenGLRenderer
{
public:
    GlTestWindow (int width, int height);
    ~GlTestWindow() override;

    // Waits for the context. False, with the reason in `whyNot`, when the display offers no
    // OpenGL of the format or none came up.
    bool waitForContext (juce::String& whyNot);

    // Runs `work` on the GL thread with the context current and waits for it (false on
    // timeout).
    bool run (std::function<void (juce::OpenGLContext&)> work);

    // The default framebuffer's pixels (the part `width` x `height` from the bottom left),
    // top row first. GL thread.
    static juce::Image readPixels (int width, int height);

    juce::Component& component() { return surface; }

private:
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    juce::Component surface;
    juce::OpenGLContext context;
    std::atomic<bool> created{false};
};

// Sets Mesa's software renderer to a few threads unless the environment already chose. Call
// before the first context of the process comes up.
void limitSoftwareRendererThreads();
} // namespace orlune::test::ui
