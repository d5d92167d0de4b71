#include "ui/modulation/LivingMatrixPanel.h"

#include "core/OrluneModRouting.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/ModSourceProvider.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/modulation/SourceBar.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SynapseComponent.h"
#include "ui/support/BareXServer.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/OpenMenus.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace orlune::test::matrixpage
{
// Fills a preview with a constant per source name and records the names asked for.
class RecordingSourceProvider : public ModSourceProvider
{
public:
    bool getPreviewWaveform (const juce::String& name, juce::AudioBuffer<float>& buffer) override
    {
        asked.add (name);
        buffer.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f);
        return true;
    }

    juce::StringArray asked;
};

// The page in a themed window on the desktop (so it shows and its timer works), with the
// macro overlay at its right as the editor places it.
class MatrixPageTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        orlune::test::ui::ignoreXErrorsOnABareServer();
        clearAllRoutes();
        window.setLookAndFeel (&look);
        look.loadTheme (registry().front());
        window.setBounds (0, 0, 1400, 800);
        page = std::make_unique<LivingMatrixPanel> (processor->getValueTreeState(), sliders, boxes, buttons,
                                                    &provider);
        page->setBounds (0, 0, 1200, 800);
        window.addAndMakeVisible (*page);
        overlay = std::make_unique<MasterMacroOverlay> (*processor);
        overlay->setBounds (1200, 0, 200, 800);
        window.addAndMakeVisible (*overlay);
        page->setMacroOverlay (overlay.get());
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        page.reset();
        overlay.reset();
        window.setLookAndFeel (nullptr);
        clearAllRoutes();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    static void clearAllRoutes()
    {
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
    }

    // Rebuilds the rows after the slots were written behind the page's back.
    void rebuild() { page->rebuildSynapsesFromState(); }

    SynapseComponent& rowOfSlot (int slot)
    {
        for (auto& row : page->synapses)
            if (row->getSlotIndex() == slot)
                return *row;
        throw std::runtime_error ("no row for the slot");
    }

    std::vector<int> rowSlots() const
    {
        std::vector<int> slots;
        for (auto& row : page->synapses)
            slots.push_back (row->getSlotIndex());
        return slots;
    }

    juce::DragAndDropTarget::SourceDetails drop (juce::var description, juce::Point<int> at)
    {
        return {description, &window, at};
    }

    static std::vector<juce::AlertWindow*> openAlerts()
    {
        std::vector<juce::AlertWindow*> alerts;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                alerts.push_back (alert);
        return alerts;
    }

    void expectMatrixFullAlert()
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return !openAlerts().empty(); }));
        auto* alert = openAlerts().front();
        EXPECT_EQ (alert->getName(), "Matrix Full");
        EXPECT_TRUE (alert->getDescription().contains ("All 32 modulation slots are in use."));
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return openAlerts().empty(); }));
    }

    const LivingMatrixPanel::Cable* cableOf (const std::vector<LivingMatrixPanel::Cable>& cables, int slot)
    {
        for (const auto& cable : cables)
            if (cable.row->getSlotIndex() == slot)
                return &cable;
        return nullptr;
    }

    CustomLookAndFeel look;
    orlune::test::ui::HeadlessWindow window;
    LivingMatrixPanel::SliderAttachments sliders;
    LivingMatrixPanel::ComboBoxAttachments boxes;
    LivingMatrixPanel::ButtonAttachments buttons;
    RecordingSourceProvider provider;
    std::unique_ptr<MasterMacroOverlay> overlay;
    std::unique_ptr<LivingMatrixPanel> page;
};

