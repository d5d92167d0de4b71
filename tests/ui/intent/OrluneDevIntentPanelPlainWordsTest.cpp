/*
 * Drives the panel through generating, previewing and accepting, and after each step scans its
 * visible texts for engine tokens with one regular expression. One test puts the real generation
 * engine into the panel; another plants a failed result full of codes and forces a rollback. The
 * last two tests need no panel and check the wording functions against tables of raw and expected
 * text. Sounds accepted in one row stay loaded for the next, so row order matters in the engine
 * test.
 */
#include "presets/PresetManager.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/intent/VelmiraPlainWords.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

#include <regex>

// Where the panel's text reaches the user (slot names, tags, tooltips, the technical details,
// the status lines and the name the Save dialog starts with) it says things in words: no
// engine token with "_", no rule code, no name of the engine's parts. The reports and the data
// log keep them.
namespace
{
using Access = OrluneDevIntentPanelTestAccess;

class OrluneDevIntentPanelPlainWordsTest : public OrluneDevIntentPanelGenerateTest
{
protected:
    // The first piece of the text a user should not read, or empty.
    static juce::String unplainPartOf (const juce::String& text)
    {
        // Compiled once, and case sensitive. It catches a lone underscore, codes like R2-d or
        // (D4), and pairs like manuallySelectedMode=true. The leftmost hit is returned: "R2-d
        // aggregate diagnostics: no_valid_candidates" gives "R2-d".
        static const std::regex codes (R"(_|\bR\d+-[a-z]\b|\(D\d+\)|Phase \d+[A-Z]|APVTS|Zuzorudiv|SoundType|\w+=\w+)");
        std::smatch found;
        // The match keeps iterators into this string, so it needs a name and must live until
        // found.str() has been read.
        const auto s = text.toStdString();
        return std::regex_search (s, found, codes) ? juce::String (found.str()) : juce::String();
    }

    static void expectPlain (const juce::String& what, const juce::String& text)
    {
        // Checked line by line so that a failure prints the offending line and not the whole
        // details text. An empty text has no lines and passes, so this does not prove that
        // anything is shown.
        for (const auto& line : juce::StringArray::fromLines (text))
            EXPECT_TRUE (unplainPartOf (line).isEmpty()) << what << " holds \"" << unplainPartOf (line) << "\": " << line;
    }

    // Everything the panel shows about the last generation and the sound now.
    void expectEverythingPlain()
    {
        // All four slots are read however many candidates there are. The panel's labels have
        // fallbacks for missing ones, but the view model must hold four entries even then.
        for (int slot = 0; slot < 4; ++slot)
        {
            const juce::String n (slot + 1);
            expectPlain ("slot " + n + " name", Access::candidateLongLabel (*panel, slot));
            expectPlain ("slot " + n + " tag", Access::candidateShortLabel (*panel, slot));
            expectPlain ("slot " + n + " tooltip", Access::candidateTooltip (*panel, slot));
            const auto& model = Access::viewModel (*panel).state.candidates[(size_t) slot];
            expectPlain ("slot " + n + " surface name", model.longLabel + "\n" + model.shortLabel + "\n" + model.tooltip);
        }
        expectPlain ("details", Access::detailsText (*panel));
        expectPlain ("surface details", Access::viewModel (*panel).state.detailsText);
        expectPlain ("status", Access::statusText (*panel));
        const auto strip = Access::statusStripTexts (*panel);
        expectPlain ("status strip", strip.label + "\n" + strip.message);
        expectPlain ("Save name", processor->getPresetManager().getCurrentPresetName());
    }

    void run (const juce::String& prompt, int mode)
    {
        Access::setModeIndexFromUser (*panel, mode);
        setPrompt (prompt);
        Access::generate (*panel);
    }

