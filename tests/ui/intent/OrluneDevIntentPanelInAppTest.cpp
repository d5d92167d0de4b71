#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "core/OrluneDataPaths.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/editor/PluginEditor.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/intent/VelmiraGenerationEngine.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The prompt-to-patch panel as a user meets it in the app: the editor over a processor made as
// the standalone app makes it, with the built factory library beside it, from each of the app's
// starts (the first-run sound, the factory INIT, a factory preset with effects). What the header
// names, what Save offers, what Restore Previous can do and what the status line says after a
// save are read where the user reads them.
namespace
{
using Access = OrluneDevIntentPanelTestAccess;
using Editor = PluginEditorTestAccess;

enum class AppStart
{
    FirstRun,
    FactoryInit,
    FactoryPresetWithFx
};

std::string startName (const ::testing::TestParamInfo<AppStart>& info)
{
    switch (info.param)
    {
    case AppStart::FirstRun:
        return "FirstRun";
    case AppStart::FactoryInit:
        return "FactoryInit";
    case AppStart::FactoryPresetWithFx:
        return "FactoryPresetWithFx";
    }
    return "Unknown";
}

// The factory preset a start loads; empty for the first run.
juce::String factoryPresetOf (AppStart start)
{
    switch (start)
    {
    case AppStart::FirstRun:
        return {};
    case AppStart::FactoryInit:
        return "INIT";
    case AppStart::FactoryPresetWithFx:
        return "Vintage Mono";
    }
    return {};
}

class OrluneDevIntentPanelInAppTest : public ::testing::TestWithParam<AppStart>
{
protected:
    void SetUp() override
    {
        settings().setValue ("velmiraParticipationEnabled", true);
        settings().setValue ("velmiraWelcomeSeen", true);
        orlune::DataSharingConsent::setOn (true);

        // A processor per test: a loaded preset stays the manager's current one.
        processor = std::make_unique<MirewhelpAudioProcessor>();
        auto& index = processor->getPresetManager().getIndex();
        index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
        ASSERT_TRUE (orlune::test::runFullScan (index, 60000));
        if (const auto preset = factoryPresetOf (GetParam()); preset.isNotEmpty())
        {
            const orlune::PresetInfo* entry = nullptr;
            for (const auto& candidate : index.getEntries())
                if (candidate.source == orlune::PresetSourceType::Factory && candidate.name == preset)
                    entry = &candidate;
            ASSERT_NE (entry, nullptr) << preset;
            juce::String error;
            ASSERT_TRUE (processor->getPresetManager().tryLoadPreset (
                *entry, processor->getPresetManager().getCurrentSlot(), &error))
                << error;
        }
        orlune::test::pumpMessagesUntil ([] { return false; }, 50);
        processor->flushPendingUndoCommit();
        processor->soundState().undoHistory().clear();

        std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditor());
        editor.reset (dynamic_cast<MirewhelpAudioProcessorEditor*> (created.release()));
        ASSERT_NE (editor, nullptr);
        Editor::showIntentPanel (*editor);
        ASSERT_TRUE (headerShows (processor->getPresetManager().getCurrentPresetName()));
        startName = header().presetNameButton.getButtonText();
        startSound = processor->getValueTreeState().copyState(); // with what the editor keeps in it
    }

    void TearDown() override
    {
        if (editor != nullptr)
        {
            Access::dataLog (panel()).waitUntilWritten();
            Access::dataLog (panel()).getSessionFile().deleteFile();
        }
        editor.reset();
        processor.reset();
        for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"})
            settings().removeValue (key);
        orlune::DataSharingConsent::setOn (false);
    }

    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }
    orlune::intent::OrluneDevIntentPanel& panel() { return *Editor::intentPanel (*editor); }
    HeaderPanel& header() { return *Editor::headerPanel (*editor); }

    // The header's name once the change messages have arrived.
    bool headerShows (const juce::String& name)
    {
        orlune::test::pumpMessagesUntil ([&] { return header().presetNameButton.getButtonText() == name; }, 2000);
        return header().presetNameButton.getButtonText() == name;
    }
    juce::String headerName() { return header().presetNameButton.getButtonText(); }

    void generate (const juce::String& prompt, int mode)
    {
        Access::setModeIndexFromUser (panel(), mode);
        Access::promptEditor (panel()).setText (prompt, true);
        Access::generate (panel());
    }

    // What the Save dialog starts with, the dialog closed again without saving.
    juce::String nameSaveOffers()
    {
        Access::saveGeneratedPreset (panel());
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (dialog == nullptr)
            return "(no dialog)";
        const auto offered = dialog->getTextEditor ("presetName")->getText();
        static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        orlune::test::pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        return offered;
    }

    // A click as the user makes it; the button runs its action on the message loop.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        orlune::test::pumpMessagesUntil ([] { return false; }, 50);
    }
    void clickUndo (bool redo = false) { click (redo ? header().redoButton : header().undoButton); }

    std::unique_ptr<MirewhelpAudioProcessor> processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    juce::ValueTree startSound;
    juce::String startName;
};