TEST_F (MatrixPageTest, TheBandsAndRowsFollowThePageSize)
{
    EXPECT_EQ (page->sourceBar->getBounds(), juce::Rectangle<int> (12, 452, 1176, 70));
    EXPECT_EQ (page->footer->getBounds(), juce::Rectangle<int> (12, 522, 1176, 266));
    EXPECT_EQ (page->rowViewport.getBounds(), juce::Rectangle<int> (10, 10, 1180, 420));
    EXPECT_EQ (page->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
               page->forgeLookAndFeel.findColour (juce::ResizableWindow::backgroundColourId));

    for (int slot = 0; slot < 3; ++slot)
        orlune::test::ui::setRoute (*processor, slot, 1 + slot, 8 + slot);
    rebuild();
    ASSERT_EQ (page->rowViewport.getScrollBarThickness(), 8);
    const int column = (1180 - 8 - 10) / 2;
    EXPECT_EQ (page->synapses[0]->getBounds(), juce::Rectangle<int> (0, 0, column, 70));
    EXPECT_EQ (page->synapses[1]->getBounds(), juce::Rectangle<int> (591, 0, column, 70));
    EXPECT_EQ (page->synapses[2]->getBounds(), juce::Rectangle<int> (0, 80, column, 70));
    EXPECT_EQ (page->rowContainer.getHeight(), 420);

    page->setSize (1200, 300);
    EXPECT_EQ (page->sourceBar->getBounds(), juce::Rectangle<int> (12, 132, 1176, 70));
    EXPECT_EQ (page->footer->getBounds(), juce::Rectangle<int> (12, 202, 1176, 86));
    EXPECT_EQ (page->rowViewport.getBounds(), juce::Rectangle<int> (10, 10, 1180, 100));
    EXPECT_EQ (page->rowContainer.getHeight(), 150);
    page->setSize (1200, 150);
    EXPECT_EQ (page->rowViewport.getHeight(), 0);
    EXPECT_EQ (page->sourceBar->getY(), 12);
}

// A source dropped on the rows takes the first slot that is neither routed nor pending:
// source set, no destination, depth 0, lane -1, and a row appended for it.
TEST_F (MatrixPageTest, ADroppedSourceFillsTheFirstFreeSlot)
{
    orlune::test::ui::setRoute (*processor, 0, 2, 8);
    orlune::test::ui::setRoute (*processor, 1, 3, 9);
    orlune::test::ui::setRouteProperty (*processor, 3, "_DISPLAY", "stale");
    rebuild();
    page->addEmptyRoute();
    EXPECT_EQ (rowSlots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ (page->pendingSlots, (std::set<int>{2}));

    // Refused or misplaced drops change nothing.
    const auto untouched = orlune::test::ui::describeRouteSlots (*processor);
    EXPECT_FALSE (page->isInterestedInDragSource (drop ("LFO1", {100, 100})));
    page->itemDropped (drop ("LFO1", {100, 100}));
    page->itemDropped (drop (1, {100, 600})); // on the footer
    page->itemDropped (drop (1, {100, 470})); // on the source bar
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), untouched);
    EXPECT_EQ (page->synapses.size(), 3u);

    ASSERT_TRUE (page->isInterestedInDragSource (drop (1, {100, 100})));
    page->itemDragEnter (drop (1, {100, 100}));
    EXPECT_TRUE (page->isDragOver);
    page->itemDropped (drop (1, {100, 100}));
    EXPECT_FALSE (page->isDragOver);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 3, "_SRC"), 1.0f);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 3, "_DST"), 0.0f);
    EXPECT_NEAR (orlune::test::ui::routeValue (*processor, 3, "_DEPTH"), 0.0f, 1.0e-3f);
    // Lane -1 (the row's plain destination may drop the property: absent means -1 too).
    EXPECT_EQ ((int)processor->getValueTreeState().state.getProperty ("MOD4_LANE", -1), -1);
    EXPECT_TRUE (orlune::test::ui::routeProperty (*processor, 3, "_DISPLAY").isVoid());
    EXPECT_EQ (rowSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ (page->synapses.back()->getBounds().getPosition(), juce::Point<int> (591, 80));

    // The change message rebuilds the rows in slot order; the pending empty row stays.
    const int rebuilds = page->synapseRebuilds;
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return page->synapseRebuilds > rebuilds; }));
    EXPECT_EQ (rowSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ (page->pendingSlots, (std::set<int>{2, 3}));
}

