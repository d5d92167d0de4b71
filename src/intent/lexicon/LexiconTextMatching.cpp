#include "intent/lexicon/LexiconTextMatching.h"

#include "intent/lexicon/LexiconWordLists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace orlune::intent::lexicon
{
namespace
{
// Where the term's words start in the text, bounded by a space on both sides, with the
// space before them at or after `from`; npos when there is none.
std::size_t findWords (std::string_view text, std::string_view term, std::size_t from) noexcept
{
    if (term.empty())
        return std::string_view::npos;
    for (auto pos = text.find (term, from + 1); pos != std::string_view::npos; pos = text.find (term, pos + 1))
    {
        const auto end = pos + term.size();
        if (text[pos - 1] == ' ' && end < text.size() && text[end] == ' ')
            return pos;
    }
    return std::string_view::npos;
}

// True when the term's words start at `at` and end before a space.
bool termStartsAt (std::string_view text, std::size_t at, std::string_view term) noexcept
{
    const auto end = at + term.size();
    return end < text.size() && text.compare (at, term.size(), term) == 0 && text[end] == ' ';
}

// The filler word that starts at `at` and ends before a space, or an empty view.
std::string_view fillerAt (std::string_view text, std::size_t at) noexcept
{
    const auto end = text.find (' ', at);
    if (end == std::string_view::npos)
        return {};
    const auto word = text.substr (at, end - at);
    return std::find (kFillerWords.begin(), kFillerWords.end(), word) != kFillerWords.end() ? word
                                                                                             : std::string_view{};
}

template <typename Visit> void forEachWord (std::string_view words, Visit&& visit)
{
    std::size_t start = 0;
    while (start < words.size())
    {
        const auto end = std::min (words.find (' ', start), words.size());
        if (end > start)
            visit (words.substr (start, end - start));
        start = end + 1;
    }
}

template <typename Visit> void forEachTableTerm (Visit&& visit)
{
    for (const auto& e : kSoundEntries)
        visit (e.term);
    for (const auto& e : kSecondarySoundEntries)
        visit (e.term);
    for (const auto& e : kDescriptorEntries)
        visit (e.term);
}

// The longest vocabulary word; the distance rows are sized for it.
constexpr std::size_t kMaxVocabularyWord = 31;

// One bit per letter or digit the word contains (anything else shares the last bit).
std::uint64_t symbolSet (std::string_view word) noexcept
{
    std::uint64_t set = 0;
    for (const char c : word)
    {
        const int bit = c >= 'a' && c <= 'z' ? c - 'a' : c >= '0' && c <= '9' ? 26 + (c - '0') : 63;
        set |= std::uint64_t{1} << bit;
    }
    return set;
}

struct TypoVocabulary
{
    std::vector<std::string_view> entries;
    std::vector<std::uint64_t> entrySymbols; // symbolSet of each entry
    std::unordered_set<std::string_view> known;
    // Words the corrector leaves as typed. Phrases, synonym rules, modifiers and the
    // analysis's own tests name them, so rewriting one to a nearby single-word term ("sharp"
    // to "harp", "electric" to "electro", "effects" to "effect") would stop those from ever
    // matching.
    std::unordered_set<std::string_view> spared;
};

TypoVocabulary buildTypoVocabulary()
{
    TypoVocabulary v;
    forEachTableTerm (
        [&v] (std::string_view term)
        {
            if (term.size() >= 3 && term.find (' ') == std::string_view::npos)
                v.entries.push_back (term);
        });
    v.entries.insert (v.entries.end(), kTechnicalWords.begin(), kTechnicalWords.end());
    v.known.insert (v.entries.begin(), v.entries.end());
    for (const auto entry : v.entries)
        v.entrySymbols.push_back (symbolSet (entry));
    jassert (std::all_of (v.entries.begin(), v.entries.end(),
                          [] (std::string_view w) { return w.size() <= kMaxVocabularyWord; }));

    const auto spareWords = [&v] (std::string_view words)
    { forEachWord (words, [&v] (std::string_view w) { v.spared.insert (w); }); };
    forEachTableTerm (
        [&] (std::string_view term)
        {
            if (term.find (' ') != std::string_view::npos)
                spareWords (term);
        });
    for (const auto& syn : kSynonyms)
    {
        spareWords (syn.from);
        spareWords (syn.to);
    }
    for (const auto& prefix : kNegationPrefixes)
        spareWords (prefix);
    for (const auto& step : kIntensitySteps)
        for (const auto& modifier : step.modifiers)
            spareWords (modifier);
    for (const auto& word : kAnalysisRuleWords)
        spareWords (word);
    for (const auto& word : kFunctionWords)
        spareWords (word);

    // Words of the compiler's rules that are no misspelt terms: "too boomy" is not "bloomy"
    // (which asks for reverb), "raise the cutoff" not "rise" (a riser).
    for (const auto word : {"boomy", "raise"})
        v.spared.insert (word);
    // Plain words near a term that would turn the sound around: "hits right away" is not
    // "bright", "a sweet pad" no "sweep" (a riser), "a lovely pad" not "lonely", "a rumbling
    // sub" not "trembling", "a growling bass" not "rolling".
    for (const auto word : {"right", "sweet", "lovely", "rumbling", "growling"})
        v.spared.insert (word);

    // "stabs" appears only in the term "brass stabs", but it still becomes "stab": left as
    // typed, "dark stabs" or "chord stabs" would lose the stab terms they mean.
    v.spared.erase ("stabs");
    return v;
}

const TypoVocabulary& typoVocabularyCache()
{
    static const TypoVocabulary vocabulary = buildTypoVocabulary();
    return vocabulary;
}

// Levenshtein distance (insert, delete, substitute: 1 each) of token and entry, computed row
// by row over the token; once a whole row exceeds the limit the answer is limit + 1.
int boundedEditDistance (std::string_view token, std::string_view entry, int limit) noexcept
{
    std::array<int, kMaxVocabularyWord + 1> previous{}, current{};
    const auto m = entry.size();
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = static_cast<int> (j);

    for (std::size_t i = 1; i <= token.size(); ++i)
    {
        current[0] = static_cast<int> (i);
        int rowMin = current[0];
        for (std::size_t j = 1; j <= m; ++j)
        {
            const int substitution = previous[j - 1] + (token[i - 1] == entry[j - 1] ? 0 : 1);
            current[j] = std::min ({previous[j] + 1, current[j - 1] + 1, substitution});
            rowMin = std::min (rowMin, current[j]);
        }
        if (rowMin > limit)
            return limit + 1;
        std::swap (previous, current);
    }
    return std::min (previous[m], limit + 1);
}

// The earliest vocabulary entry nearest to the token within the allowed distance, or an
// empty view. The token is not a vocabulary word, so no entry is at distance 0 and the
// first entry at distance 1 cannot be beaten.
std::string_view nearestVocabularyWord (std::string_view token, const TypoVocabulary& vocabulary)
{
    const int allowed = token.size() >= 8 ? 2 : 1;
    const auto tokenSymbols = symbolSet (token);
    int best = allowed + 1;
    std::string_view bestEntry;
    for (std::size_t i = 0; i < vocabulary.entries.size(); ++i)
    {
        const auto entry = vocabulary.entries[i];
        const int lengthGap = std::abs (static_cast<int> (entry.size()) - static_cast<int> (token.size()));
        if (lengthGap > allowed || lengthGap >= best)
            continue;
        // Every symbol one word has and the other lacks costs at least one edit.
        const auto entrySymbols = vocabulary.entrySymbols[i];
        const int missing =
            std::max (std::popcount (tokenSymbols & ~entrySymbols), std::popcount (entrySymbols & ~tokenSymbols));
        if (missing >= best)
            continue;
        // Only a strictly smaller distance replaces the best, so search below it.
        const int distance = boundedEditDistance (token, entry, best - 1);
        if (distance < best)
        {
            best = distance;
            bestEntry = entry;
            if (best <= 1)
                break;
        }
    }
    return bestEntry;
}

struct SynonymOrder
{
    std::vector<const Syn*> rows;
};

SynonymOrder buildSynonymOrder()
{
    SynonymOrder order;
    order.rows.reserve (kSynonyms.size());
    for (const auto& syn : kSynonyms)
        order.rows.push_back (&syn);
    std::stable_sort (order.rows.begin(), order.rows.end(),
                      [] (const Syn* a, const Syn* b) { return a->from.size() > b->from.size(); });
    return order;
}
} // namespace

bool containsWords (std::string_view normalisedText, std::string_view term) noexcept
{
    return findWords (normalisedText, term, 0) != std::string_view::npos;
}

bool governsTerm (std::string_view spacedText, std::string_view word, std::string_view term) noexcept
{
    if (word.empty() || term.empty())
        return false;
    const bool overFillers = std::find (kWordsOverFillers.begin(), kWordsOverFillers.end(), word) != kWordsOverFillers.end();
    for (auto pos = findWords (spacedText, word, 0); pos != std::string_view::npos; pos = findWords (spacedText, word, pos))
    {
        for (auto at = pos + word.size() + 1;;)
        {
            if (termStartsAt (spacedText, at, term))
                return true;
            const auto filler = overFillers ? fillerAt (spacedText, at) : std::string_view{};
            if (filler.empty())
                break;
            at += filler.size() + 1;
        }
    }
    return false;
}

bool hasNegatedTerm (std::string_view normalisedText, std::string_view term)
{
    return std::any_of (kNegationPrefixes.begin(), kNegationPrefixes.end(),
                        [&] (std::string_view prefix) { return governsTerm (normalisedText, prefix, term); });
}

bool hasReducedTerm (std::string_view normalisedText, std::string_view term)
{
    return std::any_of (kReductionWords.begin(), kReductionWords.end(),
                        [&] (std::string_view word) { return governsTerm (normalisedText, word, term); });
}

std::string fuzzyCorrectTypos (std::string_view normalisedText)
{
    const auto& vocabulary = typoVocabularyCache();
    std::string corrected;
    corrected.reserve (normalisedText.size() + 16);
    bool replacedAny = false;

    std::size_t start = 0;
    for (;;)
    {
        const auto end = std::min (normalisedText.find (' ', start), normalisedText.size());
        const auto token = normalisedText.substr (start, end - start);

        std::string_view replacement;
        if (token.size() >= 5 && !vocabulary.known.contains (token) && !vocabulary.spared.contains (token))
            replacement = nearestVocabularyWord (token, vocabulary);

        corrected.append (replacement.empty() ? token : replacement);
        replacedAny = replacedAny || !replacement.empty();
        if (end == normalisedText.size())
            break;
        corrected.push_back (' ');
        start = end + 1;
    }
    return replacedAny ? corrected : std::string (normalisedText);
}

std::string applySynonyms (std::string text)
{
    for (const auto* syn : orderedSynonyms())
    {
        // The search resumes behind each inserted target and its trailing space, so two
        // adjacent sources that share a space are rewritten only once per pass.
        for (auto pos = findWords (text, syn->from, 0); pos != std::string::npos;
             pos = findWords (text, syn->from, pos + syn->to.size() + 1))
            text.replace (pos, syn->from.size(), syn->to);
    }
    return text;
}

float intensityMultiplierFor (std::string_view normalisedText, std::string_view term)
{
    for (const auto& step : kIntensitySteps)
        for (const auto modifier : step.modifiers)
            if (governsTerm (normalisedText, modifier, term))
                return step.multiplier;
    return kUnmodifiedIntensity;
}

const std::vector<std::string_view>& typoVocabulary()
{
    return typoVocabularyCache().entries;
}

bool isSparedFromTypoCorrection (std::string_view word)
{
    return typoVocabularyCache().spared.contains (word);
}

const std::vector<const Syn*>& orderedSynonyms()
{
    static const SynonymOrder order = buildSynonymOrder();
    return order.rows;
}
} // namespace orlune::intent::lexicon
