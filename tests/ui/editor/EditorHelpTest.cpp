/*
 * Drives the editor's help mode from the header button to the open card: the button shows and
 * hides the hotspots, a hotspot opens a card on its topic, and other events replace, fade or
 * delete that card. The fixture makes a new editor for each test and reaches its inner parts
 * through PluginEditorTestAccess. Clicks arrive through the message loop, so they need pumping,
 * while present() calls the editor directly and has the card at once. A dismissed card lives on
 * with its dismissing flag set until its fade ends, so tests that outlast a card hold it by
 * SafePointer.
 */
#include "support/MessagePump.h"
#include "ui/arp/ArpPanel.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpCallout.h"
#include "ui/editor/FeatureHelpCatalog.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;

class EditorHelpTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the editor is made. If the ASSERT below fails, gtest
        // skips the test body, so the tests can dereference editor unchecked.
        EditorTestFixture::SetUp();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override { editor.reset(); }

    // Every help hotspot of the editor's pages, by name.
    std::vector<std::pair<juce::String, FeatureHelpHotspot*>> hotspots() const
    {
        // The pointers are borrowed from the panels and go stale when the editor is replaced. Each
        // panel is dereferenced here, so this must not be called while a panel is moved out of the
        // editor. The names only label failures.
        return {
            {"synth", PluginEditorTestAccess::synthPanel (*editor)->synthHotspot.get()},
            {"prism", PluginEditorTestAccess::synthPanel (*editor)->prismHotspot.get()},
            {"filter section", PluginEditorTestAccess::synthPanel (*editor)->filterHotspot.get()},
            {"envelopes", PluginEditorTestAccess::synthPanel (*editor)->envelopeHotspot.get()},
            {"dedav", PluginEditorTestAccess::forgePanel (*editor)->helpHotspot.get()},
            {"sample editor", PluginEditorTestAccess::sampleEditorPanel (*editor)->helpHotspot.get()},
            {"filter view", PluginEditorTestAccess::advancedFilterPanel (*editor)->helpHotspot.get()},
            {"matrix", PluginEditorTestAccess::livingMatrixPanel (*editor)->helpHotspot.get()},
            {"arpeggiator", PluginEditorTestAccess::arpPanel (*editor)->helpHotspot.get()},
            {"fx rack", PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel->helpHotspot.get()},
            {"global", PluginEditorTestAccess::globalPanel (*editor)->helpHotspot.get()},
            {"macro strip", PluginEditorTestAccess::masterMacroOverlay (*editor)->helpHotspot.get()},
        };
    }

    void clickHelpButton()
    {
        // triggerClick() posts the click instead of running it, so the mode changes only once the
        // loop is pumped. A failed ASSERT here leaves just this helper, and the calling test goes
        // on.
        PluginEditorTestAccess::headerPanel (*editor)->helpButton.triggerClick();
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }

    // The help cards that are children of the content component.
    int cardsInContent() const
    {
        // Looks at direct children only. A card that is fading counts too, as long as it is still
        // a child.
        int cards = 0;
        for (auto* child : PluginEditorTestAccess::contentRoot (*editor).getChildren())
            cards += dynamic_cast<FeatureHelpCallout*> (child) != nullptr ? 1 : 0;
        return cards;
    }

    // Opens a topic anchored to the global panel and returns whatever card is active afterwards.
    // For an unknown id that is the card already open, not null. The pointer is raw and dangles
    // once the card is deleted.
    FeatureHelpCallout* present (const char* id, const char* key = "")
    {
        editor->presentFeatureHelp (id, *PluginEditorTestAccess::globalPanel (*editor), key);
        return PluginEditorTestAccess::activeHelpCallout (*editor).getComponent();
    }

    std::unique_ptr<Editor> editor;
};

// True when nothing but hotspots lies in front of `hotspot` among its siblings.
bool inFront (FeatureHelpHotspot& hotspot)
{
    auto* parent = hotspot.getParentComponent();
    // JUCE draws children in index order, so those with a higher index lie in front. For index 2
    // of 5 children, 3 and 4 are checked; the last child passes without a look.
    for (int i = parent->getIndexOfChildComponent (&hotspot) + 1; i < parent->getNumChildComponents(); ++i)
        if (dynamic_cast<FeatureHelpHotspot*> (parent->getChildComponent (i)) == nullptr)
            return false;
    return true;
}

