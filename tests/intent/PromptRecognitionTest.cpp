#include "intent/PromptRecognition.h"

#include "intent/GenerationFixtures.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/lexicon/LexiconRoleWords.h"
#include "intent/lexicon/RecognitionWords.h"

#include <gtest/gtest.h>

// A prompt of nothing Velmira makes, one that asks for a drum or one of a genre alone is
// answered plainly with prompts that work instead of four fallback sounds; whatever names a
// sound, a descriptor, a genre the tables score, a target or an ambient texture still generates.
namespace orlune::intent
{
namespace
{
using Kind = VelmiraUserOutcomeKind;
using test::ScriptedGeneration;

struct Row
{
    const char* prompt;
    UnmadeRequest expected;
};

constexpr auto kNothing = UnmadeRequest::nothingRecognised;
constexpr auto kDrums = UnmadeRequest::drumsOnly;
constexpr auto kGenre = UnmadeRequest::genreOnly;
constexpr auto kMade = UnmadeRequest::none;

// clang-format off
const Row kRows[]{
    // Nonsense, punctuation and small talk.
    {"asdfghjkl", kNothing}, {"!!!", kNothing}, {"???", kNothing}, {"...", kNothing}, {":)", kNothing},
    {"qwerty uiop", kNothing}, {"la la la", kNothing}, {"hmm", kNothing}, {"zzzz", kNothing},
    {"nice sound", kNothing}, {"cool", kNothing}, {"1234", kNothing}, {"#$%&*", kNothing},
    // Words the tables do not know: named, but nothing Velmira can make of them.
    {"something heavy", kNothing}, {"tuba", kNothing}, {"909", kNothing},
    {"\xe3\x83\x91\xe3\x83\x83\xe3\x83\x89", kNothing},
    // Drums by every name and spelling, alone, with a machine or in a longer prompt.
    {"kick", kDrums}, {"kicks", kDrums}, {"kick drum", kDrums}, {"Kick Drum", kDrums}, {"kickdrum", kDrums},
    {"bass drum", kDrums}, {"bassdrum", kDrums}, {"deep bass drum", kDrums},
    {"snare", kDrums}, {"snare drum", kDrums}, {"tight snare", kDrums},
    {"clap", kDrums}, {"claps", kDrums}, {"hand clap", kDrums}, {"handclap", kDrums},
    {"hi hat", kDrums}, {"hi-hat", kDrums}, {"hihat", kDrums}, {"hi hats", kDrums}, {"hats", kDrums},
    {"open hat", kDrums}, {"closed hi-hat", kDrums}, {"trap hi hats", kDrums},
    {"cymbal", kDrums}, {"crash cymbal", kDrums}, {"ride cymbal", kDrums},
    {"tom", kDrums}, {"toms", kDrums}, {"floor tom", kDrums}, {"rimshot", kDrums}, {"rim shot", kDrums},
    {"drum", kDrums}, {"drums", kDrums}, {"drum kit", kDrums}, {"drum loop", kDrums}, {"drum beat", kDrums},
    {"beat", kDrums}, {"percussion", kDrums}, {"perc", kDrums}, {"shaker", kDrums}, {"cowbell", kDrums},
    {"punchy drum-machine kick", kDrums}, {"808 clap", kDrums}, {"808 kick", kDrums}, {"909 kick", kDrums},
    {"techno kick", kDrums}, {"a punchy kick with a long tail", kDrums}, {"make a snare", kDrums},
    {"909 Kick", kDrums}, {"tr-909 kick", kDrums}, {"909 hi-hat", kDrums}, {"HI-HAT", kDrums}, {"Hi Hat", kDrums},
    {"hi-hats", kDrums}, {"high-hat", kDrums}, {"hihats", kDrums}, {"open hihat", kDrums}, {"16th hi-hats", kDrums},
    {"tom-tom", kDrums}, {"low tom", kDrums}, {"tom fill", kDrums}, {"tom hit", kDrums}, {"snare hit", kDrums},
    {"clap sound", kDrums}, {"909 clap", kDrums}, {"clap with reverb", kDrums}, {"finger snap", kDrums},
    {"cymbals", kDrums}, {"crash", kDrums}, {"cymbal swell", kDrums}, {"china cymbal", kDrums},
    {"splash cymbal", kDrums}, {"side stick", kDrums}, {"rim click", kDrums},
    {"bongo", kDrums}, {"bongos", kDrums}, {"congas", kDrums}, {"tabla", kDrums}, {"djembe", kDrums},
    {"cajon", kDrums}, {"timbales", kDrums}, {"claves", kDrums}, {"maracas", kDrums}, {"taiko", kDrums},
    {"kick one shot", kDrums}, {"a house beat", kDrums},
    // A genre the tables do not score, alone or with words that name no sound.
    {"techno", kGenre}, {"house", kGenre}, {"synthwave", kGenre}, {"Synthwave!", kGenre}, {"trance", kGenre},
    {"psy-trance", kGenre}, {"dnb", kGenre}, {"hip-hop", kGenre}, {"hip hop", kGenre}, {"lo-fi", kGenre},
    {"disco", kGenre}, {"EDM", kGenre}, {"R&B", kGenre}, {"K-Pop", kGenre}, {"vaporwave", kGenre},
    {"something for techno", kGenre}, {"a house track", kGenre}, {"techno music", kGenre},
    {"trance music", kGenre}, {"some house music", kGenre},
    // A drum beside a tonal sound is that sound; a genre spelt with "drum" names no drum.
    {"808 bass", kMade}, {"808", kMade}, {"kick bass", kMade}, {"kick-drum-like pluck", kMade},
    {"perc pluck", kMade}, {"a pad for my beat", kMade}, {"snare roll riser", kMade},
    {"808 bass with a clap", kMade}, {"drum and bass", kMade}, {"drum & bass pad", kMade}, {"hit", kMade},
    {"impact hit", kMade},
    {"steel drum", kMade}, {"tongue drum melody", kMade}, {"timpani", kMade}, {"steel drum and a kick", kMade},
    {"short percussive stab", kMade}, {"asdf pad", kMade},
    // Ordinary prompts, among them the suggestions of both answers.
    {"warm pad", kMade}, {"plucky bass", kMade}, {"bright lead", kMade}, {"soft keys", kMade},
    {"punchy bass", kMade}, {"short pluck", kMade}, {"brass stab", kMade},
    {"warm analog pad with big hall reverb", kMade}, {"trap", kMade}, {"warm", kMade}, {"chord", kMade},
    {"ambient", kMade}, {"soundscape", kMade}, {"supersaw", kMade},
    {"supersaw lead", kMade}, {"dark psy bass", kMade}, {"cinematic riser", kMade}, {"glassy bell", kMade},
    {"lush wide strings", kMade}, {"mellow organ", kMade}, {"deep sub bass", kMade}, {"wobble bass", kMade},
    {"no reverb", kMade}, {"choir", kMade}, {"organ", kMade}, {"basss", kMade},
    // A genre with a sound, or one the tables score, is made.
    {"techno bass", kMade}, {"house stab", kMade}, {"synthwave lead", kMade}, {"dark techno", kMade},
    {"deep house", kMade}, {"dubstep", kMade}, {"jungle", kMade}, {"idm", kMade}, {"lofi", kMade},
    // A genre beside a word for a sound, its shape or its rhythm is a sound for that genre.
    {"chopped up trance gate synth", kMade}, {"techno synth", kMade}, {"synthwave synths", kMade},
    {"gated house chords", kMade}, {"a trance gate", kMade}, {"pumping house", kMade},
    {"sidechained techno synth", kMade}, {"stuttering dnb texture", kMade}, {"choppy trance", kMade},
    {"pulsing techno", kMade}, {"a synthesizer for synthwave", kMade}, {"a pop synth", kMade},
    {"synth-pop synths", kMade},
    // Words the compiler shapes the sound by itself, with no sound word beside them.
    {"dubstep wobble", kMade}, {"wubs", kMade}, {"something gritty", kMade}, {"crunchy and dirty", kMade},
    {"roomy", kMade}, {"something roomy", kMade}, {"faster release", kMade}, {"a longer tail", kMade},
    {"slow attack", kMade},
    // Instruments the compiler voices by their words, which the lexicon's tables lack.
    {"ocarina", kMade}, {"shakuhachi", kMade}, {intent::lexicon::roles::kReedElectricPianoNickname.data(), kMade},
    {"8 bit", kMade}, {"drawbar", kMade}, {"wurly for soul", kMade}, {"shakuhachi for jazz", kMade},
    {"chiptune ocarina", kMade},
};
// clang-format on

TEST (PromptRecognition, NonsenseDrumsAndGenresAloneAreToldApartFromWhatVelmiraMakes)
{
    for (const auto& row : kRows)
    {
        const auto spec = PromptToIntentLocal().parse (row.prompt, {});
        EXPECT_EQ (unmadeRequestFor (row.prompt, spec), row.expected) << row.prompt;
    }
}

class PromptRecognitionEngineTest : public test::GenerationRig
{
};

// The engine answers a Create of nothing, of drums or of a genre alone before any attempt, with
// the plain message and no candidate; every other Create goes on to its attempts.
TEST_F (PromptRecognitionEngineTest, ACreateOfNothingOfDrumsOrOfAGenreAloneGetsAPlainAnswerAndNoCandidate)
{
    for (const auto& row : kRows)
    {
        SCOPED_TRACE (row.prompt);
        ScriptedGeneration script;
        script.scriptValid ({0, 1, 2, 3});
        const auto result = generate (request (row.prompt, false), seed (false), script.stages());
        if (row.expected == kMade)
        {
            EXPECT_FALSE (script.plannedIndices.empty());
            EXPECT_TRUE (result.passed) << result.userMessage;
            continue;
        }
        EXPECT_TRUE (script.plannedIndices.empty());
        EXPECT_TRUE (result.resolved);
        EXPECT_FALSE (result.passed);
        EXPECT_TRUE (result.candidates.isEmpty());
        EXPECT_EQ (result.attemptedCandidateCount, 0);
        EXPECT_EQ (result.userOutcomeKind, Kind::SafeNoMutation);
        EXPECT_EQ (result.userMessage, unmadeRequestMessage (row.expected, row.prompt));
        EXPECT_EQ (result.finalFailureReason, row.expected == kDrums   ? "drum_request"
                                              : row.expected == kGenre ? "genre_without_sound"
                                                                       : "prompt_not_recognised");
        EXPECT_EQ (result.error, result.developerFailureReason);
        EXPECT_FALSE (result.userMessage.contains ("Generated"));
    }
    EXPECT_EQ (unmadeRequestMessage (kDrums), "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab.");
    EXPECT_EQ (unmadeRequestMessage (kNothing), "Velmira found no words it knows. Try: warm pad, plucky bass, soft keys.");
}

// The answer to a genre names the genre as musicians write it, wherever it stands in the
// prompt, and sounds to add to it; every answer fits the status line (72 characters).
TEST (PromptRecognition, AGenreAloneIsAnsweredWithSoundsToAddToIt)
{
    const struct
    {
        const char* prompt;
        const char* message;
    } cases[]{
        {"techno", "Velmira makes sounds, not genres. Try: techno bass, stab or pad."},
        {"something for Techno", "Velmira makes sounds, not genres. Try: techno bass, stab or pad."},
        {"dub techno", "Velmira makes sounds, not genres. Try: dub techno bass, stab or pad."},
        {"house", "Velmira makes sounds, not genres. Try: house bass, stab or keys."},
        {"synthwave", "Velmira makes sounds, not genres. Try: synthwave lead, bass or pad."},
        {"psy-trance", "Velmira makes sounds, not genres. Try: psytrance pluck, lead or pad."},
        {"hiphop", "Velmira makes sounds, not genres. Try: hip hop keys, bass or pad."},
        {"r&b", "Velmira makes sounds, not genres. Try: R&B keys, pad or bass."},
        {"lo-fi", "Velmira makes sounds, not genres. Try: lo-fi pad, keys or bass."},
    };
    for (const auto& c : cases)
        EXPECT_EQ (unmadeRequestMessage (kGenre, c.prompt), c.message) << c.prompt;
    for (const auto& genre : lexicon::kGenresNeedingASound)
    {
        const juce::String prompt (genre.words.data(), genre.words.size());
        EXPECT_EQ (unmadeRequestFor (prompt, PromptToIntentLocal().parse (prompt, {})), kGenre) << prompt;
        EXPECT_LE (unmadeRequestMessage (kGenre, prompt).length(), 72) << prompt;
    }
}

// What the answers suggest really makes four candidates, through the real planner and
// compiler.
TEST_F (PromptRecognitionEngineTest, ThePromptsTheAnswersSuggestMakeFourCandidates)
{
    for (const auto request : {kDrums, kNothing})
    {
        const auto suggestions =
            juce::StringArray::fromTokens (unmadeRequestMessage (request).fromFirstOccurrenceOf ("Try: ", false, false)
                                               .upToLastOccurrenceOf (".", false, false),
                                           ",", {});
        ASSERT_GE (suggestions.size(), 3);
        for (const auto& suggestion : suggestions)
        {
            const auto result = generate (this->request (suggestion.trim(), false), seed (false));
            EXPECT_TRUE (result.passed) << suggestion << ": " << result.userMessage;
            EXPECT_EQ (result.candidates.size(), 4) << suggestion;
        }
    }
    // Each genre with each of its sounds.
    for (const auto& genre : lexicon::kGenresNeedingASound)
        for (const auto made : genre.sounds)
        {
            const auto prompt = juce::String (genre.written.data(), genre.written.size()) + " " +
                                juce::String (made.data(), made.size());
            const auto result = generate (request (prompt, false), seed (false));
            EXPECT_TRUE (result.passed) << prompt << ": " << result.userMessage;
            EXPECT_EQ (result.candidates.size(), 4) << prompt;
        }
}

// A Transform that asks for a drum is told so, where it would otherwise be sent to Create or
// map to nothing; other Transforms keep their own answers.
TEST_F (PromptRecognitionEngineTest, ATransformThatAsksForADrumIsToldSoAndOthersKeepTheirAnswers)
{
    const struct
    {
        const char* prompt;
        const char* message;
    } cases[]{
        {"kick", "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab."},
        {"808 kick", "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab."},
        {"turn it into a snare", "Velmira doesn't make drums. Try: punchy bass, short pluck, brass stab."},
        {"asdfghjkl", "Velmira couldn't confidently map that Transform. Your patch is unchanged."},
        {"create a new warm pad", "That sounds like a new sound. Use Create, or describe how to change the current patch."},
    };
    for (const auto& c : cases)
    {
        ScriptedGeneration script;
        const auto result = generate (request (c.prompt, true), seed (true), script.stages());
        EXPECT_FALSE (result.passed) << c.prompt;
        EXPECT_EQ (result.userMessage, c.message) << c.prompt;
        EXPECT_TRUE (script.plannedIndices.empty()) << c.prompt;
    }

    ScriptedGeneration script;
    script.scriptValid ({0, 1, 2, 3});
    const auto punchier = generate (request ("make it punchier like a kick", true), seed (true), script.stages());
    EXPECT_FALSE (script.plannedIndices.empty()) << "a change of the current sound is made";
    EXPECT_NE (punchier.finalFailureReason, "drum_request");
}
} // namespace
} // namespace orlune::intent
