#include "intent/TextRedaction.h"

#include <gtest/gtest.h>

#include <span>

namespace
{
using orlune::intent::holdsSensitiveWord;
using orlune::intent::redactSensitiveWords;

struct Redaction
{
    const char* text;     // UTF-8
    const char* expected; // the text as redacted; the same text when nothing is sensitive
};

void expectRedacted (std::span<const Redaction> cases)
{
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (redactSensitiveWords (text), juce::String::fromUTF8 (c.expected)) << c.text;
        EXPECT_EQ (holdsSensitiveWord (text), juce::String (c.text) != juce::String (c.expected)) << c.text;
    }
}

// Addresses, links and numbers a prompt or a note may carry go; the words of sound stay.
TEST (TextRedaction, AddressesLinksAndSplitNumbersAreRedactedSoundWordsStay)
{
    const Redaction cases[] = {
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
    expectRedacted (cases);
}

// Numbers in other digits, addresses written out in words and account numbers go whole;
// prompts that merely say "at" or count in small numbers stay as they are.
TEST (TextRedaction, OtherDigitsWrittenOutAddressesAndAccountNumbersAreRedacted)
{
    const Redaction cases[] = {
        // Full-width, Arabic-Indic, Extended Arabic-Indic and Devanagari digits.
        {"call \xef\xbc\x95\xef\xbc\x95\xef\xbc\x95 \xef\xbc\x91\xef\xbc\x92\xef\xbc\x93 "
         "\xef\xbc\x94\xef\xbc\x95\xef\xbc\x96\xef\xbc\x97 pad",
         "call [redacted] [redacted] [redacted] pad"},
        {"\xd9\xa5\xd9\xa5\xd9\xa5 \xd9\xa1\xd9\xa2\xd9\xa3 \xd9\xa4\xd9\xa5\xd9\xa6\xd9\xa7",
         "[redacted] [redacted] [redacted]"},
        {"id \xdb\xb1\xdb\xb2\xdb\xb3\xdb\xb4 bass", "id [redacted] bass"},
        {"\xe0\xa5\xa7\xe0\xa5\xa8\xe0\xa5\xa9\xe0\xa5\xaa lead", "[redacted] lead"},
        {"\xef\xbc\x8b\xef\xbc\x94\xef\xbc\x94 20 7946 0958", "[redacted] [redacted] [redacted] [redacted]"},
        // Links and hosts with a written-out or full-width dot.
        {"see example[.]com for more", "see [redacted] for more"},
        {"site example(dot)org", "site [redacted]"},
        {"go to example dot com now", "go to [redacted] [redacted] [redacted] now"},
        {"\xef\xbd\x85\xef\xbd\x98\xef\xbc\x8e\xef\xbd\x83\xef\xbd\x8f\xef\xbd\x8d pad", "[redacted] pad"},
        // E-mail addresses written out.
        {"mail me [at] gmail [dot] com", "mail [redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"john.doe at gmail dot com thanks", "[redacted] [redacted] [redacted] [redacted] [redacted] thanks"},
        {"JOHN AT GMAIL DOT COM", "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"write to jane at example.org.", "write to [redacted] [redacted] [redacted]"},
        {"me(at)mail(dot)io", "[redacted]"},
        {"ask me [at] home", "ask [redacted] [redacted] [redacted]"},
        // An account number in groups, the first and the last group included.
        {"iban DE89 3704 0044 0532 0130 00 ok", "iban [redacted] [redacted] [redacted] [redacted] [redacted] [redacted] ok"},
        {"GB29 NWBK 6016 1331 9268 19", "[redacted] [redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"NL91 ABNA 0417 1643 00.", "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        // What stays: "at" without a host after it, dots of music, short codes and counts.
        {"3 voices at 440 hz", "3 voices at 440 hz"},
        {"lead at the top of the mix", "lead at the top of the mix"},
        {"pad at night, bass at 50 hz", "pad at night, bass at 50 hz"},
        {"a dot of reverb on a dotted delay", "a dot of reverb on a dotted delay"},
        {"dx7 bell at 3 am with tb30 and a 12 34 56 count", "dx7 bell at 3 am with tb30 and a 12 34 56 count"},
        {"AB12 pad with 2 voices", "AB12 pad with 2 voices"},
        {"warm analog pad with big hall reverb", "warm analog pad with big hall reverb"},
        {"\xd9\xa3 voices", "\xd9\xa3 voices"},
    };
    expectRedacted (cases);
}
} // namespace
