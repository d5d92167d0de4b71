/*
 * Answers questions about reverb and space by searching the normalized redacted prompt, so words
 * that were redacted or cut off there do not count. One group of functions looks for whole terms
 * of the space table, filtered by kind or not, and maps the kinds to style names. The other splits
 * the prompt into words, finds a space noun and looks backwards from it for a size word. A style
 * name from the first group can be handed to the second to get that space's size. The only lasting
 * state is the list of terms, built on first use.
 */
#include "intent/ReverbWords.h"

#include "intent/IntentLexicon.h"

#include <cmath>
#include <string>
#include <utility>

namespace orlune::intent
{
namespace
{
juce::String wordsOf (std::string_view words)
{
    // A string_view need not end in a zero byte, so the length is passed along.
    return juce::String (words.data(), words.size());
}

// The word is a noun of a space of that kind that a size word sizes.
bool isSpaceNoun (const juce::String& word, lexicon::SpaceKind kind)
{
    for (const auto& noun : lexicon::kSizedSpaceNouns)
        if (noun.kind == kind && word == wordsOf (noun.words))
            return true;
    return false;
}

// A word of what a space is, between its size word and its noun.
bool isSpaceQualifier (const juce::String& word)
{
    for (const auto* qualifier : {"concert", "empty", "stone", "old", "echo", "echoing", "open", "recital"})
        if (word == qualifier)
            return true;
    return false;
}

// The size of the size word whose last word is `words[end]`, or -1.
float sizeEndingAt (const juce::StringArray& words, int end)
{
    for (const auto& size : lexicon::kRoomSizeWords)
    {
        const auto sizeWords = juce::StringArray::fromTokens (wordsOf (size.words), " ", "");
        // A three-word entry with `end` 2 starts at word 0; with `end` 1 it would start at -1 and
        // is skipped. This check also lets callers pass a negative `end`, for which no entry fits.
        const int first = end - sizeWords.size() + 1;
        if (first < 0)
            continue;
        bool match = true;
        for (int i = 0; i < sizeWords.size() && match; ++i)
            match = words[first + i] == sizeWords[i];
        // The first matching entry in table order wins, so where one size phrase ends in another,
        // their order in the table decides.
        if (match)
            return size.size;
    }
    return -1.0f;
}
} // namespace

bool promptSaysSpace (const OrluneIntentSpec& spec, lexicon::SpaceKind kind)
{
    const auto text = IntentLexicon::normalizeForMatching (spec.redactedPrompt);
    for (const auto& word : lexicon::kSpaceWords)
        if (word.kind == kind && IntentLexicon::containsTerm (text, wordsOf (word.words)))
            return true;
    return false;
}

bool promptNamesTheReverb (const OrluneIntentSpec& spec)
{
    const auto text = IntentLexicon::normalizeForMatching (spec.redactedPrompt);
    // Kinds that name no style, such as drenched and engineSpace, count here too.
    for (const auto& word : lexicon::kSpaceWords)
        if (IntentLexicon::containsTerm (text, wordsOf (word.words)))
            return true;
    return false;
}

std::optional<juce::String> namedSpaceStyle (const OrluneIntentSpec& spec)
{
    using lexicon::SpaceKind;
    static constexpr std::pair<SpaceKind, const char*> kSpaces[]{{SpaceKind::room, "room"},
                                                                 {SpaceKind::plate, "plate"},
                                                                 {SpaceKind::cathedral, "cathedral"},
                                                                 {SpaceKind::ambient, "ambient"},
                                                                 {SpaceKind::hall, "hall"}};
    // The order of the array decides, not the order in the prompt: a prompt with both a room word
    // and a hall word gives "room". Each kind tried normalizes the prompt again.
    for (const auto& [kind, style] : kSpaces)
        if (promptSaysSpace (spec, kind))
            return juce::String (style);
    return std::nullopt;
}

const std::vector<const char*>& reverbWordTerms()
{
    // These strings own the characters that `terms` points into and supply the zero byte that a
    // string_view may lack. The vector must be complete before the pointers are taken and must not
    // change afterwards, as growing it could move the strings. It is therefore declared first.
    static const std::vector<std::string> words = []
    {
        std::vector<std::string> all;
        for (const auto& word : lexicon::kSpaceWords)
            all.emplace_back (word.words);
        return all;
    }();
    static const std::vector<const char*> terms = []
    {
        std::vector<const char*> all;
        for (const auto& word : words)
            all.push_back (word.c_str());
        return all;
    }();
    return terms;
}

std::vector<const char*> reverbWordTermsOf (lexicon::SpaceKind kind)
{
    // The terms are in table order.
    const auto& all = reverbWordTerms();
    // The index is shared with kSpaceWords, so sorting, filtering or removing duplicates in
    // reverbWordTerms would pair terms with the wrong kind.
    std::vector<const char*> ofKind;
    for (size_t i = 0; i < all.size(); ++i)
        if (lexicon::kSpaceWords[i].kind == kind)
            ofKind.push_back (all[i]);
    return ofKind;
}

std::optional<float> roomSizeSaid (const OrluneIntentSpec& spec)
{
    return spaceSizeSaid (spec, lexicon::SpaceKind::room);
}

std::optional<float> spaceSizeSaidForStyle (const OrluneIntentSpec& spec, const juce::String& style)
{
    using lexicon::SpaceKind;
    if (style == "room")
        return spaceSizeSaid (spec, SpaceKind::room);
    if (style == "hall")
        return spaceSizeSaid (spec, SpaceKind::hall);
    if (style == "cathedral")
        return spaceSizeSaid (spec, SpaceKind::cathedral);
    // "plate" and "ambient", which namedSpaceStyle can return, end up here.
    return std::nullopt;
}

std::optional<float> spaceSizeMeantForStyle (const OrluneIntentSpec& spec, const juce::String& style)
{
    // A size that was said outranks the noun, so kBig serves only a hall without one. Other styles
    // return here even when empty, so an arena never sizes a room.
    if (auto said = spaceSizeSaidForStyle (spec, style); said.has_value() || style != "hall")
        return said;
    constexpr float kBig = 0.6f;
    const auto text = IntentLexicon::normalizeForMatching (spec.redactedPrompt);
    for (const auto* noun : {"arena", "arenas", "stadium"})
        if (IntentLexicon::containsTerm (text, noun))
            return kBig;
    return std::nullopt;
}

std::optional<float> spaceSizeSaid (const OrluneIntentSpec& spec, lexicon::SpaceKind kind)
{
    const auto words = juce::StringArray::fromTokens (IntentLexicon::normalizeForMatching (spec.redactedPrompt).trim(), " ", "");
    constexpr float kSmallRoom = 0.3f;
    std::optional<float> said;
    for (int i = 0; i < words.size(); ++i)
    {
        // A noun that opens the prompt has nothing before it to size it, and skipping it keeps `i
        // - 1` a valid index below.
        if (i == 0 || !isSpaceNoun (words[i], kind))
            continue;
        // Right before the space, or one word earlier past an article, another size word or a
        // word of what the space is ("a tiny little room", "a big concert hall", "a huge empty
        // church"): "a little more room" is more room, not a little one.
        const float right = sizeEndingAt (words, i - 1);
        const bool bridged = right >= 0.0f || words[i - 1] == "a" || words[i - 1] == "sized" || isSpaceQualifier (words[i - 1]);
        // The candidates of every matching noun in the prompt compete, not just the two beside one
        // noun. With sizes 0.2 and 0.05, the distances from 0.3 are 0.1 and 0.25, so 0.05 is kept;
        // on a tie the earlier candidate stays. For the second word of a prompt `i - 2` is -1,
        // which sizeEndingAt answers with -1.
        for (const float size : {right, bridged ? sizeEndingAt (words, i - 2) : -1.0f})
            if (size >= 0.0f && (!said || std::abs (size - kSmallRoom) > std::abs (*said - kSmallRoom)))
                said = size;
    }
    return said;
}
} // namespace orlune::intent