TEST_F (MatrixPageTest, NoFreeSlotShowsMatrixFull)
{
    for (int slot = 0; slot < 31; ++slot)
        orlune::test::ui::setRoute (*processor, slot, 1, 8);
    rebuild();
    page->addEmptyRoute();
    EXPECT_EQ (page->synapses.size(), 32u);
    const auto before = orlune::test::ui::describeRouteSlots (*processor);
    page->addEmptyRoute();
    expectMatrixFullAlert();
    page->itemDropped (drop (1, {100, 100}));
    expectMatrixFullAlert();
    EXPECT_EQ (page->synapses.size(), 32u);
    EXPECT_EQ (orlune::test::ui::describeRouteSlots (*processor), before);
}

// A row's removal clears its slot; the rebuild the change message brings drops the row and
// leaves no pointer to a deleted row.
TEST_F (MatrixPageTest, RemovingARouteClearsItsSlotAndItsRow)
{
    orlune::test::ui::setRoute (*processor, 0, 1, 8);
    orlune::test::ui::setRoute (*processor, 5, 2, 9, 4);
    rebuild();
    auto& row = rowOfSlot (5);
    row.mouseEnter (orlune::test::ui::syntheticMouseEvent (row, {5, 5}, {5, 5}, {}));
    EXPECT_EQ (page->hoveredSynapse, &row);

    row.onRemoveRequested (&row);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 5, "_SRC"), 0.0f);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 5, "_DST"), 0.0f);
    EXPECT_EQ (orlune::test::ui::routeValue (*processor, 5, "_GRAIN_DST"), 0.0f);
    const int rebuilds = page->synapseRebuilds;
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return page->synapseRebuilds > rebuilds; }));
    EXPECT_EQ (rowSlots(), (std::vector<int>{0}));
    EXPECT_EQ (page->hoveredSynapse, nullptr);

    // A pending row's removal takes it out of the pending set as well.
    page->addEmptyRoute();
    auto& empty = *page->synapses.back();
    EXPECT_EQ (empty.getSlotIndex(), 1);
    empty.onRemoveRequested (&empty);
    EXPECT_TRUE (page->pendingSlots.empty());
}

// Each tick hands every row its source's preview and writes every orb's route count; a lane
// destination counts on the orb of the fixed-FX destination it replaced.
TEST_F (MatrixPageTest, TheTickCountsRoutesOnTheOrbsAndFeedsPreviews)
{
    orlune::test::ui::setRoute (*processor, 0, 1, 134); // "Mx Delay Time"
    orlune::test::ui::setRoute (*processor, 1, 5, 8);
    orlune::test::ui::setRoute (*processor, 2, 9, 8);
    orlune::test::ui::setRoute (*processor, 3, 0, 9); // no source: no count
    rebuild();
    ASSERT_TRUE (page->isShowing());
    page->timerCallback();

    const auto countOf = [this] (int cluster, const juce::String& code)
    {
        for (const auto* orb : page->footer->clusters[cluster]->orbs)
            if (orb->code == code)
                return orb->routeCount;
        return -1;
    };
    EXPECT_EQ (countOf (3, "DT"), 1);
    EXPECT_EQ (countOf (2, "DT"), 0);
    EXPECT_EQ (countOf (1, "C1"), 2);
    EXPECT_EQ (countOf (1, "R1"), 0);

    juce::AudioBuffer<float> preview (1, 16);
    ASSERT_TRUE (rowOfSlot (0).tracerHistoryProvider);
    provider.asked.clear(); // the rows' ticks on showing asked already
    rowOfSlot (0).tracerHistoryProvider (preview);
    EXPECT_EQ (provider.asked, juce::StringArray ("LFO1"));
    EXPECT_FLOAT_EQ (preview.getSample (0, 7), 0.5f);
    // A row without a source gets a preview that only clears.
    rowOfSlot (3).tracerHistoryProvider (preview);
    EXPECT_EQ (provider.asked.size(), 1);
    EXPECT_FLOAT_EQ (preview.getSample (0, 7), 0.0f);
}