INSTANTIATE_TEST_SUITE_P (AppStarts, OrluneDevIntentPanelInAppTest,
                          ::testing::Values (AppStart::FirstRun, AppStart::FactoryInit, AppStart::FactoryPresetWithFx),
                          startName);

// A Create plays each previewed candidate under its own name, the accepted one keeps it (the
// header shows it, Save offers it), and Restore, Undo and Redo name what plays again.
TEST_P (OrluneDevIntentPanelInAppTest, ACreatedSoundIsNamedAfterItsCandidateWhilePreviewedAndOnceAccepted)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the Save dialog is a window of its own
    generate ("warm pad with big hall reverb", 0);
    ASSERT_EQ (Access::candidateCount (panel()), 4) << Access::statusText (panel());

    for (int slot = 0; slot < 4; ++slot)
    {
        SCOPED_TRACE ("candidate " + juce::String (slot + 1));
        const auto name = Access::candidateSoundName (panel(), slot);
        EXPECT_TRUE (name.startsWith (Access::candidateLongLabel (panel(), slot))) << name;
        EXPECT_TRUE (name.endsWith (" pad")) << name << " names its kind of sound";
        EXPECT_FALSE (name.containsIgnoreCase ("init")) << name;
        if (slot > 0)
            Access::previewCandidate (panel(), slot);
        EXPECT_TRUE (headerShows (name)) << "the header reads " << headerName();
    }

    Access::restorePrevious (panel());
    EXPECT_TRUE (headerShows (startName)) << "the header reads " << headerName();

    Access::previewCandidate (panel(), 1);
    Access::acceptCurrentPreview (panel());
    const auto accepted = Access::candidateSoundName (panel(), 1);
    EXPECT_TRUE (headerShows (accepted)) << "the header reads " << headerName();
    EXPECT_EQ (nameSaveOffers(), accepted);

    clickUndo();
    EXPECT_TRUE (headerShows (startName)) << "after Undo the header reads " << headerName();
    EXPECT_EQ (processor->getValueTreeState().state["uiPresetName"], startSound["uiPresetName"])
        << "the start's sound plays again under its own name";
    clickUndo (true);
    EXPECT_TRUE (headerShows (accepted)) << "after Redo the header reads " << headerName();
}

// A Transform's candidates are the sound it starts from with the change, not a new sound the
// words of the change would plan alone ("shorter release" plans a pluck): named so in the
// header, the slots' tooltips and the technical details, and, changed again, after both changes.
TEST_P (OrluneDevIntentPanelInAppTest, TransformCandidatesAreNamedAfterTheirBaseAndTheChange)
{
    const auto expectNamed = [this] (const juce::String& name)
    {
        ASSERT_EQ (Access::candidateCount (panel()), 4) << Access::statusText (panel());
        const auto& details = Access::detailsText (panel());
        for (int slot = 0; slot < 4; ++slot)
        {
            SCOPED_TRACE ("candidate " + juce::String (slot + 1));
            EXPECT_EQ (Access::candidateSoundName (panel(), slot), name);
            EXPECT_TRUE (Access::candidateTooltip (panel(), slot).endsWith ("\n" + name))
                << Access::candidateTooltip (panel(), slot);
            EXPECT_TRUE (details.contains ("\n  " + juce::String (slot + 1) + ". " + name + "\n")) << details;
        }
        EXPECT_TRUE (details.contains ("\nPreview applied: " + name + "\n")) << details;
        EXPECT_TRUE (headerShows (name)) << "the header reads " << headerName();
    };

    // The start's own sound, changed.
    generate ("shorter release", 1);
    expectNamed (startName + ", shorter release");
    Access::acceptCurrentPreview (panel());
    generate ("Make it darker!", 1);
    expectNamed (startName + ", shorter release, darker");

    // A sound Velmira made and the user accepted, changed.
    generate ("warm pad", 0);
    Access::acceptCurrentPreview (panel());
    const auto pad = Access::candidateSoundName (panel(), 0);
    ASSERT_TRUE (pad.endsWith (" pad")) << pad;
    generate ("please give it a longer release.", 1);
    expectNamed (pad + ", a longer release");
}

