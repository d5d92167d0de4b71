#include "core/DataSharingConsent.h"
#include "support/ScopedEnvironmentVariable.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using orlune::test::ScopedEnvironmentVariable;
constexpr const char* kPreferenceVariable = "ORLUNE_VELMIRA_MEDIUM_PANEL";

// Editors over a 1170 x 832 content (the macro dock closed) at scale 1, with data sharing on
// and the welcome acknowledged unless a test says otherwise.
class EditorPromptRailTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        uiState().setProperty ("uiMacroOpen", false, nullptr);
        settings().removeValue ("velmiraMediumPanelEnabled");
        settings().setValue ("velmiraParticipationEnabled", true);
        settings().setValue ("velmiraWelcomeSeen", true);
    }

    void TearDown() override
    {
        for (const char* key : {"velmiraMediumPanelEnabled", "velmiraParticipationEnabled", "velmiraWelcomeSeen"})
            settings().removeValue (key);
    }

    ScopedEnvironmentVariable noPreferenceVariable{kPreferenceVariable, nullptr};
};

TEST_F (EditorPromptRailTest, TheEnvironmentChoosesTheSurfaceForTheRunAndTheSwitchWritesOnlyTheSetting)
{
    struct Case
    {
        const char* variable;           // nullptr: unset
        std::optional<bool> setting;    // none: no such setting
        bool medium;
    };
    const Case cases[] = {
        {"FALSE", true, false}, {"Off", true, false}, {" no ", true, false}, {"0", true, false},
        {"2", false, true},     {"yes", false, true}, {nullptr, false, false}, {nullptr, std::nullopt, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.variable != nullptr ? c.variable : "(unset)");
        ScopedEnvironmentVariable variable (kPreferenceVariable, c.variable);
        if (c.setting)
            settings().setValue ("velmiraMediumPanelEnabled", *c.setting);
        else
            settings().removeValue ("velmiraMediumPanelEnabled");

        auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (PluginEditorTestAccess::velmiraMediumPanelPreferred (*editor), c.medium);
        EXPECT_EQ (c.setting.has_value(), settings().containsKey ("velmiraMediumPanelEnabled"))
            << "starting never writes the setting";
    }

    ScopedEnvironmentVariable variable (kPreferenceVariable, "off");
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    PluginEditorTestAccess::setVelmiraMediumPanelPreference (*editor, true);
    EXPECT_TRUE (PluginEditorTestAccess::velmiraMediumPanelPreferred (*editor));
    EXPECT_TRUE (settings().getBoolValue ("velmiraMediumPanelEnabled", false));
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable (kPreferenceVariable, {}), "off");
}

TEST_F (EditorPromptRailTest, TheRailSitsAtItsDefaultPlaceAndIsPulledBackInsideOnResize)
{
    settings().setValue ("velmiraMediumPanelEnabled", false);
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 1170, 832));
    auto& mini = *PluginEditorTestAccess::intentPanel (*editor);

    // Mini, details collapsed, ready, feedback closed: 270 high, x below the anchor 690.
    EXPECT_EQ (PluginEditorTestAccess::getIntentRailDefaultLocalBounds (*editor),
               juce::Rectangle<int> (666, 214, 480, 270));
    PluginEditorTestAccess::showIntentPanel (*editor);
    EXPECT_TRUE (mini.isVisible());
    EXPECT_EQ (mini.getBounds(), juce::Rectangle<int> (666, 214, 480, 270));

    // Dragged partly out of the window: back to 8 pixels from the edges.
    mini.setBounds (1100, 800, 480, 270);
    editor->resized();
    EXPECT_EQ (mini.getBounds(), juce::Rectangle<int> (1170 - 480 - 8, 832 - 270 - 8, 480, 270));
    mini.setBounds (-300, -50, 480, 270);
    editor->resized();
    EXPECT_EQ (mini.getPosition(), juce::Point<int> (8, 8));

    // Opening the details grows the rail; the preferred-height callback lays it out again.
    OrluneDevIntentPanelTestAccess::setDetailsExpanded (mini, true);
    EXPECT_EQ (mini.getBounds().getWidth(), 508);
    EXPECT_EQ (mini.getBounds().getHeight(), 472);

    // Medium with details expanded: 832 - 704 - 96 = 32 is raised to 56.
    PluginEditorTestAccess::setVelmiraMediumPanelPreference (*editor, true);
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);
    EXPECT_TRUE (medium.detailsExpanded);
    EXPECT_EQ (PluginEditorTestAccess::getActiveVelmiraPreferredHeight (*editor), 704);
    EXPECT_EQ (PluginEditorTestAccess::getIntentRailDefaultLocalBounds (*editor),
               juce::Rectangle<int> (546, 56, 600, 704));
    EXPECT_TRUE (medium.isVisible());
    EXPECT_FALSE (mini.isVisible());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::feedbackButton (mini).getParentComponent(), &medium) << "the feedback controls move along";
}

