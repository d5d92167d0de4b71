/*
 * Feeds prompts to the local parser and checks the spec that comes back: redacted text, hash,
 * lexicon readings and macro labels. The earlier tests compare chosen prompts with exact results.
 * The last two push damaged, huge and randomly edited text through and mainly ask that the spec is
 * complete: fromBytes turns raw bytes into a prompt, parse reads it, and expectCompleteSpec holds
 * the shared rules. The tests share no parser, since the parse helper builds a new one per call.
 */
#include <gtest/gtest.h>

#include "intent/IntentLexicon.h"
#include "intent/PromptToIntentLocal.h"
#include "support/WallClockLimits.h"

#include <string>
#include <vector>

using namespace orlune::intent;

namespace
{
OrluneIntentSpec parse (const juce::String& prompt, const OrluneIntentConstraints& constraints = {})
{
    return PromptToIntentLocal{}.parse (prompt, constraints);
}

// Plain vectors of std::string let a test compare a whole list with a literal, order and length
// included, and print both sides when they differ.
std::vector<std::string> wordsOf (const juce::StringArray& list)
{
    std::vector<std::string> words;
    for (const auto& s : list)
        words.push_back (s.toStdString());
    return words;
}
} // namespace

TEST (PromptToIntentLocal, RedactedPromptKeepsCaseAndTurnsEachSeparatorIntoOneSpace)
{
    // Separators are not merged: "\r\n" becomes two spaces, so "a\r\nb\n" gives "a  b", with the
    // last newline trimmed at the end. Digits are counted over the whole token, not per run:
    // "ab12cd34" has 2 + 2 = 4 and is replaced, while "1.2.3" has 3 and stays.
    const struct
    {
        const char* prompt;
        const char* redacted;
    } cases[] = {
        {" Warm  dark\tpad", "Warm  dark pad"},
        {"a\r\nb\n", "a  b"},
        {"\t \n", ""},
        // Long numbers, links and anything with an at sign are replaced.
        {"call 555-1234 now", "call [redacted] now"},
        {"2024 pad", "[redacted] pad"},
        {"ab12cd34", "[redacted]"},
        {"HTTPS://x", "[redacted]"},
        {"see Www.Example.org", "see [redacted]"},
        {"http://a.b", "[redacted]"},
        {"@", "[redacted]"},
        {"me@home", "[redacted]"},
        // A link inside a token is replaced too; fewer than 4 digits stay.
        {"xhttp://y", "[redacted]"},
        {"1.2.3", "1.2.3"},
        {"v123 pad", "v123 pad"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.prompt).redactedPrompt, juce::String (c.redacted)) << '"' << c.prompt << '"';
}

TEST (PromptToIntentLocal, OnlyTheRedactedPromptIsCappedAt512Characters)
{
    // 600 characters, with the only sound word past character 512.
    const auto prompt = juce::String::repeatedString ("x", 590) + " warm pad";
    // 590 + 9 characters, and the "!" below makes 600. If the prompt were ever shortened to 512 or
    // less, the cap would no longer be tested.
    ASSERT_EQ (prompt.length(), 599);
    const auto withTail = prompt + "!";
    const auto spec = parse (withTail);

    // The first 512 characters are all "x", so redaction has nothing to replace and the cap shows
    // by itself.
    EXPECT_EQ (spec.redactedPrompt, withTail.substring (0, 512));
    EXPECT_EQ (spec.soundType, SoundType::pad) << "the analysis reads all 600 characters";
    EXPECT_NE (spec.promptHash, parse (withTail.substring (0, 512)).promptHash) << "the hash covers all 600";

    // Leading and trailing spaces change the hash but not the redacted prompt.
    const auto padded = parse ("  " + withTail + "  ");
    // Equality here needs the trim to come before the cap. Capping first would spend two of the
    // 512 characters on the leading spaces and leave 510 after the trim.
    EXPECT_EQ (padded.redactedPrompt, spec.redactedPrompt);
    EXPECT_NE (padded.promptHash, spec.promptHash);
}