TEST_F (MatrixPageTest, TheCableMenuSwitchesTheCables)
{
    orlune::test::ui::RecordedMenus menus;
    const auto popup = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    page->mouseDown (orlune::test::ui::syntheticMouseEvent (*page, {600, 200}, {600, 200}, popup));
    ASSERT_EQ (menus.menus.size(), 1u);
    const auto onlyItem = [] (const juce::PopupMenu& menu)
    {
        juce::PopupMenu::MenuItemIterator items (menu);
        EXPECT_TRUE (items.next());
        return std::pair (items.getItem().text, items.getItem().isTicked);
    };
    EXPECT_EQ (onlyItem (menus.menus[0].menu), std::pair (juce::String ("Show living cables"), false));
    menus.menus[0].onResult (1);
    EXPECT_TRUE (page->showLivingCables);
    page->mouseDown (orlune::test::ui::syntheticMouseEvent (*page, {600, 200}, {600, 200}, popup));
    ASSERT_EQ (menus.menus.size(), 2u);
    EXPECT_EQ (onlyItem (menus.menus[1].menu), std::pair (juce::String ("Hide living cables"), true));
    page->mouseDown (orlune::test::ui::syntheticMouseEvent (*page, {600, 200}, {600, 200}, {}));
    EXPECT_EQ (menus.menus.size(), 2u) << "a plain click opens nothing";
}

// A right click on the rows' empty area or on the page's margin, from the pointer, opens the
// cable menu at the click (placed against the whole page it opened far below the click).
TEST_F (MatrixPageTest, TheCableMenuOpensAtARightClickOnTheRowsOrTheMargin)
{
    orlune::test::ui::RecordedMenus menus;
    juce::int64 time = juce::Time::currentTimeMillis();
    for (const juce::Point<float> at : {juce::Point<float> (600.0f, 200.0f), juce::Point<float> (4.0f, 300.0f)})
    {
        SCOPED_TRACE (at.toString());
        menus.menus.clear();
        for (const int held : {(int)juce::ModifierKeys::rightButtonModifier, 0})
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                                juce::ModifierKeys (held), juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time += 1000);
        ASSERT_EQ (menus.menus.size(), 1u);
        const auto& shown = menus.menus[0];
        EXPECT_EQ (shown.target, page.get());
        const auto click = window.localPointToGlobal (at).roundToInt();
        EXPECT_EQ (shown.options.getTargetScreenArea(), juce::Rectangle<int> (click.x, click.y, 1, 1));
        EXPECT_EQ (orlune::test::ui::describe (shown.menu), std::vector<std::string>{"1 Show living cables"});
    }
}

// The same right clicks with the editor's own presenter: a menu window opens at the click and
// stays open, and its one item switches the cables. JUCE closes the menus of an application
// without the input focus, which the test window (it has no native window) cannot take: a
// native window of the test's own holds it, and the suite runs on a display of its own
// (tests/ui/CMakeLists.txt), where no other test's window takes it away.
class MatrixPageMenuChildProcess : public MatrixPageTest
{
protected:
    // Gives the process the input focus through a 1 x 1 native window.
    void takeTheFocus()
    {
        focusHolder.setBounds (0, 0, 1, 1);
        focusHolder.addToDesktop (0);
        focusHolder.setVisible (true);
        auto* peer = focusHolder.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil (
            [peer]
            {
                if (!peer->isFocused())
                    peer->grabFocus();
                return peer->isFocused() && juce::Process::isForegroundProcess();
            }));
    }

    juce::Component focusHolder;
};

TEST_F (MatrixPageMenuChildProcess, TheCableMenuWindowOpensAtARightClickOnTheRowsOrTheMargin)
{
    takeTheFocus();
    juce::int64 time = juce::Time::currentTimeMillis();
    for (const juce::Point<float> at : {juce::Point<float> (600.0f, 200.0f), juce::Point<float> (4.0f, 300.0f)})
    {
        SCOPED_TRACE (at.toString());
        for (const int held : {(int)juce::ModifierKeys::rightButtonModifier, 0})
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                                                juce::ModifierKeys (held), juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, time += 1000);
        orlune::test::pumpPostedMessages();
        const auto menus = orlune::test::ui::openMenus();
        ASSERT_EQ (menus.size(), 1u);
        const auto click = window.localPointToGlobal (at).roundToInt();
        EXPECT_TRUE (menus[0].screenBounds.expanded (8).contains (click))
            << menus[0].screenBounds.toString() << " against the click at " << click.toString();
        EXPECT_EQ (menus[0].items, juce::StringArray ("Show living cables"));
        orlune::test::ui::dismissMenus();
    }
}