// From a fresh install through the medium surface's card: the rail stays 520 high until the
// welcome is acknowledged, then grows to the working surface's 522.
TEST_F (EditorPromptRailTest, TheMediumCardsAnswersGrowTheRailOnceTheSurfaceIsReady)
{
    struct ConsentOff
    {
        ~ConsentOff() { orlune::DataSharingConsent::setOn (false); }
    } consentOff;
    settings().setValue ("velmiraParticipationEnabled", false);
    settings().removeValue ("velmiraWelcomeSeen");
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (PluginEditorTestAccess::velmiraMediumPanelPreferred (*editor));
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);
    auto& card = medium.notReadyCard;
    PluginEditorTestAccess::showIntentPanel (*editor);
    EXPECT_EQ (medium.getHeight(), 520);
    ASSERT_TRUE (card.isVisible());
    EXPECT_EQ (card.answerButton.getButtonText(), "Re-enable Velmira");

    card.answerButton.onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraParticipationEnabled", false));
    EXPECT_EQ (card.answerButton.getButtonText(), "Start Creating");
    EXPECT_EQ (medium.getHeight(), 520);

    card.answerButton.onClick();
    EXPECT_TRUE (settings().getBoolValue ("velmiraWelcomeSeen", false));
    EXPECT_FALSE (card.isVisible());
    EXPECT_TRUE (medium.promptEditor.isEnabled());
    EXPECT_EQ (medium.getHeight(), 522);
}

TEST_F (EditorPromptRailTest, DraggingTheRailIsClampedAndRecordedUntilItOpensAgain)
{
    settings().setValue ("velmiraMediumPanelEnabled", false);
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& mini = *PluginEditorTestAccess::intentPanel (*editor);
    PluginEditorTestAccess::showIntentPanel (*editor);
    EXPECT_FALSE (PluginEditorTestAccess::intentRailUserMoved (*editor));

    // Pressed in the header band, then dragged far up and left: held 8 pixels inside.
    const juce::Point<float> grab (40.0f, 10.0f);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    mini.mouseDown (orlune::test::ui::syntheticMouseEvent (mini, grab, grab, left));
    mini.mouseDrag (orlune::test::ui::syntheticMouseEvent (mini, grab - juce::Point<float> (2000.0f, 2000.0f), grab, left));
    mini.mouseUp (orlune::test::ui::syntheticMouseEvent (mini, grab, grab, {}));
    EXPECT_EQ (mini.getPosition(), juce::Point<int> (8, 8));
    EXPECT_TRUE (PluginEditorTestAccess::intentRailUserMoved (*editor));

    PluginEditorTestAccess::hideIntentPanel (*editor);
    PluginEditorTestAccess::showIntentPanel (*editor);
    EXPECT_FALSE (PluginEditorTestAccess::intentRailUserMoved (*editor)) << "opening the rail starts a fresh record";
}

TEST_F (EditorPromptRailTest, OpeningTheRailFadesAVisibleBrowserOut)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& browser = *PluginEditorTestAccess::presetBrowserOverlay (*editor);
    PluginEditorTestAccess::togglePresetBrowser (*editor);
    ASSERT_TRUE (browser.isVisible());

    PluginEditorTestAccess::showIntentPanel (*editor);
    EXPECT_FALSE (browser.isOpen());
    finishBrowserFade (browser);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::intentMediumPanel (*editor)->isVisible());
}

TEST_F (EditorPromptRailTest, EscapeStepsBackThroughTheGestureWriteAndTheRail)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& keyseal = *PluginEditorTestAccess::keysealService (*editor);
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress shiftEscape (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0);

    PluginEditorTestAccess::showIntentPanel (*editor);
    keyseal.toggleWrite (nullptr);
    keyseal.writeState = KeysealInteractionService::Capturing;

    EXPECT_TRUE (editor->keyPressed (escape));
    EXPECT_EQ (keyseal.writeState, KeysealInteractionService::Armed) << "only the gesture goes";
    EXPECT_TRUE (medium.isVisible());

    // Shift+Escape passes WRITE by and goes to the rail.
    EXPECT_TRUE (editor->keyPressed (shiftEscape));
    EXPECT_EQ (keyseal.writeState, KeysealInteractionService::Armed);
    EXPECT_FALSE (medium.isVisible());
    PluginEditorTestAccess::showIntentPanel (*editor);

    EXPECT_TRUE (editor->keyPressed (escape));
    EXPECT_EQ (keyseal.writeState, KeysealInteractionService::Off);
    EXPECT_TRUE (medium.isVisible());

    EXPECT_TRUE (editor->keyPressed (escape));
    EXPECT_FALSE (medium.isVisible());
    EXPECT_FALSE (editor->keyPressed (escape)) << "nothing left to back out of";
    EXPECT_FALSE (editor->keyPressed (shiftEscape));
}

TEST_F (EditorPromptRailTest, CtrlIToggles)
{
    auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& medium = *PluginEditorTestAccess::intentMediumPanel (*editor);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('i', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (medium.isVisible());
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('I', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE (medium.isVisible());
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('i', juce::ModifierKeys::noModifiers, 0)));
    EXPECT_FALSE (medium.isVisible());

    // Without the mini panel the toggle changes nothing, and the key is still taken.
    auto held = std::move (PluginEditorTestAccess::intentPanel (*editor));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('i', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (medium.isVisible());
    PluginEditorTestAccess::intentPanel (*editor) = std::move (held);
}
} // namespace