TEST_F (EditorHelpTest, EachEditorStartsWithHelpModeOffAndHotspotsHidden)
{
    // The editor and the header each keep a flag of their own, so both are checked along with the
    // button's toggle state.
    EXPECT_FALSE (PluginEditorTestAccess::helpModeActive (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->helpModeActive);
    EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->helpButton.getToggleState());
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->helpButton.getTooltip(), "Help Mode");
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->helpButton.getButtonText().isEmpty());
    for (auto& [name, hotspot] : hotspots())
    {
        ASSERT_NE (hotspot, nullptr) << name;
        EXPECT_FALSE (hotspot->isVisible()) << name;
    }

    // A second editor after one left in help mode starts off again.
    clickHelpButton();
    ASSERT_TRUE (PluginEditorTestAccess::helpModeActive (*editor));
    // The new editor is complete before the assignment destroys the old one, so it starts while
    // another editor is still in help mode. The mode must therefore not be shared between editors.
    editor = makeEditor();
    EXPECT_FALSE (PluginEditorTestAccess::helpModeActive (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::globalPanel (*editor)->helpHotspot->isVisible());
}

TEST_F (EditorHelpTest, HelpModeShowsEveryHotspotInFrontAndHidesThemAgain)
{
    clickHelpButton();
    EXPECT_TRUE (PluginEditorTestAccess::helpModeActive (*editor));
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->helpButton.getTooltip(), "Exit Help Mode");
    for (auto& [name, hotspot] : hotspots())
    {
        EXPECT_TRUE (hotspot->isVisible()) << name;
        // Visibility alone is not enough: a sibling lying over the hotspot could cover it or take
        // its clicks.
        EXPECT_TRUE (inFront (*hotspot)) << name;
    }
    EXPECT_TRUE (PluginEditorTestAccess::synthPanel (*editor)->helpModeActive);
    EXPECT_TRUE (PluginEditorTestAccess::arpPanel (*editor)->helpModeActive);
    EXPECT_TRUE (PluginEditorTestAccess::globalPanel (*editor)->helpHotspotVisible);
    // The rectangle is x 378, y 16 and 24 by 24, in the coordinates of the hotspot's parent.
    EXPECT_EQ (PluginEditorTestAccess::advancedFilterPanel (*editor)->helpHotspot->getBounds(),
               juce::Rectangle<int> (378, 16, 24, 24));

    // Moved away, the filter view's hotspot comes back to its place when help mode goes off.
    PluginEditorTestAccess::advancedFilterPanel (*editor)->helpHotspot->setBounds (0, 0, 5, 5);
    clickHelpButton();
    EXPECT_FALSE (PluginEditorTestAccess::helpModeActive (*editor));
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->helpButton.getTooltip(), "Help Mode");
    for (auto& [name, hotspot] : hotspots())
        EXPECT_FALSE (hotspot->isVisible()) << name;
    EXPECT_EQ (PluginEditorTestAccess::advancedFilterPanel (*editor)->helpHotspot->getBounds(),
               juce::Rectangle<int> (378, 16, 24, 24));
}

TEST_F (EditorHelpTest, AMissingPageIsSkippedAndTheOthersFollow)
{
    // Moving the pointers out leaves the editor with null pages when the mode changes, while the
    // locals keep the panels alive for the checks.
    auto forge = std::move (PluginEditorTestAccess::forgePanel (*editor));
    auto rack = std::move (PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel);
    clickHelpButton();
    EXPECT_TRUE (PluginEditorTestAccess::globalPanel (*editor)->helpHotspot->isVisible());
    EXPECT_TRUE (PluginEditorTestAccess::masterMacroOverlay (*editor)->helpHotspot->isVisible());
    EXPECT_FALSE (forge->helpHotspot->isVisible());
    EXPECT_FALSE (rack->helpHotspot->isVisible());
    // Ownership goes back before the test ends. Otherwise the locals would delete both panels
    // here, ahead of the editor's teardown.
    PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel = std::move (rack);
    PluginEditorTestAccess::forgePanel (*editor) = std::move (forge);
}

TEST_F (EditorHelpTest, HelpModeOffClosesAnOpenCardAndOnLeavesItAlone)
{
    clickHelpButton();
    auto* card = present ("help.global");
    ASSERT_NE (card, nullptr);
    EXPECT_FALSE (card->dismissing);

    clickHelpButton(); // off
    EXPECT_TRUE (card->dismissing);

    // The mode is off at this point: presenting a topic does not depend on it.
    auto* second = present ("help.arp");
    ASSERT_NE (second, nullptr);
    clickHelpButton(); // on
    EXPECT_FALSE (second->dismissing);
}