// A "+ ROUTE" row starts its route at depth 0 with its first source or destination (the depth
// parameter's default is full negative), whichever comes first; a later pick keeps the depth.
TEST_F (MatrixPageTest, AnAddedRowStartsItsRouteAtDepthZero)
{
    const std::function<void (SynapseComponent&)> sourcePick = [] (SynapseComponent& row)
    { row.sourceBox.setSelectedItemIndex (2, juce::sendNotificationSync); };
    const std::function<void (SynapseComponent&)> destinationPick = [] (SynapseComponent& row)
    { row.applyDestinationSelection (8, -1, {}, {}); };
    const std::pair<std::function<void (SynapseComponent&)>, std::function<void (SynapseComponent&)>> orders[] = {
        {sourcePick, destinationPick}, {destinationPick, sourcePick}};
    for (const auto& [first, second] : orders)
    {
        clearAllRoutes();
        rebuild();
        page->addEmptyRoute();
        auto& row = rowOfSlot (0);
        ASSERT_FLOAT_EQ (orlune::test::ui::routeValue (*processor, 0, "_DEPTH"), -1.0f);
        first (row);
        EXPECT_NEAR (orlune::test::ui::routeValue (*processor, 0, "_DEPTH"), 0.0f, 1.0e-3f);
        orlune::test::ui::setRouteValue (*processor, 0, "_DEPTH", 0.4f);
        second (row);
        EXPECT_NEAR (orlune::test::ui::routeValue (*processor, 0, "_DEPTH"), 0.4f, 1.0e-3f);
        EXPECT_EQ (orlune::test::ui::routeValue (*processor, 0, "_SRC"), 2.0f);
        EXPECT_EQ (orlune::test::ui::routeValue (*processor, 0, "_DST"), 8.0f);
    }
}

// A row's preview is of the source its slot has when the row asks: a copy onto a row that
// ticks before the page shows the copied source at once, not the one the page last saw.
TEST_F (MatrixPageTest, ARowAsksForTheSourceItsSlotHasNow)
{
    orlune::test::ui::setRoute (*processor, 0, 13, 8); // Velocity
    orlune::test::ui::setRoute (*processor, 1, 1, 9);  // LFO 1
    rebuild();
    page->timerCallback();
    auto& first = rowOfSlot (0);
    first.timerCallback();
    provider.asked.clear();

    first.copyFromSlot (1);
    first.timerCallback();
    EXPECT_EQ (provider.asked, juce::StringArray ("LFO1"));
}

