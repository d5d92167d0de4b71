#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// Files and folders that only their owner may read: mode 0600 for files and 0700 for
// folders, set when they are created, so they are never readable by others, not even
// briefly. Any thread.

// Makes the folder with mode 0700 when it is missing (missing parents as usual) and narrows
// an existing one to 0700. True when the folder exists afterwards.
bool createOwnerOnlyFolder (const juce::File& folder);

// Makes `folder`, which must lie below `base`, and every folder between them, each with mode
// 0700 when missing (`base` itself as usual). A level that exists must be a real folder of
// this user, not a link; it is narrowed to 0700. False when a level is a link, not a folder
// or someone else's, or cannot be made: then nothing in it may be trusted. Any thread.
bool createPrivateFolder (const juce::File& folder, const juce::File& base);

// Replaces the file's content with the text's UTF-8 bytes: written to a new sibling file of
// mode 0600 and renamed over the file, so a reader or a crash sees the old or the new content
// whole. False (the old file untouched) when that fails.
bool replaceOwnerOnlyFileWithText (const juce::File& file, const juce::String& text);

// Appends the bytes to the file, creating it with mode 0600 when missing and narrowing an
// existing one to 0600. True when every byte was written.
bool appendToOwnerOnlyFile (const juce::File& file, const void* data, size_t numBytes);

// Writes every byte to the open descriptor, looping over partial and interrupted writes.
// False when a write fails or writes nothing.
bool writeAll (int descriptor, const void* data, size_t numBytes);
} // namespace orlune
