#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The text with every word that looks like a link, an address or a number replaced by
// "[redacted]": a word that holds a scheme's "://" anywhere ("https://", "ftp://"), "www." at
// its start or after a character that is no letter or digit (so also behind ":", "(", "<" or a
// quote), a host name followed by a path ("soundcloud.com/me") or ending in a common top-level
// domain ("mysite.com", also "example[.]com" and in full-width letters), an "@" (also the
// full-width and the small one, and "[at]" or "(at)" inside the word), or 4 or more decimal
// digits of any script ("1234", "１２３４", "١٢٣٤"); the groups of a number written with
// spaces ("555 123 45 67": two or more groups of digits and "+-()." with 7 or more digits
// together); the groups of an account number written in groups ("DE89 3704 0044 0532 0130
// 00"); and the words of an address written out in words ("example dot com", "me [at] gmail
// [dot] com", "john.doe at gmail dot com": a plain "at" counts only before a host name, so "3
// voices at 440 hz" stays). Words end at each space, tab, CR and LF and are joined again with
// single spaces, so every break character becomes one space and a run of them is kept. Takes
// well-formed text (see toValidUtf8). Any thread.
juce::String redactSensitiveWords (const juce::String& text);

// True when one of the text's words (split as above) is such a word. Any thread.
bool holdsSensitiveWord (const juce::String& text);
} // namespace orlune::intent
