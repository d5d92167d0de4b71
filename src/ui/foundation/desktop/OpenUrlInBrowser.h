#pragma once

#include <juce_core/juce_core.h>

namespace orlune::ui
{
// True for an address the interface may hand to the desktop's browser: an "https:" URL with
// a host and no whitespace or control characters. Anything else (empty, "http:", "file:",
// a bare word) is refused. Any thread.
bool isBrowsableUrl (const juce::String& url);

// Opens an "https:" URL in the desktop's default browser: `xdg-open` with the URL as its one
// argument, never through a shell, its output going nowhere. A detached thread waits for the
// opener and reaps it. False, starting nothing, for an address isBrowsableUrl refuses or when
// the opener cannot be started. Message thread.
bool openUrlInBrowser (const juce::String& url);

// Shows an existing folder in the desktop's file manager the same way: `xdg-open` with the
// folder's full path as its one argument, never through a shell. False, starting nothing,
// for anything but an existing directory or when the opener cannot be started. Message
// thread.
bool showFolderInFileManager (const juce::File& folder);
} // namespace orlune::ui
