#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// Files written whole or not at all, and folders made, with the system's reason when that
// fails, for messages that tell the user which file or folder and why. Any thread.

// Makes the folder and every missing folder above it. On failure the reason names the folder
// and the system's word ("/a/b: Permission denied"), or the file that stands where a folder
// should be ("/a/b is a file, not a folder").
juce::Result createFolderWithParents (const juce::File& folder);

// Moves a finished file over `target` in one rename, so a reader sees the old file or the new
// one, never neither. On failure the reason names the target: "/a/b.json: Is a directory".
juce::Result renameOver (const juce::File& finished, const juce::File& target);

// Replaces the target's content with `text` in UTF-8 (no byte-order mark, the text's line ends
// as they are): written to a hidden temporary file beside it, named as juce::TemporaryFile
// names them, which is then renamed over the target. The target keeps its old content on any
// failure and the temporary file never stays. The folder must exist. On failure the reason
// names the file and the system's word ("/a/b.json: No space left on device").
juce::Result replaceFileWithText (const juce::File& target, const juce::String& text);
} // namespace orlune