// The digests are written out instead of computed, so a change of prefix, hex case, text encoding
// or hashed bytes fails here.
TEST (PromptToIntentLocal, PromptHashIsTheSha256OfTheRawUtf8Bytes)
{
    EXPECT_EQ (parse ("").promptHash, "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (parse ("warm evolving pad").promptHash,
               "sha256:d9634e21ab39644d773b2d56363304feb786c17638bba25f5dbd9bc0f9bc868d");
    // The bytes as typed: "é" is hashed as its two UTF-8 bytes C3 A9.
    EXPECT_EQ (parse (juce::String::fromUTF8 ("\xc3\xa9")).promptHash,
               "sha256:4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

TEST (PromptToIntentLocal, CopiesTheLexiconsReadingAndAddsTheDefaults)
{
    const OrluneIntentConstraints constraints{false, IntentCpuBudget::Eco};
    const auto spec = parse ("intimate close vocal lead", constraints);
    // The same text goes straight to the lexicon, so the checks below follow any change of its
    // word tables and test only that the parser passes the reading on.
    const auto lexicon = IntentLexicon{}.analyse ("intimate close vocal lead");

    EXPECT_FALSE (spec.constraints.allowSamples);
    EXPECT_EQ (spec.constraints.maxCpu, IntentCpuBudget::Eco);
    EXPECT_EQ (spec.soundType, lexicon.soundType);
    // The enum is compared by number, so its enumerator values must stay in step with the
    // lexicon's polyphony count.
    EXPECT_EQ (static_cast<int> (spec.polyphony), lexicon.polyphony);
    // Exact equality is meant: the parser may not rescale or round a target. The index in the
    // failure message counts through these pairs from 0, so "target 7" is wetness.
    const std::pair<float, float> targets[] = {
        {spec.brightness, lexicon.brightness}, {spec.movement, lexicon.movement}, {spec.bassEnergy, lexicon.bassEnergy},
        {spec.noisiness, lexicon.noisiness},   {spec.width, lexicon.width},       {spec.aggression, lexicon.aggression},
        {spec.warmth, lexicon.warmth},         {spec.wetness, lexicon.wetness},   {spec.pluckiness, lexicon.pluckiness},
        {spec.sustain, lexicon.sustain},       {spec.analog, lexicon.analog},     {spec.digital, lexicon.digital},
        {spec.metallic, lexicon.metallic},     {spec.formant, lexicon.formant}};
    for (std::size_t i = 0; i < std::size (targets); ++i)
        EXPECT_EQ (targets[i].first, targets[i].second) << "target " << i;
    EXPECT_EQ (spec.descriptors, lexicon.descriptors);
    EXPECT_EQ (spec.genreContext, lexicon.genreContext);
    EXPECT_EQ (spec.performanceDescriptors, lexicon.performanceDescriptors);
    EXPECT_EQ (spec.fxDescriptors, lexicon.fxDescriptors);
    EXPECT_EQ (spec.fallbackNotes, lexicon.fallbackNotes);
    EXPECT_EQ (spec.canonicalIntents, lexicon.canonicalIntents);

    // The lexicon's own "generated" and "safe default" fillers leave nothing for the parser's.
    EXPECT_EQ (wordsOf (parse ("something heavy").descriptors), std::vector<std::string>{"generated"});
    const auto blank = parse ("   ");
    EXPECT_EQ (wordsOf (blank.descriptors), std::vector<std::string>{"safe default"});
    EXPECT_TRUE (blank.redactedPrompt.isEmpty());
    EXPECT_EQ (blank.soundType, SoundType::texture);
    EXPECT_EQ (blank.polyphony, IntentPolyphony::Mono);
    EXPECT_EQ (blank.movement, 0.0f) << "the lexicon's initial targets replace the spec's defaults";
}

TEST (PromptToIntentLocal, MacroLabelsFollowTheTargetsStrictly)
{
    // Puts every target at 0.5 before the case changes one, so a difference in labels comes from
    // that one field and not from the spec's own defaults.
    const auto labelsFor = [] (auto adjust)
    {
        OrluneIntentSpec spec;
        for (auto* t : {&spec.brightness, &spec.movement, &spec.bassEnergy, &spec.noisiness, &spec.width,
                        &spec.aggression, &spec.warmth, &spec.wetness, &spec.pluckiness, &spec.sustain, &spec.analog,
                        &spec.digital, &spec.metallic, &spec.formant})
            *t = 0.5f;
        adjust (spec);
        return wordsOf (PromptToIntentLocal::macroLabelsFor (spec));
    };
    using Labels = std::vector<std::string>;
    // The baseline for the cases below: at 0.5 there is Motion, Drive and Space but no Width.
    EXPECT_EQ (labelsFor ([] (auto&) {}), (Labels{"Tone", "Motion", "Drive", "Space"}));
    // The second label is a choice between two: 0.45 gives Shape where 0.5 gave Motion. Drive,
    // Width and Space are instead added or left out, which moves the labels after them.
    EXPECT_EQ (labelsFor ([] (auto& s) { s.movement = 0.45f; }), (Labels{"Tone", "Shape", "Drive", "Space"}));
    EXPECT_EQ (labelsFor ([] (auto& s) { s.aggression = 0.35f; }), (Labels{"Tone", "Motion", "Space"}));
    EXPECT_EQ (labelsFor ([] (auto& s) { s.width = 0.59f; }), (Labels{"Tone", "Motion", "Drive", "Width", "Space"}));
    // These two cases pin the limit for Space to within 0.01: 0.4 is still too low and 0.41 is
    // enough.
    EXPECT_EQ (labelsFor ([] (auto& s) { s.wetness = 0.4f; }), (Labels{"Tone", "Motion", "Drive"}));
    EXPECT_EQ (labelsFor ([] (auto& s) { s.wetness = 0.41f; }), (Labels{"Tone", "Motion", "Drive", "Space"}));

    // The parser fills them from the prompt's targets.
    EXPECT_EQ (wordsOf (parse ("warm evolving pad").macroLabels), (Labels{"Tone", "Shape"}));
    EXPECT_EQ (wordsOf (parse ("cinematic riser").macroLabels)[1], "Motion");
}

namespace
{
// The size is passed in bytes, not characters, and the bytes are not checked here, so malformed
// UTF-8 reaches the parser as it stands.
juce::String fromBytes (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

// What every spec must hold, whatever the prompt.
void expectCompleteSpec (const OrluneIntentSpec& spec)
{
    EXPECT_TRUE (spec.promptHash.startsWith ("sha256:"));
    // 7 characters of prefix and 64 hex digits, two for each of the 32 bytes of a SHA-256.
    EXPECT_EQ (spec.promptHash.length(), 71);
    EXPECT_TRUE (spec.promptHash.substring (7).containsOnly ("0123456789abcdef"));
    // Redaction may lengthen the capped text, but no link, address or long number survives.
    EXPECT_LE (spec.redactedPrompt.length(), 512 * 10);
    // Splitting at spaces alone is enough because redaction has turned the other separators into
    // spaces. Two spaces in a row may give an empty token, which passes each check.
    for (const auto& token : juce::StringArray::fromTokens (spec.redactedPrompt, " ", {}))
    {
        EXPECT_FALSE (token.containsChar ('@')) << token;
        EXPECT_LT (token.retainCharacters ("0123456789").length(), 4) << token;
        EXPECT_FALSE (token.startsWithIgnoreCase ("http://") || token.startsWithIgnoreCase ("https://") ||
                      token.startsWithIgnoreCase ("www."))
            << token;
    }
    EXPECT_FALSE (spec.descriptors.isEmpty());
    // A fatal check, because the next line reads the first label. It leaves only this helper: the
    // later checks are skipped for this prompt and the calling test goes on.
    ASSERT_FALSE (spec.macroLabels.isEmpty());
    EXPECT_EQ (spec.macroLabels[0], "Tone");
    // The casts catch a number that belongs to no enumerator. The upper limit for polyphony is
    // written out as 2, so a further enumerator needs a change here.
    EXPECT_GE (static_cast<int> (spec.soundType), 0);
    EXPECT_LT (static_cast<int> (spec.soundType), kNumSoundTypes);
    EXPECT_GE (static_cast<int> (spec.polyphony), 0);
    EXPECT_LE (static_cast<int> (spec.polyphony), 2);
    for (const float t :
         {spec.brightness, spec.movement, spec.bassEnergy, spec.noisiness, spec.width, spec.aggression, spec.warmth,
          spec.wetness, spec.pluckiness, spec.sustain, spec.analog, spec.digital, spec.metallic, spec.formant})
    {
        // A NaN fails as well, since it compares false with both limits.
        EXPECT_GE (t, 0.0f);
        EXPECT_LE (t, 1.0f);
    }
}
} // namespace

TEST (PromptToIntentLocal, BadInputGivesACompleteSpec)
{
    const std::string sentence = "Warm evolving pad, no fx, 2024 @home http://x ";
    std::string megabyte;
    // Adds whole sentences until 1,048,576 bytes are reached: at 46 bytes each, 22,796 copies or
    // 1,048,616 bytes.
    while (megabyte.size() < (1u << 20))
        megabyte += sentence;

    // Held as std::string because one entry contains a zero byte: its length of 8 is given
    // outright, as a plain literal would stop after "dark".
    const std::string prompts[] = {
        "",
        megabyte,
        std::string (1u << 20, 'q'), // one word a megabyte long
        "pad \xc3\x28 lead",         // a lead byte without its continuation
        "\xff",                      // a byte that is never UTF-8
        "warm \xff pad",
        "pad \xe2\x82",               // a 3-byte sequence cut short at the end
        std::string ("dark\0pad", 8), // an embedded zero ends the text
        "\xe2\x80\x83pad\xc2\xa0",    // Unicode spaces: separators, not trimmed
    };
    // Started after the long strings are built, so their construction does not count towards the
    // limit.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (const auto& bytes : prompts)
    {
        // Cut to 24 bytes so that a failure does not print a megabyte.
        SCOPED_TRACE (bytes.substr (0, 24));
        const auto prompt = fromBytes (bytes);
        expectCompleteSpec (parse (prompt));
        // The result is dropped: here the call only has to return, and its time counts towards the
        // limit. The mutation test below checks the value.
        IntentLexicon::suggestSeedMode (prompt);
    }
    // About 2 s here on a quiet machine; a text handled in quadratic time took over 90 s.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, orlune::test::wallClockLimit (30.0) * 1000.0) << "the megabyte prompts take linear time";
    EXPECT_EQ (parse (fromBytes ("pad \xc3\x28 lead")).soundType, SoundType::pad);
    // A malformed lead byte must not swallow the separator after it and hide a link.
    EXPECT_EQ (parse (fromBytes ("23\xc3 https://x")).redactedPrompt,
               juce::String::fromUTF8 ("23\xef\xbf\xbd [redacted]"));
    // The hash covers the bytes as they came, not the repaired text.
    EXPECT_EQ (parse (fromBytes ("\xff")).promptHash,
               "sha256:a8100ae6aa1940d0b663bb31cd466142ebbdbd5187131b92d93818987832eb89");
    EXPECT_EQ (parse (fromBytes (megabyte)).soundType, SoundType::pad);
}

TEST (PromptToIntentLocal, SeededMutationsOfPromptsNeverBreakTheSpec)
{
    // Known prompts with bytes flipped, inserted, dropped and repeated, table words spliced
    // in, and invalid UTF-8 sprinkled through.
    const std::string seeds[] = {"warm evolving pad",
                                 "no fx pad",
                                 "very dark psy bass without reverb",
                                 "intimate close vocal lead",
                                 "cinematic riser",
                                 "turn off delay and make it brighter",
                                 "call 555-1234 https://x me@y",
                                 "evolving texture chord",
                                 ""};
    const std::string splices[] = {" no ",      " very ", " chord ", " dry ", " \xff", "\xc3", " remove effects ",
                                   " not too ", "\t\n",   " 808 ",   " 2024 "};
    // The fixed seed makes each run produce the same prompts, so a reported iteration can be
    // repeated. Changing the seeds, the splices or the order of the random calls changes the
    // prompts that follow.
    juce::Random random (57);
    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        auto bytes = seeds[static_cast<std::size_t> (random.nextInt (static_cast<int> (std::size (seeds))))];
        for (int edits = 1 + random.nextInt (6); edits > 0; --edits)
        {
            // The + 1 allows the position just past the last byte, which insert, erase and substr
            // accept. It also keeps the range at 1 or more for the empty seed.
            const auto at = static_cast<std::size_t> (random.nextInt (static_cast<int> (bytes.size()) + 1));
            switch (random.nextInt (5))
            {
            case 0:
                // Any byte value may come up, zero included, which ends the prompt early once
                // fromBytes converts it.
                bytes.insert (at, 1, static_cast<char> (random.nextInt (256)));
                break;
            case 1:
                // The position past the end has no byte to overwrite, so the edit then changes
                // nothing.
                if (at < bytes.size())
                    bytes[at] = static_cast<char> (random.nextInt (256));
                break;
            case 2:
                // Takes out 0 to 3 bytes, fewer near the end, and can cut through a multi-byte
                // character.
                bytes.erase (at, static_cast<std::size_t> (random.nextInt (4)));
                break;
            case 3:
                bytes.insert (
                    at, splices[static_cast<std::size_t> (random.nextInt (static_cast<int> (std::size (splices))))]);
                break;
            default:
                // Repeats up to 39 bytes in place: 3 bytes at position 0 turn "no fx pad" into "no
                // no fx pad". substr returns a copy, so the string is not inserted from its own
                // storage.
                bytes.insert (at, bytes.substr (at, static_cast<std::size_t> (random.nextInt (40))));
                break;
            }
        }
        SCOPED_TRACE (testing::Message() << "iteration " << iteration << ": " << testing::PrintToString (bytes));
        const auto prompt = fromBytes (bytes);
        expectCompleteSpec (parse (prompt));
        const auto mode = IntentLexicon::suggestSeedMode (prompt);
        // No suggestion is a valid answer; a suggestion must be 0, 1 or 2.
        EXPECT_TRUE (!mode || (*mode >= 0 && *mode <= 2));
        // The EXPECT checks do not stop the loop, so this ends it at the first bad prompt instead
        // of reporting up to 3000 of them.
        if (HasFailure())
            break;
    }
}