// A prompt refused while a candidate plays (a drum, a genre alone, nonsense) takes the
// candidates off the list but leaves the preview playing: Restore Previous stays available and
// brings back the sound from before the preview.
TEST_P (OrluneDevIntentPanelInAppTest, APromptRefusedOverAPreviewKeepsRestorePrevious)
{
    for (const char* refused : {"909 kick", "techno", "asdfghjkl"})
    {
        SCOPED_TRACE (refused);
        generate ("warm pad", 0);
        ASSERT_TRUE (processor->isIntentPreviewActive());
        generate (refused, 0);
        ASSERT_EQ (Access::candidateCount (panel()), 0);
        ASSERT_TRUE (processor->isIntentPreviewActive()) << "the candidate still plays";

        EXPECT_TRUE (Access::restoreButton (panel()).isEnabled());
        EXPECT_TRUE (Access::viewModel (panel()).state.restoreEnabled) << "the medium surface's Restore too";
        click (Access::restoreButton (panel()));
        EXPECT_FALSE (processor->isIntentPreviewActive());
        EXPECT_EQ (Access::statusText (panel()), "Restored previous sound. Preview cleared.");
        EXPECT_EQ (orlune::state::hashIntentValueTree (processor->getValueTreeState().copyState()),
                   orlune::state::hashIntentValueTree (startSound));
        EXPECT_TRUE (headerShows (startName)) << "the header reads " << headerName();
        EXPECT_FALSE (Access::restoreButton (panel()).isEnabled()) << "nothing is left to restore";
    }

    // An Undo (the key, or the host's) ends such a preview behind the panel: Restore goes with
    // it, as the processor's change reaches the panel.
    generate ("warm pad", 0);
    generate ("kick", 0);
    ASSERT_TRUE (Access::restoreButton (panel()).isEnabled());
    orlune::test::pumpMessagesUntil ([] { return false; }, 100); // the preview's load settles
    processor->soundState().undoHistory().undo();
    ASSERT_FALSE (processor->isIntentPreviewActive());
    EXPECT_TRUE (
        orlune::test::pumpMessagesUntil ([this] { return !Access::restoreButton (panel()).isEnabled(); }, 3000));
}

// After the accepted sound is saved through the panel's Save, the status line says so, in the
// current tone, instead of still announcing the dialog.
TEST_P (OrluneDevIntentPanelInAppTest, TheStatusLineAfterASaveSaysWhatWasSaved)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the Save dialog is a window of its own
    orlune::test::TempFolder userLibrary;
    auto& index = processor->getPresetManager().getIndex();
    const auto userFolderBefore = index.userDir;
    index.userDir = userLibrary.get();

    generate ("plucky bass", 0);
    Access::acceptCurrentPreview (panel());
    const auto accepted = Access::candidateSoundName (panel(), 0);

    Access::saveGeneratedPreset (panel());
    EXPECT_EQ (Access::statusText (panel()), "Opening Save Preset dialog.");
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditor ("presetName")->getText(), accepted);
    static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    EXPECT_TRUE (userLibrary.get().getChildFile (accepted + ".orlpreset").existsAsFile());
    EXPECT_EQ (Access::statusText (panel()), "Saved as '" + accepted + "'. Transform it or make a new sound.");
    EXPECT_TRUE (Access::statusMarksCurrent (panel()));
    EXPECT_FALSE (Access::statusIsError (panel()));
    EXPECT_TRUE (headerShows (accepted)) << "the header reads " << headerName();
    index.userDir = userFolderBefore;
}
} // namespace

namespace
{
// A Save dialog closed without saving, by Cancel (Escape) or with no name, leaves a status that
// says nothing was saved, not one still announcing the dialog; Save stays offered.
TEST_P (OrluneDevIntentPanelInAppTest, TheStatusLineAfterACancelledSaveSaysNothingWasSaved)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the Save dialog is a window of its own
    generate ("plucky bass", 0);
    Access::acceptCurrentPreview (panel());