// Where the cables start and end, and how the hovered row's stands out.
TEST_F (MatrixPageTest, CablesRunFromSourceThroughTheRowToTheDestination)
{
    orlune::test::ui::setRoute (*processor, 0, 1, 8);    // LFO1 -> Cutoff 1
    orlune::test::ui::setRoute (*processor, 1, 18, 12);  // Macro 3 -> Resonance 2
    orlune::test::ui::setRoute (*processor, 2, 2, 112);  // LFO2 -> Macro1 Value
    orlune::test::ui::setRoute (*processor, 3, 3, 0, 4); // a grain target: no cable
    rebuild();
    auto& lfoRow = rowOfSlot (0);
    lfoRow.mouseEnter (orlune::test::ui::syntheticMouseEvent (lfoRow, {5, 5}, {5, 5}, {}));

    auto cables = page->computeCables (*page);
    ASSERT_EQ (cables.size(), 3u);
    const auto* lfo = cableOf (cables, 0);
    ASSERT_NE (lfo, nullptr);
    const auto& lfoOrb = *page->sourceBar->orbs[0];
    ASSERT_EQ (lfoOrb.sourceId, 1);
    EXPECT_EQ (lfo->source, page->getLocalPoint (page->sourceBar.get(), lfoOrb.getBounds().getCentre()));
    EXPECT_EQ (lfo->middle, page->getLocalPoint (&lfoRow, lfoRow.getLocalBounds().getCentre()));
    const auto& cutoff = *page->footer->clusters[1]->orbs[1];
    ASSERT_EQ (cutoff.destId, 8);
    EXPECT_EQ (lfo->destination, page->getLocalPoint (page->footer->clusters[1], cutoff.getBounds().getCentre()));
    EXPECT_FLOAT_EQ (lfo->glowWidth, 5.0f);
    EXPECT_FLOAT_EQ (lfo->coreWidth, 2.0f);
    EXPECT_EQ (lfo->core.withAlpha (1.0f), juce::Colour (0xffff8355)); // FF4500 a third towards white
    const float hoveredAlpha = lfo->core.getFloatAlpha();
    EXPECT_NEAR (hoveredAlpha, 0.9f * cutoff.getAlpha(), 0.01f);

    // The macro source starts on the bar while the overlay is hidden... and the macro value
    // ends on the footer's "M1"; while it shows both end on its macro orbs.
    const auto* macro = cableOf (cables, 1);
    ASSERT_NE (macro, nullptr);
    EXPECT_FLOAT_EQ (macro->coreWidth, 1.2f);
    EXPECT_FLOAT_EQ (macro->glowWidth, 3.0f);
    EXPECT_NEAR (macro->core.getFloatAlpha(), 0.3f * 0.9f, 0.01f);
    const auto* toMacro = cableOf (cables, 2);
    ASSERT_NE (toMacro, nullptr);
    const auto macroPort = [this] (int index)
    {
        const auto b = overlay->orbs[(size_t)index]->getBounds().toFloat();
        const float k = juce::jmax (0.0f, b.getHeight() - 16.0f), r = 0.35f * juce::jmin (b.getWidth(), k);
        return page->getLocalPoint (overlay.get(), juce::Point<float> (b.getX() + b.getWidth() / 2 + r - 5,
                                                                        b.getY() + k / 2 + r - 5))
            .roundToInt();
    };
    ASSERT_TRUE (overlay->isVisible());
    EXPECT_EQ (macro->source, macroPort (2));
    EXPECT_EQ (toMacro->destination, macroPort (0));

    overlay->setVisible (false);
    cables = page->computeCables (*page);
    ASSERT_EQ (cables.size(), 3u);
    const auto& bar = *page->sourceBar;
    EXPECT_EQ (cableOf (cables, 1)->source,
               page->getLocalPoint (&bar, juce::Point<float> ((float)(2.5 * 0.125 * (bar.getWidth() - 240) + 120),
                                                              (float)(bar.getHeight() - 16) * 0.5f + 8.0f))
                   .roundToInt());
    const auto& shape = *page->footer->clusters[2];
    const auto* m1 = shape.orbs[8];
    ASSERT_EQ (m1->destId, 112);
    EXPECT_EQ (cableOf (cables, 2)->destination, page->getLocalPoint (&shape, m1->getBounds().getCentre()));

    // No hovered row: every cable at 30 %.
    lfoRow.mouseExit (orlune::test::ui::syntheticMouseEvent (lfoRow, {5, 5}, {5, 5}, {}));
    EXPECT_NEAR (page->computeCables (*page)[0].core.getFloatAlpha(), 0.27f * cutoff.getAlpha(), 0.01f);
}

// While the host draws the cables, a tick repaints the page and the overlay under them, not
// the rest of the host (the editor's header and keyboard around the page).
TEST_F (MatrixPageTest, MovingCablesRepaintOnlyThePageAndTheOverlay)
{
    orlune::test::ui::setRoute (*processor, 0, 1, 8);
    rebuild();
    window.setSize (1400, 900);
    const juce::Rectangle<int> pageAndOverlay (0, 0, 1400, 800), belowThem (0, 800, 1400, 100);
    EXPECT_EQ (page->cableArea (window), pageAndOverlay);
    overlay->setVisible (false);
    EXPECT_EQ (page->cableArea (window), page->getBounds());
    overlay->setVisible (true);

    const auto repaintedByATick = [this]
    {
        window.clearRepaintedArea();
        page->timerCallback();
        return window.getRepaintedArea();
    };
    page->cablesDrawnByHost = true;
    page->showLivingCables = true;
    auto area = repaintedByATick();
    EXPECT_TRUE (area.containsRectangle (pageAndOverlay));
    EXPECT_FALSE (area.intersects (belowThem));

    page->showLivingCables = false;
    area = repaintedByATick();
    EXPECT_TRUE (area.containsRectangle (page->getBounds()));
    EXPECT_FALSE (area.intersects (overlay->getBounds())) << "no cables, nothing over the overlay to redraw";
}

