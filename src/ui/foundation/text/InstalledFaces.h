#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces installed on the system, as fontconfig knows them, for characters the
// interface's own faces cannot draw (a name in Chinese letters, a symbol). Message thread.
namespace orlune::ui
{
// The installed face fontconfig prefers for `character` among those that have an outline for
// it, in the weight asked for where there is a choice; null when no installed face has it. A
// face is read from its file once and kept for the life of the program. Each call asks
// fontconfig: callers keep the answer.
juce::Typeface::Ptr findInstalledFaceWith (juce::juce_wchar character, bool bold);

// How many times findInstalledFaceWith has asked fontconfig, for the tests of the callers'
// keeping.
int installedFaceLookups() noexcept;
} // namespace orlune::ui
