/*
 * Turns a typed prompt into sound type, polyphony, targets and tag lists by running small rule
 * functions over one shared result. The prompt is first reduced to two padded word texts, and the
 * rules read those rather than the raw prompt. Effect negations are gathered before the descriptor
 * table is applied, because they decide which rows are skipped; the caps they bring come after it,
 * so that no row can raise a target again. The sound type is settled from word scores, then genre,
 * then the finished targets, and polyphony last, since it depends on the type and the performance
 * tags.
 */
#include "intent/IntentLexicon.h"

#include "intent/PromptText.h"
#include "intent/lexicon/GenreDefaults.h"
#include "intent/lexicon/LexiconTextMatching.h"
#include "intent/lexicon/LexiconWordLists.h"
#include "intent/lexicon/SeedModeCues.h"
#include "intent/lexicon/SpaceWords.h"

#include <algorithm>
#include <string>

// IntentLexicon::analyse: a fixed sequence of rules over the prompt's words. The term tables
// vote for a sound type and move the targets; negated effect words become suppression
// intents; dryness caps the wet targets; genre and target fallbacks settle the sound type.

namespace orlune::intent
{
namespace
{
using namespace lexicon;

// The result's target fields in the column order of the descriptor deltas.
constexpr std::array<float IntentLexiconResult::*, delta::kNumColumns> kTargetFields{
    &IntentLexiconResult::brightness, &IntentLexiconResult::movement,   &IntentLexiconResult::bassEnergy,
    &IntentLexiconResult::noisiness,  &IntentLexiconResult::aggression, &IntentLexiconResult::warmth,
    &IntentLexiconResult::width,      &IntentLexiconResult::wetness,    &IntentLexiconResult::pluckiness,
    &IntentLexiconResult::sustain,    &IntentLexiconResult::analog,     &IntentLexiconResult::digital,
    &IntentLexiconResult::metallic,   &IntentLexiconResult::formant};

// On equal scores the earlier type in this order is chosen.
constexpr std::array<SoundType, kNumSoundTypes> kSoundTypeTieOrder{
    SoundType::bass,    SoundType::pad, SoundType::pluck, SoundType::lead, SoundType::arp, SoundType::drone,
    SoundType::texture, SoundType::fx,  SoundType::riser, SoundType::stab, SoundType::keys};

// Appends the trimmed text unless it is empty or already listed (case-sensitive).
void addUnique (juce::StringArray& list, const juce::String& text)
{
    // Table tags may be empty, so callers hand them over unchecked and the empty ones are dropped
    // here.
    const auto trimmed = text.trim();
    if (trimmed.isNotEmpty())
        list.addIfNotAlreadyThere (trimmed);
}

juce::String fromTable (std::string_view table)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return juce::String::fromUTF8 (table.data(), static_cast<int> (table.size()));
}

bool listHasIgnoringCase (const juce::StringArray& list, const char* word)
{
    // The second argument makes the comparison ignore case, unlike the duplicate check in
    // addUnique.
    return list.contains (word, true);
}

// The two texts the rules read.
struct PromptTexts
{
    std::string corrected; // normalised, then typo-corrected
    std::string canonical; // the corrected text after synonym rewriting