    // Previews and accepts candidate 2, the way to Save and to a Transform.
    void acceptSecond()
    {
        // A prompt may bring fewer than two candidates. Nothing is accepted then, and the sound of
        // an earlier row stays the base.
        if (Access::candidateCount (*panel) < 2)
            return;
        Access::previewCandidate (*panel, 1);
        // The status, strip and base name can differ while a preview is running, so the texts are
        // also checked before accepting.
        expectEverythingPlain();
        Access::acceptCurrentPreview (*panel);
    }
};

TEST_F (OrluneDevIntentPanelPlainWordsTest, CreatesAndTransformsOfTheRealEngineSpeakInWords)
{
    // The panel takes ownership of a real engine, and the fixture's own engine is not used again
    // in this test.
    Access::generationEngine (*panel) = std::make_unique<orlune::intent::VelmiraGenerationEngine>();
    // The Creates come first so that the mode 1 rows have an accepted sound to change. The
    // meaningless "asdfghjkl" runs in both modes to reach the answers given to a prompt that says
    // nothing.
    const struct
    {
        const char* prompt;
        int mode;
    } rows[]{
        {"warm analog pad with big hall reverb", 0},
        {"trap", 0},
        {"cinematic riser", 0},
        {"evolving glitch texture", 0},
        {"dark psy bass with dub delay", 0},
        {"plucky bass with ping pong delay", 0},
        {"chord", 0},
        {"lush wide strings with chorus", 0},
        {"bright lead with plate reverb", 0},
        {"dry aggressive neuro bass", 0},
        {"asdfghjkl", 0},
        {"kick", 0},
        {"brighter", 1},
        {"more reverb", 1},
        {"no reverb", 1},
        {"asdfghjkl", 1},
        {"warm pad", 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.prompt) + " in mode " + juce::String (row.mode));
        // Outside mode 1, a preview still active from the previous row is rolled back first. A
        // Transform keeps it, since it works on the sound as it is now.
        if (row.mode != 1 && processor->isIntentPreviewActive())
            processor->restoreIntentPreviewStateOnMessageThread();
        run (row.prompt, row.mode);
        expectEverythingPlain();
        acceptSecond();
        expectEverythingPlain();
    }
}

// What only the engine's diagnostics say (a developer reason with tokens, rule-coded warnings,
// a rollback) stays out of the details; the user reads the result and what happened to the
// sound in words.
TEST_F (OrluneDevIntentPanelPlainWordsTest, DiagnosticsAndARollbackAreToldInWords)
{
    engine->result.resolved = true;
    engine->result.passed = false;
    engine->result.userOutcomeKind = orlune::intent::VelmiraUserOutcomeKind::HardSafetyFailure;
    engine->result.transformTaskType = orlune::intent::OrluneTransformTaskType::ParameterDelta;
    engine->result.userMessage = "Velmira could not run this Transform safely. Your patch is unchanged.";
    engine->result.developerFailureReason = "VELMIRA_COMPATIBILITY_RESOLVER_MISSING manuallySelectedMode=true";
    // Each planted diagnostic holds something the expression catches: the first has a rule code,
    // tokens and a pair, the second only its rule code. A leak of any of them into the details
    // fails the final check.
    engine->result.validationWarnings = {"R2-d aggregate diagnostics: no_valid_candidates; rejectReasons=zero_change",
                                         "R2-e Transform partial public result: generated 1/4"};
    engine->result.hardValidationErrors = {"FILTER1_CUTOFF out of range"};
    // Changes a parameter in the middle of the generation so that there is something to put back.
    // Jumping to the far side moves it by at least 0.4: 0.5 becomes 0.9, and 0.6 becomes 0.1.
    engine->duringGenerate = [this]
    {
        auto* cutoff = processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF);
        cutoff->setValueNotifyingHost (cutoff->getValue() > 0.5f ? 0.1f : 0.9f);
    };
    run ("brighter", 1);

    // Stops here if no restore took place, because the sentence about it would then have no reason
    // to appear.
    ASSERT_TRUE (Access::lastResult (*panel).restoreAppliedOnFailure);
    const auto& details = Access::detailsText (*panel);
    // The line breaks in the searched text make sure the sentence stands on a line of its own.
    EXPECT_TRUE (details.contains ("\nThe sound was put back as it was before this Transform.\n")) << details;
    EXPECT_TRUE (details.contains ("Result: Velmira could not run this Transform safely. Your patch is unchanged."));
    EXPECT_TRUE (details.contains ("Outcome: Stopped safely"));
    EXPECT_TRUE (details.contains ("Transform task: Adjust the sound's settings")) << details;
    expectEverythingPlain();
}

