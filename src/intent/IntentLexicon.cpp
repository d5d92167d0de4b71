#include "intent/IntentLexicon.h"

#include "intent/PromptText.h"
#include "intent/lexicon/LexiconTables.h"
#include "intent/lexicon/LexiconTextMatching.h"
#include "intent/lexicon/SeedModeCues.h"
#include "intent/lexicon/SpaceWords.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orlune::intent
{
namespace
{
enum SeedMode : int
{
    create = 0,
    transform = 1,
    librarySeed = 2
};

template <typename Cues> bool anyCueIn (std::string_view text, const Cues& cues)
{
    return std::any_of (cues.begin(), cues.end(),
                        [text] (std::string_view cue) { return text.find (cue) != std::string_view::npos; });
}

// The text with every sound word that an amount word governs ("more bass", "too short")
// taken out: such a word says how much, it does not name a new sound.
std::string withoutAmounts (std::string text)
{
    for (const auto amount : lexicon::kAmountWords)
        for (const auto word : lexicon::kAmountSoundWords)
        {
            std::string kept (1, ' ');
            kept.append (amount.data(), amount.size()).push_back (' ');
            std::string phrase = kept;
            phrase.append (word.data(), word.size()).push_back (' ');
            for (auto at = text.find (phrase); at != std::string::npos; at = text.find (phrase, at))
                text.replace (at, phrase.size(), kept);
        }
    return text;
}

using Words = std::vector<std::string_view>;

Words wordsOf (std::string_view text)
{
    Words words;
    for (size_t at = 0; at < text.size();)
    {
        const auto end = std::min (text.find (' ', at), text.size());
        if (end > at)
            words.push_back (text.substr (at, end - at));
        at = end + 1;
    }
    return words;
}

// Whether the words from `at` on begin with `phrase` (one or more words).
bool phraseAt (const Words& words, size_t at, std::string_view phrase)
{
    for (const auto word : wordsOf (phrase))
    {
        if (at >= words.size() || words[at] != word)
            return false;
        ++at;
    }
    return true;
}

template <typename List> bool anyPhraseAt (const Words& words, size_t at, const List& phrases)
{
    return std::any_of (phrases.begin(), phrases.end(), [&] (const auto& phrase) { return phraseAt (words, at, phrase); });
}

// Whether a neighbour of the kinds in `kinds` begins at word `at`.
bool neighbourAt (const Words& words, size_t at, unsigned kinds)
{
    const auto spaceWordAt = [&]
    {
        return std::any_of (lexicon::kSpaceWords.begin(), lexicon::kSpaceWords.end(),
                            [&] (const auto& entry) { return phraseAt (words, at, entry.words); });
    };
    return ((kinds & lexicon::filterWord) != 0 && anyPhraseAt (words, at, lexicon::kFilterWords)) ||
           ((kinds & lexicon::pitchWord) != 0 && phraseAt (words, at, "pitch")) ||
           ((kinds & lexicon::onsetWord) != 0 && anyPhraseAt (words, at, lexicon::kOnsetWords)) ||
           ((kinds & lexicon::stageWord) != 0 && anyPhraseAt (words, at, lexicon::kEnvelopeStageWords)) ||
           ((kinds & lexicon::spaceWord) != 0 && spaceWordAt());
}

// Whether the sound word at `i` says how the current sound changes: a neighbour of its row
// before it past articles, rate and degree words ("give the filter a slow sweep"), a place
// word up to three words before it, or a neighbour after it past articles and softeners.
bool namesAChange (const Words& words, size_t i, const lexicon::SoundWordAsChange& row)
{
    for (auto before = i; before > 0; --before)
    {
        if (neighbourAt (words, before - 1, row.before))
            return true;
        if (!anyPhraseAt (words, before - 1, lexicon::kWordsAfterANeighbour))
            break;
    }
    if ((row.before & lexicon::placeWord) != 0)
        for (size_t back = 1; back <= 3 && back <= i; ++back)
            if (anyPhraseAt (words, i - back, lexicon::kPlaceWords))
                return true;
    auto after = i + 1;
    while (after < words.size() && anyPhraseAt (words, after, lexicon::kWordsBeforeANeighbour) &&
           !neighbourAt (words, after, row.after))
        ++after;
    return neighbourAt (words, after, row.after);
}

// The text with every sound word that names a change of the current sound taken out ("add a
// filter sweep", "i want it to hit right away"): beside such words it is no new sound.
std::string withoutChanges (const std::string& text)
{
    const auto words = wordsOf (text);
    std::string kept (1, ' ');
    for (size_t i = 0; i < words.size(); ++i)
    {
        const auto* row = std::find_if (lexicon::kSoundWordsAsChanges.begin(), lexicon::kSoundWordsAsChanges.end(),
                                        [&] (const auto& r) { return r.word == words[i]; });
        if (row != lexicon::kSoundWordsAsChanges.end() && namesAChange (words, i, *row))
            continue;
        kept.append (words[i].data(), words[i].size()).push_back (' ');
    }
    return kept;
}

// The text with the sound at hand taken out: after a change verb, a determiner and the words
// up to the next preposition or conjunction ("spread the strings out wide", "brighten the
// piano a bit", "give this bass more bite") name the sound that plays, not a new one.
std::string withoutTheCurrentSound (const std::string& text)
{
    static constexpr std::array<std::string_view, 16> kPhraseEnds{"in",  "into", "to",   "with", "and", "or",
                                                                  "out", "up",   "down", "a",    "an",  "more",
                                                                  "less", "so",  "but",  "like"};
    const auto words = wordsOf (text);
    std::string kept (1, ' ');
    bool afterVerb = false;
    for (size_t i = 0; i < words.size(); ++i)
    {
        kept.append (words[i].data(), words[i].size()).push_back (' ');
        afterVerb = afterVerb || anyPhraseAt (words, i, lexicon::kChangeVerbs);
        if (!afterVerb || !anyPhraseAt (words, i, lexicon::kCurrentSoundDeterminers))
            continue;
        for (size_t taken = 0; taken < 3 && i + 1 < words.size() && !anyPhraseAt (words, i + 1, kPhraseEnds); ++taken)
            ++i;
    }
    return kept;
}

// True when the text holds a sound-table term or an instrument word as whole words.
bool namesASound (std::string_view text)
{
    const auto framedIn = [text] (std::string_view word) { return lexicon::containsWords (text, word); };
    const auto anyTerm = [&] (const auto& table)
    { return std::any_of (table.begin(), table.end(), [&] (const auto& row) { return framedIn (row.term); }); };
    return anyTerm (lexicon::kSoundEntries) || anyTerm (lexicon::kSecondarySoundEntries) ||
           std::any_of (lexicon::kInstrumentWords.begin(), lexicon::kInstrumentWords.end(), framedIn);
}

// The normalised head of the prompt with one more space on each side, so that cues at
// either end of it match too.
std::string seedSearchText (const juce::String& prompt)
{
    const auto normalised = IntentLexicon::normalizeForMatching (boundForMatching (cleanPrompt (prompt)));
    std::string text;
    text.reserve (static_cast<std::size_t> (normalised.getNumBytesAsUTF8()) + 2);
    text.push_back (' ');
    text.append (normalised.toRawUTF8());
    text.push_back (' ');
    return text;
}
} // namespace

juce::String IntentLexicon::normalizeForMatching (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    std::string words;
    words.reserve (static_cast<std::size_t> (lower.getNumBytesAsUTF8()));

    bool afterSeparator = true;
    for (auto p = lower.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        {
            words.push_back (static_cast<char> (c));
            afterSeparator = false;
        }
        else if (!afterSeparator)
        {
            words.push_back (' ');
            afterSeparator = true;
        }
    }
    if (!words.empty() && words.back() == ' ')
        words.pop_back();

    return " " + juce::String (words.data(), words.size()) + " ";
}

bool IntentLexicon::containsTerm (const juce::String& normalisedText, const juce::String& term)
{
    const auto words = normalizeForMatching (term).trim();
    return words.isNotEmpty() && normalisedText.contains (" " + words + " ");
}

bool IntentLexicon::wordGovernsTerm (const juce::String& spacedText, const juce::String& word, const juce::String& term)
{
    return lexicon::governsTerm (spacedText.toStdString(), word.toStdString(), term.toStdString());
}

std::optional<int> IntentLexicon::suggestSeedMode (const juce::String& prompt)
{
    const auto text = seedSearchText (prompt);

    // Explicit phrasing decides before content: a library reference, then a request to create,
    // then a request to change; a bare sound word means Create, a bare adjustment Transform.
    if (anyCueIn (text, lexicon::kLibrarySeedCues))
        return librarySeed;
    // "I want a slow sweep on the filter": a request whose only object is a change of the sound
    // that plays asks for that change, not for a new sound.
    if (anyCueIn (text, lexicon::kCreateCues))
    {
        const auto unchanged = withoutChanges (text);
        if (wordsOf (unchanged).size() == wordsOf (text).size() || namesASound (withoutTheCurrentSound (unchanged)))
            return create;
        return transform;
    }
    if (anyCueIn (text, lexicon::kTransformCues))
        return transform;
    if (namesASound (withoutTheCurrentSound (withoutChanges (withoutAmounts (text)))))
        return create;
    if (anyCueIn (text, lexicon::kEditCues))
        return transform;
    return std::nullopt;
}
} // namespace orlune::intent
