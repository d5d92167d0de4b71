#include "intent/TextRedaction.h"

#include <gtest/gtest.h>

namespace
{
using orlune::intent::holdsSensitiveWord;
using orlune::intent::redactSensitiveWords;

// Addresses, links and numbers a prompt or a note may carry go; the words of sound stay.
TEST (TextRedaction, AddressesLinksAndSplitNumbersAreRedactedSoundWordsStay)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"my page soundcloud.com/me pad", "my page [redacted] pad"},
        {"files at ftp://files.x.org", "files at [redacted]"},
        {"sftp://host and file:///home/me", "[redacted] and [redacted]"},
        {"see (mysite.com) or label.band.", "see [redacted] or [redacted]"},
        {"mail me\xef\xbc\xa0x.io or you\xef\xb9\xabx.io", "mail [redacted] or [redacted]"},
        {"call 555 123 45 67 now", "call [redacted] [redacted] [redacted] [redacted] now"},
        {"call +44 (20) 7946  0958", "call [redacted] [redacted] [redacted]  [redacted]"},
        {"dial 0171-23 45 67 please", "dial [redacted] [redacted] [redacted] please"},
        // Words of sound: drum machines, versions, counts, ratios, abbreviations.
        {"808 909 drums with 3 voices", "808 909 drums with 3 voices"},
        {"a 1 2 3 4 count", "a 1 2 3 4 count"},
        {"v1.2 pad, e.g. lo-fi. 2.5 s tail", "v1.2 pad, e.g. lo-fi. 2.5 s tail"},
        {"something.www and www", "something.www and www"},
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (redactSensitiveWords (text), juce::String::fromUTF8 (c.expected)) << c.text;
        EXPECT_EQ (holdsSensitiveWord (text), juce::String (c.text) != juce::String (c.expected)) << c.text;
    }
}
} // namespace