// The words of the engine's names and notes, row by row.
TEST (VelmiraPlainWords, NamesSourcesAndNotesReadAsWords)
{
    using namespace orlune::intent;
    // "generic_reverb reverb" shrinks to one "reverb", and "bass Neuro Bass" to "neuro bass",
    // because repeated words are said once. "textural_motion Texture" keeps all three words, as
    // they differ. FX keeps its capitals. "Playable Shape Keys" has no slash but still gets its
    // colon, and a name without the stock words changes only its underscores.
    const struct
    {
        const char* raw;
        const char* plain;
    } names[]{
        {"Safe Core / generic_reverb reverb Pad Intent Candidate", "Safe Core: reverb pad"},
        {"Richer Body / granular_spectral_texture Texture Intent Candidate", "Richer Body: granular spectral texture"},
        {"Polished Space / textural_motion Texture Intent Candidate", "Polished Space: textural motion texture"},
        {"Character Edge / bass Neuro Bass Intent Candidate", "Character Edge: neuro bass"},
        {"Living Motion / ping_pong delay Pluck Intent Candidate", "Living Motion: ping pong delay pluck"},
        {"Polished Space / fx FX Intent Candidate", "Polished Space: FX"},
        {"Playable Shape Keys Intent Candidate", "Playable Shape: keys"},
        {"Generated Orlune Preset", "Generated Orlune Preset"},
        {"Night_Bass", "Night Bass"},
    };
    for (const auto& row : names)
        EXPECT_EQ (plainCandidateName (row.raw), row.plain) << row.raw;

    EXPECT_EQ (plainSeedSource ("processor_parameter_defaults_from_createLayout"), "Init sound");
    EXPECT_EQ (plainSeedSource ("factory_init_preset_dahdsr"), "Init sound");
    EXPECT_EQ (plainSeedSource ("current_loaded_patch"), "Current sound");
    // The underscore belongs to the preset's name and is kept, although unplainPartOf would report
    // it.
    EXPECT_EQ (plainSeedSource ("library:Glass_Keys"), "Library preset 'Glass_Keys'") << "a preset's own name stays";
    EXPECT_EQ (plainNote ("Genre-only prompt: SoundType defaulted from genre bias (D4)."), "The genre chose the kind of sound.");
    EXPECT_EQ (plainTerms ({"warm_analog_pad", "dry delay-limited"}), (juce::StringArray{"warm analog pad", "dry delay-limited"}));
    // These two return C strings, so their characters are compared; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ (plainOutcomeName (VelmiraUserOutcomeKind::HardSafetyFailure), "Stopped safely");
    EXPECT_STREQ (plainTransformTaskName (OrluneTransformTaskType::ParameterDelta), "Adjust the sound's settings");
}

// The names sounds take: a candidate's plain name as a preset name, and a Transform's base with
// the change its prompt names, kept short and fit for a file name.
TEST (VelmiraPlainWords, SoundsAreNamedAfterTheirCandidateOrTheirBaseAndTheChange)
{
    using namespace orlune::intent;
    EXPECT_EQ (soundNameOf ("Safe Core: hall reverb pad"), "Safe Core hall reverb pad");
    EXPECT_EQ (soundNameOf ("Polished Space: FX"), "Polished Space FX");
    EXPECT_EQ (soundNameOf ("Generated Orlune Preset"), "Generated Orlune Preset");
    EXPECT_EQ (soundNameOf ("Living Motion: 1/4 delay pluck"), "Living Motion 1-4 delay pluck")
        << "no folder separator";

    // Exactly 64 characters, the longest name allowed. Adding ", wider" would make 71, so all the
    // earlier changes are dropped and only the part before the first comma is kept, giving 32.
    const auto longBase = juce::String ("Safe Core hall reverb pad, shorter release, brighter, more drive");
    // Filler words and end punctuation go, but a lone "make" stays because nothing else is left.
    // "Shorter" is lowered while "FM" keeps its capitals. A blank prompt adds no comma, and an
    // empty base becomes "Init". The long prompt stops after "with" at 40 characters; the whole
    // name is then only 54, so the change has a limit of its own below the 64.
    const struct
    {
        juce::String base;
        const char* prompt;
        juce::String named;
    } transforms[]{
        {"Safe Core hall reverb pad", "shorter release", "Safe Core hall reverb pad, shorter release"},
        {"Vintage Mono", "Shorter release.", "Vintage Mono, shorter release"},
        {"Vintage Mono", "  make it   brighter!! ", "Vintage Mono, brighter"},
        {"Vintage Mono", "Please make the release longer please", "Vintage Mono, release longer"},
        {"Vintage Mono", "can you just add some chorus?", "Vintage Mono, add some chorus"},
        {"Vintage Mono", "FM growl on top", "Vintage Mono, FM growl on top"},
        {"Vintage Mono", "make", "Vintage Mono, make"},
        {"Vintage Mono", "1/8 delay", "Vintage Mono, 1-8 delay"},
        {"", "darker", "Init, darker"},
        {"INIT", "darker", "INIT, darker"},
        {"Vintage Mono", "   ", "Vintage Mono"},
        {"Vintage Mono", "a much much darker and slower sound with a very long tail indeed",
         "Vintage Mono, a much much darker and slower sound with"},
        {longBase, "wider", "Safe Core hall reverb pad, wider"},
    };
    for (const auto& row : transforms)
    {
        const auto named = transformedSoundName (row.base, row.prompt);
        EXPECT_EQ (named, row.named) << row.base << " + " << row.prompt;
        EXPECT_LE (named.length(), 64) << named;
    }
}
} // namespace
