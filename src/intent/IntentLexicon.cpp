#include "intent/IntentLexicon.h"

#include "intent/PromptText.h"
#include "intent/lexicon/LexiconTables.h"
#include "intent/lexicon/LexiconTextMatching.h"
#include "intent/lexicon/SeedModeCues.h"

#include <algorithm>
#include <string>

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
    if (anyCueIn (text, lexicon::kCreateCues))
        return create;
    if (anyCueIn (text, lexicon::kTransformCues))
        return transform;
    if (namesASound (withoutAmounts (text)))
        return create;
    if (anyCueIn (text, lexicon::kEditCues))
        return transform;
    return std::nullopt;
}
} // namespace orlune::intent
