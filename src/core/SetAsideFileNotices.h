#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace orlune
{
// What the user is told about a settings file of theirs that could not be read when the app
// opened it: the file, where it was kept aside (nothing when it could not be moved), why it
// could not be read, and the sentence that says all of it. The window shows each once; the
// standard error stream gets the sentence as it is made.
struct SetAsideFileNotice
{
    juce::File file;
    std::optional<juce::File> keptAs;
    juce::String reason;
    juce::String text;
};

// The notice for `file`, holding `whatItHolds` ("interface settings", ...), that could not be
// read for `reason`: kept as `keptAs`, or left in place because moving it failed with
// `moveFailure`.
SetAsideFileNotice makeSetAsideFileNotice (const juce::String& whatItHolds, const juce::File& file,
                                           const juce::String& reason, const std::optional<juce::File>& keptAs,
                                           const juce::String& moveFailure);

// Adds a notice for the window to take, and writes its text to the standard error stream.
// Any thread.
void tellSetAsideFile (SetAsideFileNotice notice);

// The notices added since the last call, oldest first; each is handed out once. Any thread.
std::vector<SetAsideFileNotice> takeSetAsideFileNotices();
} // namespace orlune