    // These three look only at the canonical text, so a rule built on them sees a word after
    // synonym rewriting, not as it was typed.
    bool canonicalHas (std::string_view term) const noexcept { return containsWords (canonical, term); }
    bool negated (std::string_view term) const { return hasNegatedTerm (canonical, term); }
    bool reduced (std::string_view term) const { return hasReducedTerm (canonical, term); }
};

// Which effects the prompt negates, and whether it leans dry.
struct EffectRequests
{
    // readEffectNegations fills these flags and readDryRequests fills dryLeaning. The arp flag
    // only adds an intent and tags; it neither skips descriptor rows nor caps a target.
    bool delay = false, reverb = false, chorus = false, phaser = false, arp = false, wet = false;
    bool allEffects = false;
    bool dryLeaning = false;
};

std::array<float, kNumSoundTypes> scoreSoundTypes (const PromptTexts& texts)
{
    std::array<float, kNumSoundTypes> scores{};
    const auto score = [&] (const auto& table)
    {
        // A row votes once even when its term is in both texts. Checking the corrected text as
        // well lets a term still count when synonym rewriting has replaced it. Weights of the same
        // type add up across both tables, so two rows of 0.5 weigh as much as one of 1.0.
        for (const auto& row : table)
            if (containsWords (texts.canonical, row.term) || containsWords (texts.corrected, row.term))
                scores[static_cast<std::size_t> (row.type)] += row.weight;
    };
    score (kSoundEntries);
    score (kSecondarySoundEntries);
    return scores;
}

EffectRequests readEffectNegations (const PromptTexts& texts, IntentLexiconResult& result)
{
    EffectRequests fx;
    fx.delay = texts.negated ("delay") || texts.negated ("echo");
    // Related words share one flag: "no space" is handled as "no reverb", and "no ensemble" as "no
    // chorus".
    fx.reverb = texts.negated ("reverb") || texts.negated ("space");
    fx.chorus = texts.negated ("chorus") || texts.negated ("ensemble");
    fx.phaser = texts.negated ("phaser");
    fx.arp = texts.negated ("arp");
    fx.wet = texts.negated ("wet");
    fx.allEffects = texts.negated ("effects") || texts.negated ("fx");
    // Negating effects as a whole switches on the single effect flags, so the later rules need no
    // case of their own for it. The arp stays as it was, being no effect here.
    if (fx.allEffects)
        fx.delay = fx.reverb = fx.chorus = fx.phaser = fx.wet = true;

    auto& intents = result.canonicalIntents;
    if (fx.delay)
        addUnique (intents, "suppress.delay");
    if (fx.reverb)
        addUnique (intents, "suppress.reverb");
    if (fx.chorus)
        addUnique (intents, "suppress.chorus");
    // The word is tested again because the chorus flag no longer tells which of the two was
    // negated. "No ensemble" therefore lists both suppress.chorus and suppress.ensemble.
    if (texts.negated ("ensemble"))
        addUnique (intents, "suppress.ensemble");
    if (fx.phaser)
        addUnique (intents, "suppress.phaser");
    if (fx.arp)
        addUnique (intents, "remove.arp");
    // A general negation has also set the wet flag, so the broader token is chosen and
    // suppress.wet is not listed beside it.
    if (fx.wet || fx.allEffects)
        addUnique (intents, fx.allEffects ? "suppress.fx" : "suppress.wet");
    return fx;
}

void readDryRequests (const PromptTexts& texts, EffectRequests& fx, IntentLexiconResult& result)
{
    // "Close" is ambiguous, so it counts as dry only when none of the qualified phrases in
    // kCloseNotDry is in the text.
    const bool closeMeansDry =
        texts.canonicalHas ("close") && std::none_of (kCloseNotDry.begin(), kCloseNotDry.end(),
                                                      [&texts] (std::string_view qualified) { return texts.canonicalHas (qualified); });
    fx.dryLeaning = texts.canonicalHas ("minimal") || texts.canonicalHas ("upfront") ||
                    texts.canonicalHas ("intimate") || closeMeansDry;
    // A plain "dry" lists the four intents but leaves dryLeaning false, so the caps in
    // applyEffectConsequences do not follow from it. Intents already listed by a negation are not
    // repeated.
    if (texts.canonicalHas ("dry") || texts.canonicalHas ("dryer") || fx.dryLeaning)
        for (const auto* intent : {"suppress.delay", "suppress.reverb", "suppress.space", "suppress.wet"})
            addUnique (result.canonicalIntents, intent);
}

// The token of a term the prompt asks to turn down ("less reverb" gives "reduce.reverb"). A
// reduction keeps the effect or quality; only a negation removes it.
juce::String reductionIntent (std::string_view term)
{
    return "reduce." + fromTable (term);
}

void readReductions (const PromptTexts& texts, IntentLexiconResult& result)
{
    // No effect flag is set here, so a reduced effect keeps its descriptor row, and the row's
    // multiplier decides how the targets move.
    for (const auto word : kTechnicalWords)
        if (texts.reduced (word))
            addUnique (result.canonicalIntents, reductionIntent (word));
}

bool excludedBySuppression (const DescriptorEntry& row, const EffectRequests& fx) noexcept
{
    // A row is tied to an effect by its fx tag or by its own intent, so a word that merely implies
    // reverb is skipped along with "reverb" itself. Wetness is matched by intent alone. A skipped
    // row moves no target and adds no tag.
    const auto intent = row.canonicalIntent;
    const auto fxTag = row.tags.fx;
    return (fx.delay && (fxTag == "delay" || intent == "delay" || intent == "echo")) ||
           (fx.reverb && (fxTag == "reverb" || intent == "reverb" || intent == "space")) ||
           (fx.chorus && (fxTag == "chorus" || intent == "chorus")) || (fx.wet && intent == "wet");
}

void applyDescriptors (const PromptTexts& texts, const EffectRequests& fx, IntentLexiconResult& result)
{
    for (const auto& row : kDescriptorEntries)
    {
        // The canonical text has precedence, and the pointer remembers where the term was found,
        // because the intensity words must be read around the term in that same text.
        const std::string* text = containsWords (texts.canonical, row.term)   ? &texts.canonical
                                  : containsWords (texts.corrected, row.term) ? &texts.corrected
                                                                              : nullptr;
        if (text == nullptr || excludedBySuppression (row, fx))
            continue;
        // The sign carries the meaning: positive applies the row, negative reverses its deltas,
        // and zero drops the row with its tags.
        const float multiplier = intensityMultiplierFor (*text, row.term);
        if (multiplier == 0.0f)
            continue;

        // Clamped after every row, so the rows' order matters.
        for (std::size_t c = 0; c < kTargetFields.size(); ++c)
        {
            auto& target = result.*kTargetFields[c];
            // With a target at 0.9, deltas of +0.2 and then -0.3 give 1.0 and then 0.7; in the
            // opposite order they give 0.6 and then 0.8.
            target = std::clamp (target + row.deltas[c] * multiplier, 0.0f, 1.0f);
        }
        // A reduced descriptor ("less bright") moves the targets the other way and is not
        // itself a descriptor of the sound.
        if (multiplier < 0.0f)
        {
            // The targets have already moved; leaving here keeps the genre, fx and performance
            // tags of an unwanted quality out of the result.
            addUnique (result.canonicalIntents, reductionIntent (row.canonicalIntent));
            continue;
        }
        addUnique (result.descriptors, fromTable (row.canonicalIntent));
        addUnique (result.genreContext, fromTable (row.tags.genre));
        addUnique (result.fxDescriptors, fromTable (row.tags.fx));
        addUnique (result.performanceDescriptors, fromTable (row.tags.performance));
    }
}

void applyEffectConsequences (const EffectRequests& fx, IntentLexiconResult& result)
{
    // Caps use min, so they can only lower a target and several combine to the strictest. "No
    // delay" with "no reverb" limits wetness to 0.12 and then 0.10; a dry-leaning prompt stays at
    // 0.08 through the later, looser caps.
    auto& r = result;
    if (fx.delay || fx.dryLeaning)
    {
        r.wetness = std::min (r.wetness, fx.dryLeaning ? 0.08f : 0.12f);
        addUnique (r.fxDescriptors, "no-delay");
        addUnique (r.descriptors, fx.dryLeaning ? "dry upfront" : "dry delay-limited");
    }
    if (fx.wet || fx.reverb || fx.dryLeaning)
    {
        r.wetness = std::min (r.wetness, fx.reverb || fx.dryLeaning ? 0.10f : 0.18f);
        // A negated reverb names itself first, and the next step adds no-space to it. Dry leaning
        // alone gives just no-space, and a negated "wet" alone gives less-wet with the milder cap
        // of 0.18.
        addUnique (r.fxDescriptors, fx.reverb ? "no-reverb" : fx.dryLeaning ? "no-space" : "less-wet");
        if (fx.reverb)
            addUnique (r.fxDescriptors, "no-space");
        addUnique (r.descriptors, fx.dryLeaning ? "dry close" : "dry");
    }
    if (fx.chorus)
    {
        r.width = std::min (r.width, 0.42f);
        r.wetness = std::min (r.wetness, 0.12f);
        addUnique (r.fxDescriptors, "no-chorus");
        addUnique (r.descriptors, "chorus-suppressed");
    }
    if (fx.phaser)
    {
        r.width = std::min (r.width, 0.42f);
        r.wetness = std::min (r.wetness, 0.12f);
        addUnique (r.fxDescriptors, "no-phaser");
        addUnique (r.descriptors, "phaser-suppressed");
    }
    if (fx.arp)
    {
        addUnique (r.performanceDescriptors, "remove-arp");
        addUnique (r.descriptors, "arp-suppressed");
    }
    if (fx.allEffects)
    {
        for (const auto* tag : {"no-delay", "no-reverb", "no-chorus", "no-phaser"})
            addUnique (r.fxDescriptors, tag);
        addUnique (r.descriptors, "fx-suppressed");
    }
}

// Settles the sound type; returns true when it came from the scores or the genre default
// rather than from the targets.
bool chooseSoundType (const std::array<float, kNumSoundTypes>& scores, IntentLexiconResult& r)
{
    // Starting at zero with a strict comparison means that a type without a positive score cannot
    // win, and that r.soundType stays untouched when nothing scored.
    float best = 0.0f;
    for (const auto type : kSoundTypeTieOrder)
    {
        const float score = scores[static_cast<std::size_t> (type)];
        if (score > best)
        {
            best = score;
            r.soundType = type;
        }
    }
    if (best > 0.0f)
        return true;

    // This reads the descriptors collected so far, so applyDescriptors must have run.
    if (genreDefaultSoundType (r.descriptors, r.soundType))
    {
        r.fallbackNotes.add ("Genre-only prompt: SoundType defaulted from genre bias (D4).");
        return true;
    }

    // The tests run in order and the first match wins: bass energy 0.40 with pluckiness 0.50 gives
    // a bass. The limits are strict, so a bass energy of exactly 0.35 moves on to the next test.
    r.soundType = r.bassEnergy > 0.35f                      ? SoundType::bass
                  : r.pluckiness > 0.30f                    ? SoundType::pluck
                  : r.sustain > 0.65f && r.movement > 0.12f ? SoundType::pad
                                                            : SoundType::texture;
    return false;
}

// The text without the size words that size a space ("a big hall", "a huge room", "a vast
// cathedral"): they say how large the space is, which the reverb reads from the prompt itself,
// not that the sound is thick or massive.
std::string withoutSpaceSizes (std::string text)
{
    const auto isSpaceNoun = [] (std::string_view word)
    {
        return std::any_of (lexicon::kSpaceWords.begin(), lexicon::kSpaceWords.end(),
                            [word] (const lexicon::SpaceWord& space) { return space.words == word; });
    };
    for (const auto& size : lexicon::kRoomSizeWords)
    {
        // Smaller sizes stay in the text; only words for large spaces could be mistaken for a
        // thick sound.
        if (size.size < 0.6f)
            continue;
        // The spaces on both sides make this a whole-word search, which relies on the padding that
        // normalizeForMatching adds.
        std::string word (1, ' ');
        word.append (size.words.data(), size.words.size()).push_back (' ');
        for (auto at = text.find (word); at != std::string::npos; at = text.find (word, at + 1))
        {
            const auto next = at + word.size();
            // When the size word is the last one, next equals the text's length and the view is
            // empty, which substr permits.
            const auto end = std::min (text.find (' ', next), text.size());
            // One space is left standing so that the neighbours stay separated: in " a big hall "
            // the match is at 2, four characters go, and " a hall " remains.
            if (isSpaceNoun (std::string_view (text).substr (next, end - next)))
                text.erase (at, word.size() - 1);
        }
    }
    return text;
}

// The two texts of a trimmed, non-empty prompt.
PromptTexts textsOf (const juce::String& trimmed)
{
    PromptTexts texts;
    // Sensitive words go first, so the length bound applies to what is left. Sizes are removed
    // before the synonyms are applied, so both texts lack them.
    texts.corrected = withoutSpaceSizes (
        fuzzyCorrectTypos (IntentLexicon::normalizeForMatching (boundForMatching (withoutSensitiveWords (trimmed))).toStdString()));
    texts.canonical = applySynonyms (texts.corrected);
    return texts;
}

void settlePolyphony (IntentLexiconResult& r)
{
    constexpr auto chordal = static_cast<std::int32_t> (IntentPolyphony::Chordal);
    constexpr auto poly = static_cast<std::int32_t> (IntentPolyphony::Poly);
    constexpr auto mono = static_cast<std::int32_t> (IntentPolyphony::Mono);

    const auto type = r.soundType;
    // A chordal setting survives here only for the four sustained types; other types start from
    // mono and can regain it through the performance tags below.
    if (type == SoundType::pad || type == SoundType::keys || type == SoundType::drone || type == SoundType::texture)
        r.polyphony = r.polyphony == chordal ? chordal : poly;
    else
        r.polyphony = mono;

    const auto& performance = r.performanceDescriptors;
    if (listHasIgnoringCase (performance, "poly") || listHasIgnoringCase (performance, "chordal") ||
        listHasIgnoringCase (performance, "wide unison"))
        r.polyphony = listHasIgnoringCase (performance, "chordal") ? chordal : poly;
    // Checked last, so a mono or tight unison tag wins over poly, chordal and wide unison.
    if (listHasIgnoringCase (performance, "mono") || listHasIgnoringCase (performance, "tight unison"))
        r.polyphony = mono;
}
} // namespace

