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
        EditorTestFixture::SetUp();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override { editor.reset(); }

    // Every help hotspot of the editor's pages, by name.
    std::vector<std::pair<juce::String, FeatureHelpHotspot*>> hotspots() const
    {
        return {
            {"synth", editor->synthPanel->synthHotspot.get()},
            {"prism", editor->synthPanel->prismHotspot.get()},
            {"filter section", editor->synthPanel->filterHotspot.get()},
            {"envelopes", editor->synthPanel->envelopeHotspot.get()},
            {"dedav", editor->forgePanel->helpHotspot.get()},
            {"sample editor", editor->sampleEditorPanel->helpHotspot.get()},
            {"filter view", editor->advancedFilterPanel->helpHotspot.get()},
            {"matrix", editor->livingMatrixPanel->helpHotspot.get()},
            {"arpeggiator", editor->arpPanel->helpHotspot.get()},
            {"fx rack", editor->rdPanel2->rackPanel->helpHotspot.get()},
            {"global", editor->globalPanel->helpHotspot.get()},
            {"macro strip", editor->masterMacroOverlay->helpHotspot.get()},
        };
    }

    void clickHelpButton()
    {
        editor->headerPanel->helpButton.triggerClick();
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }

    // The help cards that are children of the content component.
    int cardsInContent() const
    {
        int cards = 0;
        for (auto* child : editor->contentRoot.getChildren())
            cards += dynamic_cast<FeatureHelpCallout*> (child) != nullptr ? 1 : 0;
        return cards;
    }

    FeatureHelpCallout* present (const char* id, const char* key = "")
    {
        editor->presentFeatureHelp (id, *editor->globalPanel, key);
        return editor->activeHelpCallout.getComponent();
    }

    std::unique_ptr<Editor> editor;
};

// True when nothing but hotspots lies in front of `hotspot` among its siblings.
bool inFront (FeatureHelpHotspot& hotspot)
{
    auto* parent = hotspot.getParentComponent();
    for (int i = parent->getIndexOfChildComponent (&hotspot) + 1; i < parent->getNumChildComponents(); ++i)
        if (dynamic_cast<FeatureHelpHotspot*> (parent->getChildComponent (i)) == nullptr)
            return false;
    return true;
}

TEST_F (EditorHelpTest, EachEditorStartsWithHelpModeOffAndHotspotsHidden)
{
    EXPECT_FALSE (editor->helpModeActive);
    EXPECT_FALSE (editor->headerPanel->helpModeActive);
    EXPECT_FALSE (editor->headerPanel->helpButton.getToggleState());
    EXPECT_EQ (editor->headerPanel->helpButton.getTooltip(), "Help Mode");
    EXPECT_TRUE (editor->headerPanel->helpButton.getButtonText().isEmpty());
    for (auto& [name, hotspot] : hotspots())
    {
        ASSERT_NE (hotspot, nullptr) << name;
        EXPECT_FALSE (hotspot->isVisible()) << name;
    }

    // A second editor after one left in help mode starts off again.
    clickHelpButton();
    ASSERT_TRUE (editor->helpModeActive);
    editor = makeEditor();
    EXPECT_FALSE (editor->helpModeActive);
    EXPECT_FALSE (editor->globalPanel->helpHotspot->isVisible());
}

TEST_F (EditorHelpTest, HelpModeShowsEveryHotspotInFrontAndHidesThemAgain)
{
    clickHelpButton();
    EXPECT_TRUE (editor->helpModeActive);
    EXPECT_EQ (editor->headerPanel->helpButton.getTooltip(), "Exit Help Mode");
    for (auto& [name, hotspot] : hotspots())
    {
        EXPECT_TRUE (hotspot->isVisible()) << name;
        EXPECT_TRUE (inFront (*hotspot)) << name;
    }
    EXPECT_TRUE (editor->synthPanel->helpModeActive);
    EXPECT_TRUE (editor->arpPanel->helpModeActive);
    EXPECT_TRUE (editor->globalPanel->helpHotspotVisible);
    EXPECT_EQ (editor->advancedFilterPanel->helpHotspot->getBounds(), juce::Rectangle<int> (378, 16, 24, 24));

    // Moved away, the filter view's hotspot comes back to its place when help mode goes off.
    editor->advancedFilterPanel->helpHotspot->setBounds (0, 0, 5, 5);
    clickHelpButton();
    EXPECT_FALSE (editor->helpModeActive);
    EXPECT_EQ (editor->headerPanel->helpButton.getTooltip(), "Help Mode");
    for (auto& [name, hotspot] : hotspots())
        EXPECT_FALSE (hotspot->isVisible()) << name;
    EXPECT_EQ (editor->advancedFilterPanel->helpHotspot->getBounds(), juce::Rectangle<int> (378, 16, 24, 24));
}

