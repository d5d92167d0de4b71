#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// "sha256:" followed by the 64 lower-case hexadecimal digits of the SHA-256 digest of the
// text's UTF-8 bytes (no terminator): the form of every prompt hash, state hash and dedupe
// key. Any thread.
juce::String sha256String (const juce::String& text);
} // namespace orlune
