#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// The most characters a text from a file or a server keeps for display (a name, an author, a
// tag, a description ...); the rest is cut off as it is read. Such a text is a name, a few
// words or a few paragraphs: this is several pages, far above any of them, yet cleaning and
// drawing it takes no noticeable time. A text of megabytes stops here.
inline constexpr int kMaxDisplayTextLength = 16384;

// The text's first kMaxDisplayTextLength characters. Any thread.
juce::String boundedForDisplay (const juce::String& text);

// Text from a file or a server made safe to draw: every control character but tab, line feed
// and carriage return, every C1 control, every surrogate code point and every bidirectional
// formatting character (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which
// could reorder what is drawn after it, is removed. Other text is kept as it is. Any thread.
juce::String sanitizeForDisplay (const juce::String& text);

// The same for each string of a list.
juce::StringArray sanitizeForDisplay (const juce::StringArray& texts);
} // namespace orlune
