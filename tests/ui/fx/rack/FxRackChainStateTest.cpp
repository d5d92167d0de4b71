/*
 * Edits the effects rack through its panel and checks that the cards, the engine's chain and the
 * stored state agree afterwards. The add and clickBypass helpers make the edits; saveChainState
 * writes a ZuzorudivChain tree of slots and a ZuzorudivUI tree of card layouts, and saved sounds,
 * undo and syncUIFromEngineState bring the rack back. A rebuild replaces the card objects, so
 * cards and panels are looked up again by position afterwards. Clicks and the later part of a
 * restore need messages, which is why many checks follow a pump or awaitRestore.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQOwnershipState.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/fx/chorus/ZuzorudivChorusPanel.h"
#include "ui/fx/phaser/ZuzorudivPhaserPanel.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
int countStateChildrenOfType (const juce::ValueTree& state, const char* type)
{
    int count = 0;
    for (const auto& child : state)
        count += child.hasType (type) ? 1 : 0;
    return count;
}

class FxRackChainState : public orlune::test::ui::FxRackFreshEditor
{
protected:
    // A negative index appends. The fatal check ends just this helper, so the calling test goes on
    // even if no card was added.
    void add (Zuzorudiv::ModuleType type, int index = -1)
    {
        const int before = rack->cards.size();
        rack->createModuleAt (type, index < 0 ? before : index);
        ASSERT_EQ (rack->cards.size(), before + 1) << getModuleTypeName (type);
    }

    // A click on a card's B, as the button delivers it.
    void clickBypass (int position)
    {
        auto& button = rack->cards[position]->modulePanel->bypassButton;
        // The click is only posted by triggerClick, so the old value is noted first and the wait
        // ends once the toggle has flipped.
        const bool before = button.getToggleState();
        button.triggerClick();
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return button.getToggleState() != before; }));
    }
};
} // namespace

TEST (ZuzorudivModuleTypeNames, StoredNamesConvertToTypes)
{
    using Zuzorudiv::ZuzorudivPanel;
    // The rows mix two rules: names such as "dElAy" and "DISTORTION" match whatever their case,
    // while OrluneEQ has to be spelled exactly. Nothing is trimmed, so "Delay " with its trailing
    // space is Unknown, as is the empty string.
    const std::pair<const char*, Zuzorudiv::ModuleType> cases[] = {
        {"dElAy", Zuzorudiv::Delay},
        {"DISTORTION", Zuzorudiv::Distortion},
        {"eq", Zuzorudiv::EQ},
        {"dynamics", Zuzorudiv::Dynamics},
        {"OrluneEQ", Zuzorudiv::OrluneEQ},
        {"orluneeq", Zuzorudiv::Unknown},
        {"ORLUNEEQ", Zuzorudiv::Unknown},
        {"", Zuzorudiv::Unknown},
        {"Unknown", Zuzorudiv::Unknown},
        {"Delay ", Zuzorudiv::Unknown},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ (ZuzorudivPanel::stringToModuleType (name), type) << '"' << name << '"';
}

// Eight modules with a six-band EQ in lane 3 at position 2: one slot and one card entry per
// card, the EQ's with its instance id and layout, both trees the state's last children, and
// one of each however many the state held.
TEST_F (FxRackChainState, TreesHoldEveryCardAsTheStatesLastChildren)
{
    add (Zuzorudiv::Distortion);
    add (Zuzorudiv::Delay);
    add (Zuzorudiv::Reverb);
    // The EQ is the fourth module added but goes in at position 2, and it gets lane 3: lanes here
    // follow the order of adding, not the position, so a mix-up of the two numbers shows.
    add (Zuzorudiv::OrluneEQ, 2);
    for (const auto type : {Zuzorudiv::Chorus, Zuzorudiv::Phaser, Zuzorudiv::Prism, Zuzorudiv::EQ})
        add (type);
    ASSERT_EQ (orlune::test::ui::engineIdsOf (processor), orlune::test::ui::cardIdsOf (*rack));
    // Read before the save, so the slot's oeqInstanceId is later compared with the id the state
    // already had and not with one the save made up.
    const auto owner = orlune::state::dynamicEqInstanceIdOnLane (state(), 3);
    ASSERT_TRUE (owner.isNotEmpty());

    rack->saveChainState();
    auto live = state();
    const int n = live.getNumChildren();
    // The chain comes next to last and the layout last; reading by index from the end checks their
    // place and not just their presence.
    const auto chain = live.getChild (n - 2);
    const auto ui = live.getChild (n - 1);
    ASSERT_TRUE (chain.hasType ("ZuzorudivChain"));
    ASSERT_TRUE (ui.hasType ("ZuzorudivUI"));
    EXPECT_EQ ((int)chain["version"], 1);
    EXPECT_EQ ((int)ui["version"], 1);
    EXPECT_EQ ((int)ui["focusedIndex"], -1);
    ASSERT_EQ (chain.getNumChildren(), 8);
    ASSERT_EQ (ui.getNumChildren(), 8);
    const juce::StringArray slotProperties{"type", "id", "bypass", "namespaceLane"};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto slot = chain.getChild (i);
        const auto card = ui.getChild (i);
        EXPECT_TRUE (slot.hasType ("Slot"));
        EXPECT_TRUE (card.hasType ("Card"));
        // Reads the properties by index, so their order in the slot is checked along with their
        // names.
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ (slot.getPropertyName (p).toString(), slotProperties[p]);
        EXPECT_EQ (slot["id"].toString(), rack->cards[i]->moduleId);
        EXPECT_EQ ((int)slot["bypass"], 0);
        EXPECT_EQ ((int)card["expanded"], 0);
        const bool eq = i == 2;
        EXPECT_EQ (slot["type"].toString(),
                   eq ? "OrluneEQ" : orlune::test::mirrorOf (*processor.getZuzorudivEngine())[(size_t)i].type);
        EXPECT_EQ (slot.hasProperty ("oeqInstanceId"), eq);
        EXPECT_EQ (card.hasProperty ("selectedBand"), eq);
        EXPECT_EQ (card.hasProperty ("analyzerEnabled"), eq);
    }
    EXPECT_EQ ((int)chain.getChild (2)["namespaceLane"], 3);
    EXPECT_EQ (chain.getChild (2)["oeqInstanceId"].toString(), owner);
    EXPECT_EQ ((int)ui.getChild (2)["selectedBand"], 0);
    EXPECT_EQ ((int)ui.getChild (2)["analyzerEnabled"], 0);

    // The focused card's position, and a state with a second chain.
    rack->focusOnModule (rack->cards[2]);
    // The extra chain goes in at the end and the extra layout at the front, so a save that
    // replaced only the first or only the last match could leave one behind. The chain is a copy
    // because a ValueTree node can have just one parent.
    live.appendChild (chain.createCopy(), nullptr);
    live.addChild (juce::ValueTree ("ZuzorudivUI"), 0, nullptr);
    rack->saveChainState();
    EXPECT_EQ (countStateChildrenOfType (live, "ZuzorudivChain"), 1);
    EXPECT_EQ (countStateChildrenOfType (live, "ZuzorudivUI"), 1);
    EXPECT_EQ ((int)live.getChildWithName ("ZuzorudivUI")["focusedIndex"], 2);
    EXPECT_TRUE (live.getChild (live.getNumChildren() - 1).hasType ("ZuzorudivUI"));
}

// A restore that changes the chain rebuilds the cards with the stored bypass; a change
// message that finds the cards matching the engine rebuilds nothing.
TEST_F (FxRackChainState, ARestoredChainRebuildsTheCardsAndAMatchingOneKeepsThem)
{
    juce::MemoryBlock sound;
    {
        // A separate processor makes the sound, so the rack under test has never held its modules:
        // an active Chorus, then a bypassed Delay.
        MirewhelpAudioProcessor other;
        other.insertModuleAt (0, "Chorus");
        const auto delay = other.insertModuleAt (1, "Delay");
        other.setModuleBypass (delay, true);
        other.getStateInformation (sound);
    }

    add (Zuzorudiv::Reverb);
    clickBypass (0);
    auto* reverbCard = rack->cards[0];
    // Calls the listeners before it returns, so the pointer comparison below needs no pumping.
    processor.sendSynchronousChangeMessage();
    ASSERT_EQ (rack->cards.size(), 1);
    EXPECT_EQ (rack->cards[0], reverbCard) << "matching cards are kept";
    EXPECT_TRUE (reverbCard->modulePanel->bypassButton.getToggleState());

    processor.setStateInformation (sound.getData(), (int)sound.getSize());
    awaitRestore();
    ASSERT_EQ (rack->cards.size(), 2);
    EXPECT_EQ (orlune::test::ui::cardIdsOf (*rack), orlune::test::ui::engineIdsOf (processor));
    EXPECT_TRUE (rack->doesUIMatchEngineState());
    EXPECT_EQ (rack->cards[0]->moduleType, Zuzorudiv::Chorus);
    EXPECT_EQ (rack->cards[1]->moduleType, Zuzorudiv::Delay);
    // The bypass has to come from the sound: position 0 held a bypassed reverb before the restore
    // and now holds an active chorus.
    EXPECT_FALSE (rack->cards[0]->modulePanel->bypassButton.getToggleState());
    EXPECT_TRUE (rack->cards[1]->modulePanel->bypassButton.getToggleState());
    EXPECT_EQ (rack->cards[1]->modulePanel->getParentComponent(), rack->cards[1]);
    EXPECT_EQ (rack->cards[1]->getParentComponent(), &rack->chainContainer);
    EXPECT_EQ (rack->cards[1]->getBounds(), juce::Rectangle<int> (240, 10, 220, 320));
}

// A dynamic EQ card stores its selected band and analyzer switch in its "Card" and a rebuild
// of the cards takes them back from there (clamped; a missing or foreign child leaves the
// defaults); a sound saved and reopened in a new editor shows the same band.
TEST_F (FxRackChainState, DynamicEqBandAndAnalyzerComeBackFromTheCardLayout)
{
    add (Zuzorudiv::Delay);
    add (Zuzorudiv::OrluneEQ);
    // Looks the panel up afresh on each call, since syncUIFromEngineState rebuilds the cards and a
    // stored pointer would dangle. The result is null when the card there holds another kind of
    // panel.
    const auto eqPanelAt = [this] (int position)
    { return dynamic_cast<Zuzorudiv::ZuzorudivOrluneEQPanel*> (rack->cards[position]->modulePanel.get()); };
    ASSERT_NE (eqPanelAt (1), nullptr);
    eqPanelAt (1)->setSelectedBand (3);
    eqPanelAt (1)->setAnalyzerEnabled (true);
    rack->saveChainState();
    auto layout = state().getChildWithName ("ZuzorudivUI");
    EXPECT_EQ ((int)layout.getChild (1)["selectedBand"], 3);
    EXPECT_EQ ((int)layout.getChild (1)["analyzerEnabled"], 1);
    EXPECT_FALSE (layout.getChild (0).hasProperty ("selectedBand"));

    juce::MemoryBlock sound;
    // Taken now, while band 3 and the analyzer are stored; the cases below overwrite the layout,
    // and this copy is what the reopened processor loads at the end.
    processor.getStateInformation (sound);

    rack->syncUIFromEngineState();
    ASSERT_NE (eqPanelAt (1), nullptr);
    EXPECT_EQ (eqPanelAt (1)->getSelectedBand(), 3);
    EXPECT_TRUE (eqPanelAt (1)->isAnalyzerEnabled());
    EXPECT_TRUE (eqPanelAt (1)->analyzerOnButton.getToggleState());
    EXPECT_EQ (eqPanelAt (1)->graph.selectedBand, 3);

    struct Stored
    {
        juce::var band, analyzer;
        bool foreignChild;
        int expectedBand;
        bool expectedAnalyzer;
    };
    // With six bands the index runs from 0 to 5, so 9 becomes 5 and -2 becomes 0; an analyzer
    // value of 7 counts as on. Missing properties give band 0 and analyzer off, and so does a
    // child of type Other, though it carries band 4 and analyzer 1.
    for (const auto& c : {Stored{9, 0, false, 5, false}, Stored{-2, 7, false, 0, true}, Stored{{}, {}, false, 0, false},
                          Stored{4, 1, true, 0, false}})
    {
        SCOPED_TRACE (c.expectedBand);
        // Band 2 is none of the expected results, so a rebuild that kept the old band would fail
        // each case.
        eqPanelAt (1)->setSelectedBand (2);
        eqPanelAt (1)->setAnalyzerEnabled (false);
        rack->saveChainState();
        layout = state().getChildWithName ("ZuzorudivUI");
        juce::ValueTree card (c.foreignChild ? "Other" : "Card");
        // A void value leaves the property out altogether, which makes the missing case and not a
        // stored empty one.
        if (!c.band.isVoid())
            card.setProperty ("selectedBand", c.band, nullptr);
        if (!c.analyzer.isVoid())
            card.setProperty ("analyzerEnabled", c.analyzer, nullptr);
        // The new child takes index 1 again, because layout entries belong to cards by position.
        layout.removeChild (1, nullptr);
        layout.addChild (card, 1, nullptr);
        rack->syncUIFromEngineState();
        EXPECT_EQ (eqPanelAt (1)->getSelectedBand(), c.expectedBand);
        EXPECT_EQ (eqPanelAt (1)->isAnalyzerEnabled(), c.expectedAnalyzer);
    }

    // Declared before its editor, so the editor is destroyed first, as JUCE requires.
    MirewhelpAudioProcessor reopened;
    reopened.setStateInformation (sound.getData(), (int)sound.getSize());
    // The load can still be under way when setStateInformation returns, so the editor is made only
    // once it has ended.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !reopened.isStateLoadInProgress(); }));
    std::unique_ptr<MirewhelpAudioProcessorEditor> reopenedEditor (
        dynamic_cast<MirewhelpAudioProcessorEditor*> (reopened.createEditor()));
    ASSERT_NE (reopenedEditor, nullptr);
    auto* reopenedRack = PluginEditorTestAccess::rdPanel2 (*reopenedEditor)->rackPanel.get();
    ASSERT_EQ (reopenedRack->cards.size(), 2);
    const auto* reopenedEq =
        dynamic_cast<Zuzorudiv::ZuzorudivOrluneEQPanel*> (reopenedRack->cards[1]->modulePanel.get());
    ASSERT_NE (reopenedEq, nullptr);
    EXPECT_EQ (reopenedEq->getSelectedBand(), 3);
    EXPECT_TRUE (reopenedEq->isAnalyzerEnabled());
}

// B is one undo step: the engine and the stored chain take the bypass, and undo makes the
// module active again, keeping the modules and their ids.
TEST_F (FxRackChainState, BypassIsOneUndoStepThatUndoTurnsOff)
{
    add (Zuzorudiv::Delay);
    add (Zuzorudiv::Reverb);
    // Counted after both adds, so the one extra step can only come from the click.
    const auto steps = processor.soundState().undoHistory().getUndoStack().size();
    const auto idsBefore = orlune::test::ui::engineIdsOf (processor);

    clickBypass (1);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 1);
    const std::vector<orlune::test::RackEntry> bypassed{{"Delay", 0, false}, {"Reverb", 1, true}};
    EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), bypassed);
    // The test calls no save after the click, so the click itself has to update the stored chain.
    EXPECT_EQ (orlune::test::slotsOf (state()), bypassed);

    processor.soundState().undoHistory().undo();
    awaitRestore();
    const std::vector<orlune::test::RackEntry> active{{"Delay", 0, false}, {"Reverb", 1, false}};
    EXPECT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), active);
    EXPECT_EQ (orlune::test::ui::engineIdsOf (processor), idsBefore) << "the chain was the stored one";
    EXPECT_EQ (orlune::test::ui::cardIdsOf (*rack), orlune::test::ui::engineIdsOf (processor));
    EXPECT_FALSE (rack->cards[1]->modulePanel->bypassButton.getToggleState());
    EXPECT_EQ (orlune::test::slotsOf (state()), active);
}

// A dynamic EQ whose stored lane is not the lane the rack gave its module moves to the
// module's lane with every route bound to it; a route of another instance keeps its lane.
TEST_F (FxRackChainState, ADynamicEqStoredOnAnotherLaneMovesThereWithItsRoutes)
{
    add (Zuzorudiv::Delay);
    add (Zuzorudiv::OrluneEQ);
    const int lane = processor.getZuzorudivEngine()->getMirrorEntry (1).lane;
    auto live = state();
    const auto owner = orlune::state::dynamicEqInstanceIdOnLane (live, lane);
    ASSERT_TRUE (owner.isNotEmpty());

    // The owner as an older state recorded it: on lane 5, two routes bound to it.
    Orlune::OrluneEQOwnershipState::OwnerLocation location;
    ASSERT_TRUE (Orlune::OrluneEQOwnershipState::resolveUniqueOwner (live, owner, location));
    // The location holds ValueTree handles, so setting properties on its slot and module state
    // changes the live state directly.
    location.slot.setProperty ("namespaceLane", 5, nullptr);
    location.moduleState.setProperty ("namespaceLane", 5, nullptr);
    // Routes 1 and 7 belong to the EQ; route 2 sits on the same lane 5 under another instance id,
    // so a move that went by lane alone would drag it along.
    for (const int n : {1, 7})
    {
        live.setProperty ("MOD" + juce::String (n) + "_OEQ_INSTANCE_ID", owner, nullptr);
        live.setProperty ("MOD" + juce::String (n) + "_LANE", 5, nullptr);
    }
    live.setProperty ("MOD2_OEQ_INSTANCE_ID", "another-instance", nullptr);
    live.setProperty ("MOD2_LANE", 5, nullptr);
    // Resolves again because the lane in location was read before the edits; it also shows that
    // the altered state still has one clear owner before the save.
    ASSERT_TRUE (Orlune::OrluneEQOwnershipState::resolveUniqueOwner (live, owner, location));
    ASSERT_EQ (location.lane, 5);

    rack->saveChainState();
    ASSERT_TRUE (Orlune::OrluneEQOwnershipState::resolveUniqueOwner (live, owner, location));
    EXPECT_EQ (location.lane, lane);
    EXPECT_EQ (location.chainIndex, 1);
    EXPECT_EQ ((int)live["MOD1_LANE"], lane);
    EXPECT_EQ ((int)live["MOD7_LANE"], lane);
    EXPECT_EQ ((int)live["MOD2_LANE"], 5);
    const auto slot = live.getChildWithName ("ZuzorudivChain").getChild (1);
    EXPECT_EQ (slot["oeqInstanceId"].toString(), owner);
    EXPECT_EQ ((int)slot["namespaceLane"], lane);
    EXPECT_EQ (processor.getOrluneEQModRouting().getBankBusy(), 0);
    // The live routing is checked as well as the stored trees, since both must have this instance
    // on the module's lane.
    const auto* runtime = processor.getOrluneEQModRouting().findOwnerByPersistentIdMutable (owner.toStdString());
    ASSERT_NE (runtime, nullptr);
    EXPECT_EQ (runtime->lane, lane);
}

// The rack as edited through the panel comes back when the saved sound is opened in another
// processor: types, order, lanes, bypass and the dynamic EQ's instance.
TEST_F (FxRackChainState, TheSavedSoundReopensWithTheRackAsEdited)
{
    add (Zuzorudiv::Delay);
    add (Zuzorudiv::OrluneEQ);
    clickBypass (0);
    const std::vector<orlune::test::RackEntry> edited{{"Delay", 0, true}, {"OrluneEQ", 1, false}};
    ASSERT_EQ (orlune::test::mirrorOf (*processor.getZuzorudivEngine()), edited);
    const auto owner = orlune::state::dynamicEqInstanceIdOnLane (state(), 1);
    ASSERT_TRUE (owner.isNotEmpty());

    MirewhelpAudioProcessor reopened;
    reopenIn (reopened);
    EXPECT_EQ (orlune::test::mirrorOf (*reopened.getZuzorudivEngine()), edited);
    const auto chain = reopened.getValueTreeState().state.getChildWithName ("ZuzorudivChain");
    // Engine and state are compared separately, since the stored slots could be right while the
    // engine was built wrong, or the other way round.
    EXPECT_EQ (orlune::test::slotsOf (reopened.getValueTreeState().state), edited);
    EXPECT_EQ (chain.getChild (1)["oeqInstanceId"].toString(), owner);
    Orlune::OrluneEQOwnershipState::OwnerLocation location;
    EXPECT_TRUE (
        Orlune::OrluneEQOwnershipState::resolveUniqueOwner (reopened.getValueTreeState().state, owner, location));
    EXPECT_EQ (location.lane, 1);
}

// The rack of seven cards in the first (dark) and the light theme: every card's title, its
// B, F and X (B lit on the bypassed delay) and its grip are drawn on the theme's body.
TEST_F (FxRackChainState, RackCardsPaintInDarkAndLightThemes)
{
    using Zuzorudiv::ModuleType;
    // Positions 2 and 6 are both delays, so the B comparison at the end of each pass sets a
    // bypassed card against an active one of the same type.
    for (const auto type : {Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb,
                            Zuzorudiv::Chorus, Zuzorudiv::Phaser, Zuzorudiv::Delay})
        add (type);
    clickBypass (6);

    // Rows 0 and 8 of the registry are the dark and the light theme used here; the isLightRack
    // check fails if a reordered registry puts the wrong kind in either row.
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto& materials = rack->cards[0]->modulePanel->getActiveThemeMaterials();
        const auto colours = Zuzorudiv::rackColoursFor (materials);
        const bool light = Zuzorudiv::isLightRack (materials);
        EXPECT_EQ (light, row == 8);

        // The rack as it shows, and beneath it the whole chain.
        rack->chainViewport.setViewPosition (0, 0);
        const auto shown = orlune::test::ui::paintToImage (*rack);
        // Painting the container takes in cards beyond the viewport, and its pixel coordinates
        // match the cards' positions.
        const auto chain = orlune::test::ui::paintToImage (rack->chainContainer);
        juce::Image sheet (juce::Image::ARGB, juce::jmax (shown.getWidth(), chain.getWidth()),
                           shown.getHeight() + chain.getHeight(), true);
        {
            // The Graphics ends with this block, so its drawing is finished before the sheet is
            // written.
            juce::Graphics g (sheet);
            g.drawImageAt (shown, 0, 0);
            g.drawImageAt (chain, 0, shown.getHeight());
        }
        orlune::test::ui::writeToGallery (sheet, "fx-rack-cards-" + descriptor.key + ".png");

        for (int i = 0; i < rack->cards.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& panel = *rack->cards[i]->modulePanel;
            const auto at = rack->cards[i]->getPosition();
            // Moves a rectangle from panel to chain coordinates; the card's position is enough
            // because the panel starts at the card's top left corner.
            const auto local = [&at] (juce::Rectangle<int> r) { return r.translated (at.x, at.y); };
            EXPECT_EQ (panel.titleLabel.getFont().getTypefaceName(), "Rajdhani");
            // The chorus and phaser cards' pictures fill the middle of their bodies.
            const bool picture = dynamic_cast<const Zuzorudiv::ZuzorudivChorusPanel*> (&panel) != nullptr
                                 || dynamic_cast<const Zuzorudiv::ZuzorudivPhaserPanel*> (&panel) != nullptr;
            // An offset of 110 is the middle of a 220 pixel card; cards with a picture are sampled
            // 10 pixels from the left edge instead, or the body colour would be taken from the
            // picture.
            const auto body = chain.getPixelAt (at.x + (picture ? 10 : 110), at.y + 200);
            if (light)
                EXPECT_LT (orlune::test::ui::colourDistance (body, colours[0].interpolatedWith (colours[3], 0.5f)), 24);
            else
                EXPECT_LT (body.getBrightness(), 0.25f);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (chain, local (panel.titleLabel.getBounds()), body),
                       40)
                << "the title is drawn";
            // Each button is compared with a pixel just inside its own corner and not with the
            // body, because its face may differ from the card, as the lit B's does. Trimming 5
            // pixels a side leaves out the button's edge, so an outline alone can't pass for the
            // letter.
            for (const auto* button : {&panel.bypassButton, &panel.focusButton, &panel.removeButton})
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                               chain, local (button->getBounds().reduced (5)),
                               chain.getPixelAt (at.x + button->getX() + 1, at.y + button->getY() + 1), 16),
                           3)
                    << button->getButtonText() << " is drawn";
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (chain, local (panel.getHeaderGeometry().handleZone),
                                                                   body, 8),
                       4)
                << "the grip is drawn";
        }

        // The bypassed delay's B is lit: it differs from an active module's B.
        const auto bOf = [&chain, this] (int i)
        {
            const auto& card = *rack->cards[i];
            return chain.getPixelAt (card.getX() + card.modulePanel->bypassButton.getX() + 2,
                                     card.getY() + card.modulePanel->bypassButton.getY() + 9);
        };
        EXPECT_GT (orlune::test::ui::colourDistance (bOf (6), bOf (2)), 8);
    }
    // Ends on the first theme, so the light theme of the last pass does not stay applied.
    editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
}

// A restore that rebuilds the chain tells the rack's cards at once: with no audio block and
// no message delivered, they already show the rebuilt chain, and its modules keep the ids the
// sound was saved with. The six-band EQ focused right then is a card of that chain.
TEST_F (FxRackChainState, TheCardsFollowARebuiltChainAtOnce)
{
    add (Zuzorudiv::OrluneEQ);
    add (Zuzorudiv::Delay);
    // Messages left by the adds are delivered first, so the two-module sound is saved from a
    // settled rack.
    orlune::test::pumpPostedMessages();
    juce::MemoryBlock twoModules;
    processor.getStateInformation (twoModules);
    add (Zuzorudiv::Chorus);
    orlune::test::pumpPostedMessages();

    // The counts are compared first, which keeps the index valid for both lists; then id, type and
    // lane must agree at every position.
    const auto matches = [this]
    {
        const auto& engine = *processor.getZuzorudivEngine();
        if (rack->cards.size() != engine.getMirrorCount())
            return false;
        for (int i = 0; i < rack->cards.size(); ++i)
        {
            const auto& entry = engine.getMirrorEntry (i);
            const auto* card = rack->cards[i];
            if (card->moduleId != entry.id || getModuleTypeName (card->moduleType) != entry.type || card->lane != entry.lane)
                return false;
        }
        return true;
    };
    const auto ids = [this] { return orlune::test::ui::engineIdsOf (processor); };
    const juce::StringArray three{"OrluneEQ_0", "Delay_1", "Chorus_2"}, two{"OrluneEQ_0", "Delay_1"};
    ASSERT_EQ (ids(), three);

    // Each rebuild starts from the result of the one before: undo takes three modules to two, redo
    // brings back three, and the saved sound returns to two, so none of them can pass by leaving
    // the chain as it was.
    const std::pair<const char*, std::function<void()>> rebuilds[] = {
        {"undo of an add", [this] { processor.soundState().undoHistory().undo(); }},
        {"redo of the add", [this] { processor.soundState().undoHistory().redo(); }},
        {"a host's restore", [&] { processor.setStateInformation (twoModules.getData(), (int)twoModules.getSize()); }},
    };
    const juce::StringArray expected[] = {two, three, two};
    for (size_t i = 0; i < std::size (rebuilds); ++i)
    {
        SCOPED_TRACE (rebuilds[i].first);
        // Nothing may be pumped between this call and the checks below, or cards that follow late
        // would pass unnoticed.
        rebuilds[i].second();
        EXPECT_EQ (ids(), expected[i]);
        EXPECT_TRUE (matches());
        rack->focusOnModule (rack->cards[0]);
        ASSERT_NE (rack->focusedCard, nullptr);
        EXPECT_EQ (rack->focusedCard->moduleId, "OrluneEQ_0");
        rack->exitFocus();
        // Now the rest of the restore runs; the cards must still match afterwards, and the next
        // rebuild starts from a finished one.
        awaitRestore();
        EXPECT_TRUE (matches());
    }
}