TEST_F (EditorHelpTest, PresentingOpensOneCardOnTheAskedTab)
{
    auto* synth = present ("help.synth", "delta");
    ASSERT_NE (synth, nullptr);
    EXPECT_EQ (synth->getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
    // Comparing addresses shows that the card refers to the catalogue's own record and not to a
    // copy.
    EXPECT_EQ (&synth->record, orlune::help::FeatureHelpCatalog::find ("help.synth"));
    EXPECT_EQ (synth->stateIndex, 3);
    EXPECT_TRUE (synth->tabs[3]->active);
    EXPECT_EQ (synth->tabs[3]->label, "Delta");

    // A second topic replaces the first at once, also while the first is fading out.
    juce::Component::SafePointer<FeatureHelpCallout> first (synth);
    synth->dismiss();
    // The key matches no tab, so the card falls back to the first one, index 0.
    auto* global = present ("help.global", "nothing-like-this");
    // No messages are pumped after dismiss(), so the first card must have been deleted inside the
    // second call, without waiting for its fade.
    EXPECT_EQ (first, nullptr);
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (global->stateIndex, 0);
    EXPECT_EQ (cardsInContent(), 1);
    // The card keeps at least 12 pixels from each edge of the content: in a content 1000 wide it
    // would lie between x 12 and 988.
    EXPECT_TRUE (
        PluginEditorTestAccess::contentRoot (*editor).getLocalBounds().reduced (12).contains (global->getBounds()));
}

TEST_F (EditorHelpTest, AnUnknownTopicIsReportedAndLeavesTheOpenCard)
{
    auto* open = present ("help.arp");
    ASSERT_NE (open, nullptr);

    ::testing::internal::CaptureStderr();
    editor->presentFeatureHelp ("help.nowhere", *PluginEditorTestAccess::globalPanel (*editor), {});
    const auto printed = ::testing::internal::GetCapturedStderr();

    // The whole captured text is compared, newline included, so any other output to stderr during
    // the call fails the test too.
    EXPECT_EQ (printed, "ORLUNE Help: missing record help.nowhere\n");
    EXPECT_EQ (PluginEditorTestAccess::activeHelpCallout (*editor).getComponent(), open);
    EXPECT_FALSE (open->dismissing);
    EXPECT_EQ (cardsInContent(), 1);
}

TEST_F (EditorHelpTest, PageSwitchesAndOverlaysFadeTheCard)
{
    struct Case
    {
        const char* name;
        std::function<void (Editor&)> action;
    };
    const Case cases[] = {
        {"page switch", [] (Editor& e) { e.setPage (2); }},
        {"sample editor", [] (Editor& e) { e.openSampleEditor (1); }},
        {"filter view", [] (Editor& e) { PluginEditorTestAccess::openAdvancedFilter (e); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each round goes back to page 4 before it opens its card, so the action under test is a
        // real change of view.
        editor->setPage (4);
        juce::Component::SafePointer<FeatureHelpCallout> card (present ("help.global"));
        ASSERT_NE (card, nullptr);
        c.action (*editor);
        // The card must outlive the action, since it fades rather than vanishing. The wait below
        // then lets it go before the next round opens another.
        ASSERT_NE (card, nullptr);
        EXPECT_TRUE (card->dismissing);
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return card == nullptr; }));
    }
    // Without a card, dismissing does nothing.
    EXPECT_NO_FATAL_FAILURE (editor->dismissFeatureHelp());
}

TEST_F (EditorHelpTest, AHotspotClickOpensItsTopicBesideIt)
{
    editor->setPage (4);
    clickHelpButton();
    auto& hotspot = *PluginEditorTestAccess::globalPanel (*editor)->helpHotspot;
    hotspot.triggerClick();
    // The click is posted, so the loop runs until the card appears.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return PluginEditorTestAccess::activeHelpCallout (*editor) != nullptr; }));
    auto* card = PluginEditorTestAccess::activeHelpCallout (*editor).getComponent();
    EXPECT_EQ (juce::String::fromUTF8 (card->record.id), "help.global");
    // The anchor is the hotspot's own area converted to the content's coordinates, the space in
    // which the card is placed.
    EXPECT_EQ (card->anchorBounds,
               PluginEditorTestAccess::contentRoot (*editor).getLocalArea (&hotspot, hotspot.getLocalBounds()));
}

TEST_F (EditorHelpTest, ClosingTheEditorRemovesAnOpenCardAtOnce)
{
    juce::Component::SafePointer<FeatureHelpCallout> card (present ("help.sample"));
    ASSERT_NE (card, nullptr);
    editor.reset();
    // The SafePointer is null with no loop run in between, so the card goes with the editor and
    // does not wait for a fade.
    EXPECT_EQ (card, nullptr);
}
} // namespace