TEST_F (EditorHelpTest, AMissingPageIsSkippedAndTheOthersFollow)
{
    auto forge = std::move (editor->forgePanel);
    auto rack = std::move (editor->rdPanel2->rackPanel);
    clickHelpButton();
    EXPECT_TRUE (editor->globalPanel->helpHotspot->isVisible());
    EXPECT_TRUE (editor->masterMacroOverlay->helpHotspot->isVisible());
    EXPECT_FALSE (forge->helpHotspot->isVisible());
    EXPECT_FALSE (rack->helpHotspot->isVisible());
    editor->rdPanel2->rackPanel = std::move (rack);
    editor->forgePanel = std::move (forge);
}

TEST_F (EditorHelpTest, HelpModeOffClosesAnOpenCardAndOnLeavesItAlone)
{
    clickHelpButton();
    auto* card = present ("help.global");
    ASSERT_NE (card, nullptr);
    EXPECT_FALSE (card->dismissing);

    clickHelpButton(); // off
    EXPECT_TRUE (card->dismissing);

    auto* second = present ("help.arp");
    ASSERT_NE (second, nullptr);
    clickHelpButton(); // on
    EXPECT_FALSE (second->dismissing);
}

TEST_F (EditorHelpTest, PresentingOpensOneCardOnTheAskedTab)
{
    auto* synth = present ("help.synth", "delta");
    ASSERT_NE (synth, nullptr);
    EXPECT_EQ (synth->getParentComponent(), &editor->contentRoot);
    EXPECT_EQ (&synth->record, orlune::help::FeatureHelpCatalog::find ("help.synth"));
    EXPECT_EQ (synth->stateIndex, 3);
    EXPECT_TRUE (synth->tabs[3]->active);
    EXPECT_EQ (synth->tabs[3]->label, "Delta");

    // A second topic replaces the first at once, also while the first is fading out.
    juce::Component::SafePointer<FeatureHelpCallout> first (synth);
    synth->dismiss();
    auto* global = present ("help.global", "nothing-like-this");
    EXPECT_EQ (first, nullptr);
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (global->stateIndex, 0);
    EXPECT_EQ (cardsInContent(), 1);
    EXPECT_TRUE (editor->contentRoot.getLocalBounds().reduced (12).contains (global->getBounds()));
}

TEST_F (EditorHelpTest, AnUnknownTopicIsReportedAndLeavesTheOpenCard)
{
    auto* open = present ("help.arp");
    ASSERT_NE (open, nullptr);

    ::testing::internal::CaptureStderr();
    editor->presentFeatureHelp ("help.nowhere", *editor->globalPanel, {});
    const auto printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ (printed, "ORLUNE Help: missing record help.nowhere\n");
    EXPECT_EQ (editor->activeHelpCallout.getComponent(), open);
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
        editor->setPage (4);
        juce::Component::SafePointer<FeatureHelpCallout> card (present ("help.global"));
        ASSERT_NE (card, nullptr);
        c.action (*editor);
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
    auto& hotspot = *editor->globalPanel->helpHotspot;
    hotspot.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return editor->activeHelpCallout != nullptr; }));
    auto* card = editor->activeHelpCallout.getComponent();
    EXPECT_EQ (juce::String::fromUTF8 (card->record.id), "help.global");
    EXPECT_EQ (card->anchorBounds, editor->contentRoot.getLocalArea (&hotspot, hotspot.getLocalBounds()));
}

TEST_F (EditorHelpTest, ClosingTheEditorRemovesAnOpenCardAtOnce)
{
    juce::Component::SafePointer<FeatureHelpCallout> card (present ("help.sample"));
    ASSERT_NE (card, nullptr);
    editor.reset();
    EXPECT_EQ (card, nullptr);
}
} // namespace
