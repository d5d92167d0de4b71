#pragma once

namespace orlune::performance
{
// Whether the X display can give the performance page the OpenGL surface it asks for: the
// server offers GLX and a double-buffered RGBA frame-buffer configuration with 8 bits per
// channel and a 16-bit depth buffer. JUCE's Linux context starts its render thread without
// this check and fails on it, so the page asks first. Answered once per process.
bool displayOffersPerformanceGlFormat();
} // namespace orlune::performance
