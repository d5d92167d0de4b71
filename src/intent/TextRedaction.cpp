#include "intent/TextRedaction.h"

#include <algorithm>
#include <vector>

namespace orlune::intent
{
namespace
{
constexpr int kRedactionDigitCount = 4;
// Digits a run of number groups holds when it is a phone number written with spaces.
constexpr int kSplitNumberDigitCount = 7;

bool isWordBreak (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isAsciiLetter (juce::juce_wchar c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Top-level domains that mark a bare host name ("mysite.com") as an address.
bool isCommonTopLevelDomain (const juce::String& lowerLabel)
{
    static const juce::StringArray domains{"com", "org", "net", "io",   "co",  "me",  "fm",   "app",  "dev", "info",
                                           "biz", "edu", "gov", "tv",   "us",  "uk",  "de",   "fr",   "nl",  "eu",
                                           "ca",  "au",  "jp",  "band", "art", "xyz", "site", "link", "ly",  "be"};
    return domains.contains (lowerLabel);
}

// A host name in the word: two or more dot-separated labels of letters, digits and hyphens,
// the last one of letters only, followed by a path ("soundcloud.com/me") or, for a common
// top-level domain, by nothing or punctuation ("mysite.com", "(label.band)").
bool holdsHostName (const juce::String& lowerWord)
{
    const auto isLabelChar = [] (juce::juce_wchar c)
    { return juce::CharacterFunctions::isLetterOrDigit (c) || c == '-'; };
    for (int dot = lowerWord.indexOfChar ('.'); dot > 0; dot = lowerWord.indexOfChar (dot + 1, '.'))
    {
        if (!isLabelChar (lowerWord[dot - 1]))
            continue;
        int end = dot + 1;
        while (end < lowerWord.length() && isAsciiLetter (lowerWord[end]))
            ++end;
        if (end - (dot + 1) < 2 || (end < lowerWord.length() && isLabelChar (lowerWord[end])))
            continue;
        const auto topLevel = lowerWord.substring (dot + 1, end);
        if ((end < lowerWord.length() && lowerWord[end] == '/') || isCommonTopLevelDomain (topLevel))
            return true;
    }
    return false;
}

// A link anywhere in the word, also behind punctuation ("see:https://x", "(www.x.org)",
// "<ftp://x>"): a scheme's "://" wherever it stands, "www." at the word's start or after a
// character that is no letter or digit, or a host name.
bool holdsLink (const juce::String& lowerWord)
{
    if (lowerWord.contains ("://"))
        return true;
    for (int at = lowerWord.indexOf ("www."); at >= 0; at = lowerWord.indexOf (at + 1, "www."))
        if (at == 0 || !juce::CharacterFunctions::isLetterOrDigit (lowerWord[at - 1]))
            return true;
    return holdsHostName (lowerWord);
}

// The first code points of the runs of ten decimal digits (Unicode's "Nd"): ASCII, Arabic-Indic,
// the Indic scripts, Thai, Myanmar, Khmer, full-width and the rest, so "５５５" and "٥٥٥" count
// as the digits they are.
constexpr juce::juce_wchar kDecimalDigitZeros[] = {
    0x0030,  0x0660,  0x06f0,  0x07c0,  0x0966,  0x09e6,  0x0a66,  0x0ae6,  0x0b66,  0x0be6,  0x0c66,  0x0ce6,
    0x0d66,  0x0de6,  0x0e50,  0x0ed0,  0x0f20,  0x1040,  0x1090,  0x17e0,  0x1810,  0x1946,  0x19d0,  0x1a80,
    0x1a90,  0x1b50,  0x1bb0,  0x1c40,  0x1c50,  0xa620,  0xa8d0,  0xa900,  0xa9d0,  0xa9f0,  0xaa50,  0xabf0,
    0xff10,  0x104a0, 0x10d30, 0x11066, 0x110f0, 0x11136, 0x111d0, 0x112f0, 0x11450, 0x114d0, 0x11650, 0x116c0,
    0x11730, 0x118e0, 0x11950, 0x11c50, 0x11d50, 0x11da0, 0x11f50, 0x16a60, 0x16ac0, 0x16b50, 0x1d7ce, 0x1d7d8,
    0x1d7e2, 0x1d7ec, 0x1d7f6, 0x1e140, 0x1e2f0, 0x1e4f0, 0x1e950, 0x1fbf0};

bool isDecimalDigit (juce::juce_wchar c) noexcept
{
    return std::any_of (std::begin (kDecimalDigitZeros), std::end (kDecimalDigitZeros),
                        [c] (juce::juce_wchar zero) { return c >= zero && c <= zero + 9; });
}

int digitCount (const juce::String& word)
{
    int digits = 0;
    for (auto p = word.getCharPointer(); !p.isEmpty();)
        if (isDecimalDigit (p.getAndAdvance()))
            ++digits;
    return digits;
}

// The word with its full-width forms ("ｅｘａｍｐｌｅ．ｃｏｍ") and the ideographic full stops
// as their ASCII characters, lower-cased: what the link and address tests read.
juce::String asciiFoldedLowerCase (const juce::String& word)
{
    // Gathered as code points and made a string once: a juce::String grown one character at a
    // time measures itself at every append, which took minutes for a word a megabyte long.
    std::vector<juce::juce_wchar> folded;
    folded.reserve ((size_t) word.length() + 1);
    for (auto p = word.getCharPointer(); !p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (c >= 0xff01 && c <= 0xff5e)
            c -= 0xfee0;
        else if (c == 0x3002 || c == 0xff61)
            c = '.';
        folded.push_back (c);
    }
    folded.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (folded.data())).toLowerCase();
}

// The written-out forms of "." and "@" inside a word: "example[.]com", "me(at)x(dot)io".
juce::String withWrittenOutSignsResolved (juce::String lowerWord)
{
    static constexpr const char* kBrackets[][2] = {{"[", "]"}, {"(", ")"}, {"{", "}"}, {"<", ">"}};
    for (const auto& bracket : kBrackets)
    {
        const juce::String open (bracket[0]), close (bracket[1]);
        lowerWord = lowerWord.replace (open + "." + close, ".")
                        .replace (open + "dot" + close, ".")
                        .replace (open + "at" + close, "@");
    }
    return lowerWord;
}

// Links, e-mail-like words (an "@", also the full-width and the small one, or one written out
// in brackets) and numbers of 4 or more digits (phone numbers, years, ids).
bool mustRedact (const juce::String& word)
{
    const auto lower = withWrittenOutSignsResolved (asciiFoldedLowerCase (word));
    if (holdsLink (lower))
        return true;
    if (lower.containsChar ('@') || word.containsChar (0xfe6b))
        return true;
    return digitCount (word) >= kRedactionDigitCount;
}

// The signs a phone number is written with between its digits, also in their full-width and
// typographic forms.
bool isNumberSign (juce::juce_wchar c) noexcept
{
    return juce::String ("+-().").containsChar (c) || (c >= 0xff08 && c <= 0xff0e) || (c >= 0x2010 && c <= 0x2015) ||
           c == 0x2212;
}

// A group of a number written in parts: digits, with the signs a phone number is written with.
bool isNumberGroup (const juce::String& word)
{
    if (word.isEmpty())
        return false;
    for (auto p = word.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); !isDecimalDigit (c) && !isNumberSign (c))
            return false;
    return digitCount (word) > 0;
}

// A word as a part of an address written out in words, without what ends a sentence or
// closes a bracket after it: "com." and "com)" are "com".
juce::String addressPart (const juce::String& word)
{
    return asciiFoldedLowerCase (word).trimCharactersAtEnd (".,;:!?)]}>\"'").trimCharactersAtStart ("([{<\"'");
}

bool isWrittenOutDot (const juce::String& lowerWord)
{
    return lowerWord == "dot" || lowerWord == "[dot]" || lowerWord == "(dot)" || lowerWord == "{dot}" ||
           lowerWord == "<dot>" || lowerWord == "[.]" || lowerWord == "(.)" || lowerWord == "{.}" || lowerWord == "<.>";
}

bool isBracketedAt (const juce::String& lowerWord)
{
    return lowerWord == "[at]" || lowerWord == "(at)" || lowerWord == "{at}" || lowerWord == "<at>";
}

bool isHostLabel (const juce::String& part)
{
    return part.isNotEmpty() && part.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-.");
}

// The end of a host name written out with "dot" from word `first` on ("gmail dot com",
// "example [.] org"): one past its last word, or `first` when there is none there.
size_t writtenOutHostEnd (const std::vector<juce::String>& words, size_t first)
{
    size_t end = first;
    for (size_t i = first; i + 2 < words.size() && isHostLabel (addressPart (words[i])); i += 2)
    {
        if (!isWrittenOutDot (asciiFoldedLowerCase (words[i + 1])) || !isHostLabel (addressPart (words[i + 2])))
            break;
        if (isCommonTopLevelDomain (addressPart (words[i + 2])))
            end = i + 3;
    }
    return end;
}

// A host name in one word that an e-mail address may end in: no scheme, no path.
bool isBareHostWord (const juce::String& word)
{
    const auto lower = withWrittenOutSignsResolved (asciiFoldedLowerCase (word));
    return !lower.containsAnyOf (":/") && holdsHostName (lower);
}

// Marks the words of addresses written out in words: a host name with "dot" between its
// labels ("example dot com"), and a name, "at" and a host name after it ("john.doe at gmail
// dot com", "me [at] gmail [dot] com"). A bracketed "at" marks its neighbours whatever follows.
// A plain "at" followed by no host name ("3 voices at 440 hz", "at the top") marks nothing.
void markWrittenOutAddresses (const std::vector<juce::String>& words, std::vector<bool>& redacted)
{
    const auto mark = [&redacted] (size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
            redacted[i] = true;
    };
    for (size_t i = 0; i < words.size(); ++i)
        if (const auto hostEnd = writtenOutHostEnd (words, i); hostEnd > i)
            mark (i, hostEnd);

    for (size_t i = 0; i < words.size(); ++i)
    {
        const auto lower = asciiFoldedLowerCase (words[i]);
        const bool bracketed = isBracketedAt (lower);
        if (!bracketed && lower != "at")
            continue;
        size_t hostEnd = i + 1 < words.size() ? writtenOutHostEnd (words, i + 1) : i + 1;
        if (hostEnd == i + 1 && i + 1 < words.size() && isBareHostWord (words[i + 1]))
            hostEnd = i + 2;
        if (hostEnd == i + 1 && bracketed && i + 1 < words.size())
            hostEnd = i + 2;
        if (hostEnd == i + 1)
            continue;
        mark (i > 0 && words[i - 1].isNotEmpty() ? i - 1 : i, hostEnd);
    }
}

// An account number (IBAN) written in groups: a first group of two letters and two digits
// ("DE89"), then groups of letters and digits, four to a group but the last, 15 to 34
// characters in all. Returns one past its last group, or `first` when none starts there.
size_t ibanEnd (const std::vector<juce::String>& words, size_t first)
{
    const auto head = addressPart (words[first]);
    if (head.length() != 4 || !isAsciiLetter (head[0]) || !isAsciiLetter (head[1]) || !isDecimalDigit (head[2]) ||
        !isDecimalDigit (head[3]))
        return first;
    int characters = 4;
    size_t end = first;
    for (size_t i = first + 1; i < words.size(); ++i)
    {
        const auto group = addressPart (words[i]);
        if (group.isEmpty() || group.length() > 4 || !group.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789"))
            break;
        characters += group.length();
        if (characters > 34)
            break;
        if (characters >= 15)
            end = i + 1;
        if (group.length() < 4)
            break; // only the last group is shorter
    }
    return end;
}

// The words of the text in order, including the empty words between two breaks.
std::vector<juce::String> wordsOf (const juce::String& text)
{
    std::vector<juce::String> words;
    auto wordStart = text.getCharPointer();
    for (auto p = wordStart;;)
    {
        const auto atEnd = p.isEmpty();
        if (atEnd || isWordBreak (*p))
        {
            words.emplace_back (wordStart, p);
            if (atEnd)
                return words;
            wordStart = ++p;
        }
        else
            ++p;
    }
}

// Which words are redacted: each sensitive word; every group of a run of two or more number
// groups (breaks between them allowed) that holds 7 or more digits together, a phone number
// written with spaces; every group of an account number written in groups; and the words of
// an address written out in words.
std::vector<bool> redactedWords (const std::vector<juce::String>& words)
{
    std::vector<bool> redacted (words.size());
    for (size_t i = 0; i < words.size(); ++i)
        redacted[i] = mustRedact (words[i]);

    for (size_t start = 0; start < words.size();)
    {
        if (!isNumberGroup (words[start]))
        {
            ++start;
            continue;
        }
        size_t end = start;
        int groups = 0, digits = 0;
        for (size_t i = start; i < words.size() && (words[i].isEmpty() || isNumberGroup (words[i])); ++i)
            if (words[i].isNotEmpty())
            {
                ++groups;
                digits += digitCount (words[i]);
                end = i + 1;
            }
        if (groups >= 2 && digits >= kSplitNumberDigitCount)
            for (size_t i = start; i < end; ++i)
                redacted[i] = redacted[i] || words[i].isNotEmpty();
        start = end;
    }

    for (size_t i = 0; i < words.size(); ++i)
        for (size_t end = ibanEnd (words, i), group = i; group < end; ++group)
            redacted[group] = true;
    markWrittenOutAddresses (words, redacted);
    return redacted;
}
} // namespace

juce::String redactSensitiveWords (const juce::String& text)
{
    // Every break ends a word, so a run of breaks leaves empty words that join back as a run
    // of spaces.
    const auto words = wordsOf (text);
    const auto redacted = redactedWords (words);
    juce::String result;
    for (size_t i = 0; i < words.size(); ++i)
    {
        if (i > 0)
            result << ' ';
        result << (redacted[i] ? juce::String ("[redacted]") : words[i]);
    }
    return result;
}

bool holdsSensitiveWord (const juce::String& text)
{
    const auto redacted = redactedWords (wordsOf (text));
    return std::find (redacted.begin(), redacted.end(), true) != redacted.end();
}
} // namespace orlune::intent