    for (const bool escape : {true, false})
    {
        Access::saveGeneratedPreset (panel());
        ASSERT_EQ (Access::statusText (panel()), "Opening Save Preset dialog.");
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        if (!escape)
            dialog->getTextEditor ("presetName")->setText ("   ");
        static_cast<juce::Component*> (dialog)->keyPressed (
            juce::KeyPress (escape ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
        ASSERT_TRUE (
            orlune::test::pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

        EXPECT_EQ (Access::statusText (panel()), "Save canceled. Nothing was saved; the accepted sound is still Current.")
            << (escape ? "Escape" : "a name of spaces");
        EXPECT_FALSE (Access::statusMarksCurrent (panel()));
        EXPECT_FALSE (Access::statusIsError (panel()));
        EXPECT_TRUE (Access::saveButton (panel()).isEnabled()) << "the accepted sound can still be saved";
    }
}
} // namespace

namespace
{
// A Transform changes the current sound, whatever its words: it names no kind of sound in its
// heard chips or its "Detected:" line ("shorter release" asks for a change, not for a pluck;
// "make it darker" for a darker sound, not a texture). A Create names the sound it makes. The
// chips painted are the ones heard, one chip of its own width each (heard-chips-*.png).
TEST_P (OrluneDevIntentPanelInAppTest, ATransformIsNotHeardAsTheSoundItsChangeWordsSuggest)
{
    struct Row
    {
        const char* prompt;
        int mode;
        const char* typeChip; // nullptr: no sound type chip
    };
    const Row rows[] = {
        {"shorter release", 1, nullptr},
        {"faster attack and a shorter decay", 1, nullptr},
        {"make it darker", 1, nullptr},
        {"warmer and more aggressive", 1, nullptr},
        {"softer, rounder and more intimate", 1, nullptr},
        {"short plucky synth", 0, "Pluck"},
        {"dark evolving pad", 0, "Pad"},
    };
    int picture = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.prompt);
        generate (row.prompt, row.mode);
        const auto& chips = Access::heardTerms (panel());
        const auto& details = Access::detailsText (panel());
        ASSERT_TRUE (details.contains ("Detected: ")) << details;
        if (row.typeChip != nullptr)
        {
            EXPECT_TRUE (chips.contains (row.typeChip)) << chips.joinIntoString (", ");
            EXPECT_TRUE (details.contains ("Detected: " + juce::String (row.typeChip) + " / ")) << details;
        }
        else
        {
            for (const auto* type : {"Pluck", "Bass", "Pad", "Lead", "Keys", "Texture", "Hit", "Sweep"})
                EXPECT_FALSE (chips.contains (type)) << chips.joinIntoString (", ");
            EXPECT_TRUE (details.contains ("Detected: a change to the current sound\n")) << details;
        }

        // The surface the app opens on: along rows just inside the chips' tops, where no letter
        // reaches, one run of chip per chip shown, as wide as its chip less its rounded corners.
        auto& surface = *Editor::intentMediumPanel (*editor);
        ASSERT_TRUE (surface.isVisible());
        surface.syncFromModel();
        const auto image = orlune::test::ui::paintToImage (surface);
        orlune::test::ui::writeToGallery (image, "heard-chips-" + juce::String (++picture) + ".png");
        const auto heard = surface.sectionBounds[1];
        const juce::Rectangle<float> strip (heard.getX() + 10.0f, heard.getY() + 7.0f, heard.getWidth() - 20.0f,
                                          heard.getHeight() - 14.0f);
        ASSERT_FALSE (strip.isEmpty());
        const float label = juce::jmin (strip.getWidth(), 92.0f);
        const int top = juce::roundToInt (strip.getY() + 7.0f) + 1;
        const int ground = juce::roundToInt (strip.getX() + label + 1.0f);
        const auto inked = [&] (int x)
        {
            for (int y = top; y < top + 3; ++y)
            {
                const auto pixel = image.getPixelAt (x, y), under = image.getPixelAt (ground, y);
                if (std::abs (pixel.getBrightness() - under.getBrightness()) > 0.015f
                    || std::abs (pixel.getSaturation() - under.getSaturation()) > 0.04f)
                    return true;
            }
            return false;
        };
        std::vector<int> runs;
        for (int x = ground; x < juce::roundToInt (strip.getRight()); ++x)
            if (inked (x))
            {
                int end = x;
                while (end < juce::roundToInt (strip.getRight()) && inked (end))
                    ++end;
                runs.push_back (end - x);
                x = end;
            }
        const auto& shown = Access::viewModel (panel()).state.heardTerms;
        EXPECT_EQ (shown, chips) << "the surface shows the panel's chips";
        std::vector<int> expected;
        float rest = strip.getWidth() - label - 4.0f;
        for (int i = 0; i < juce::jmin (shown.size(), 5); ++i)
        {
            const float width = orlune::intent::VelmiraMediumPanel::heardChipWidth (shown[i]);
            if (width > rest)
                break;
            expected.push_back (juce::roundToInt (width - 4.0f));
            rest -= width + 4.0f;
        }
        ASSERT_EQ (runs.size(), expected.size()) << shown.joinIntoString (", ");
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_NEAR (runs[i], expected[i], 6) << shown[(int)i];

        if (processor->isIntentPreviewActive())
            click (Access::restoreButton (panel()));
    }
}
} // namespace
