#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The text with every word that looks like a link, an address or a number replaced by
// "[redacted]": a word that holds "http://" or "https://" anywhere (ignoring case), "www." at
// its start or after a character that is no letter or digit (so also behind ":", "(", "<" or a
// quote), an "@", or 4 or more digits. Words end at each space, tab, CR and LF and are joined again
// with single spaces, so every break character becomes one space and a run of them is kept.
// Takes well-formed text (see toValidUtf8). Any thread.
juce::String redactSensitiveWords (const juce::String& text);

// True when one of the text's words (split as above) is such a word. Any thread.
bool holdsSensitiveWord (const juce::String& text);
} // namespace orlune::intent