IntentLexiconResult IntentLexicon::analyse (const juce::String& prompt) const
{
    IntentLexiconResult result;
    const auto trimmed = cleanPrompt (prompt);
    if (trimmed.isEmpty())
    {
        // Returning here leaves the sound type and targets at the defaults of the result type, and
        // textsOf is never given an empty prompt.
        result.emptyPrompt = true;
        result.promptExcerpt = "empty prompt";
        addUnique (result.descriptors, "safe default");
        return result;
    }
    result.promptExcerpt = trimmed.substring (0, 160);

    const auto texts = textsOf (trimmed);
    const auto scores = scoreSoundTypes (texts);
    auto fx = readEffectNegations (texts, result);
    // Needs the flags from the step before and completes them with dryLeaning, which
    // applyEffectConsequences reads.
    readDryRequests (texts, fx, result);
    readReductions (texts, result);
    applyDescriptors (texts, fx, result);
    applyEffectConsequences (fx, result);

    const bool typeFromWords = chooseSoundType (scores, result);
    if (typeFromWords && result.soundType == SoundType::riser)
    {
        result.fallbackNotes.add ("Riser is routed through the safe FX recipe class in Phase 2C.");
        // These floors come after the effect caps and override them: a riser with "no reverb" is
        // capped at 0.10 wetness and then raised to 0.32.
        result.movement = std::max (result.movement, 0.72f);
        result.wetness = std::max (result.wetness, 0.32f);
    }

    if (texts.canonicalHas ("chord"))
    {
        // Applies whether the texture came from words or was the last fallback; other types keep
        // their type and become chordal.
        if (result.soundType == SoundType::texture)
        {
            result.soundType = SoundType::keys;
            result.fallbackNotes.add ("Chord request routed to Keys recipe class for this APVTS-only prototype.");
        }
        result.polyphony = static_cast<std::int32_t> (IntentPolyphony::Chordal);
        // This tag is what preserves the chord request for types that settlePolyphony first sets
        // to mono: a bass goes from chordal to mono and back to chordal.
        addUnique (result.performanceDescriptors, "chordal");
        addUnique (result.descriptors, "chordal");
    }

    settlePolyphony (result);
    // Together with the blank-prompt branch, this ensures that the returned descriptor list is
    // never empty.
    if (result.descriptors.isEmpty())
        result.descriptors.add ("generated");
    return result;
}

bool IntentLexicon::recognisesSoundWord (const juce::String& prompt) const
{
    const auto trimmed = cleanPrompt (prompt);
    if (trimmed.isEmpty())
        return false;
    // Sharing textsOf and scoreSoundTypes with analyse keeps both in agreement on what counts as a
    // sound word; a change to either helper affects both.
    const auto texts = textsOf (trimmed);
    const auto scores = scoreSoundTypes (texts);
    if (std::any_of (scores.begin(), scores.end(), [] (float score) { return score > 0.0f; }))
        return true;
    // Instrument words are looked up before synonym rewriting, which could have replaced them.
    // They answer this question but add no score, so analyse does not take a sound type from this
    // list.
    return std::any_of (kInstrumentWords.begin(), kInstrumentWords.end(),
                        [&texts] (std::string_view word) { return containsWords (texts.corrected, word); });
}
} // namespace orlune::intent