TEST_F (MatrixPageTest, RowsScrolledOutOfViewHaveNoCable)
{
    for (int slot = 0; slot < 20; ++slot)
        orlune::test::ui::setRoute (*processor, slot, 1, 8);
    rebuild();
    // Rows 0..9 have their centres inside the 420 px viewport (up to 8 px below it).
    EXPECT_EQ (page->computeCables (*page).size(), 10u);
    page->rowViewport.setViewPosition (0, 400); // as far as it goes: 370
    const auto cables = page->computeCables (*page);
    EXPECT_EQ (cables.size(), 10u);
    EXPECT_EQ (cableOf (cables, 0), nullptr);
    EXPECT_NE (cableOf (cables, 19), nullptr);
}

// The picture: two routes with cables on and the first row hovered, in the dark and the
// light theme; the LFO1 cable's core is drawn on its path.
TEST_F (MatrixPageTest, GalleryMatrixCables)
{
    orlune::test::ui::setRoute (*processor, 0, 1, 8, 0, 0, 0.6f);
    orlune::test::ui::setRoute (*processor, 1, 25, 49, 0, 0, -0.4f);
    juce::Image picture (juce::Image::ARGB, 1200, 1600, true);
    juce::Graphics canvas (picture);
    for (const int theme : {0, 8})
    {
        look.loadTheme (registry()[(size_t)theme]);
        page->sendLookAndFeelChange();
        rebuild();
        page->showLivingCables = true;
        auto& row = rowOfSlot (0);
        row.mouseEnter (orlune::test::ui::syntheticMouseEvent (row, {5, 5}, {5, 5}, {}));
        page->timerCallback();
        for (auto& r : page->synapses)
            r->timerCallback();

        page->showLivingCables = false;
        const auto without = orlune::test::ui::paintToImage (*page);
        page->showLivingCables = true;
        const auto image = orlune::test::ui::paintToImage (*page);
        const auto cables = page->computeCables (*page);
        ASSERT_EQ (cables.size(), 2u);
        const auto* lfo = cableOf (cables, 0);
        ASSERT_NE (lfo, nullptr);
        // Halfway along the row-to-destination curve lies the midpoint of its ends: there the
        // LFO1 cable's light core shows, which the page without cables does not have.
        const auto probe = juce::Rectangle<int> (9, 9).withCentre ((lfo->middle + lfo->destination) / 2);
        const juce::Colour core (0xffff8355);
        const int on = orlune::test::ui::nearestDistance (image, probe, core);
        EXPECT_LT (on, 90) << "theme " << theme;
        EXPECT_LT (on, orlune::test::ui::nearestDistance (without, probe, core) - 60) << "theme " << theme;
        EXPECT_LT (orlune::test::ui::colourDistance (orlune::test::ui::nearest (image, probe, juce::Colour (0xffff4500)),
                                                     juce::Colour (0xffff4500)),
                   orlune::test::ui::colourDistance (orlune::test::ui::nearest (without, probe, juce::Colour (0xffff4500)),
                                                     juce::Colour (0xffff4500)))
            << "theme " << theme;
        // The captions are drawn.
        const auto bar = page->sourceBar->getBounds();
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, {bar.getX() + 10, bar.getY() + 14, 80, 42},
                                                              juce::Colour (0xff0c1217), 40),
                   20);
        canvas.drawImageAt (image, 0, theme == 0 ? 0 : 800);
    }
    orlune::test::ui::writeToGallery (picture, "matrix-cables.png");
}
} // namespace orlune::test::matrixpage
