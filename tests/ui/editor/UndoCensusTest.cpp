// Every user edit of the editor's pages, as a user makes it, is one undo step that Undo takes
// back to the exact sound and Redo brings back, and the control it was made on draws what each
// of them restored, so the same edit after Undo starts from the restored value and gives the
// same sound again; what changes nothing, and focus, selection and menu switches, record none.
// Each test starts from an empty history.
#include "core/MsegUtils.h"
#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "keyseal/TargetRegistry.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/ManualCommitClock.h"
#include "support/WallClockLimits.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/arp/StepMatrixGeometry.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/header/HeaderPanel.h"
#include "ui/fx/dynamics/DynamicsVisualizer.h"
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"
#include "ui/fx/chorus/ZuzorudivChorusPanel.h"
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/modulation/SourceBar.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SynapseComponent.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/BareXServer.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orlune::test::undocensus
{
using orlune::test::ui::RecordedMenus;

// Pointer events fed to a window's peer as a mouse sends them. Each action starts a second
// after the last, so two actions never count as a double click.
class Pointer
{
public:
    explicit Pointer (juce::Component& windowToUse)
        : window (windowToUse)
    {
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        time += 1000;
        send (at, mods);
    }
    void moveHeld (juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        time += 20;
        send (at, mods);
    }
    void release (juce::Point<float> at)
    {
        time += 20;
        send (at, {});
    }
    void click (juce::Point<float> at)
    {
        press (at);
        release (at);
    }
    void rightClick (juce::Point<float> at)
    {
        press (at, juce::ModifierKeys::rightButtonModifier);
        release (at);
    }
    // A move with no button held, and one notch of the wheel (0.08 of an orb's range up).
    void move (juce::Point<float> at)
    {
        time += 20;
        send (at, {});
    }
    void wheel (juce::Point<float> at, float deltaY)
    {
        time += 1000;
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        window.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }
    void doubleClick (juce::Point<float> at)
    {
        click (at);
        time += 20 - 1000;
        click (at);
    }
    // A press, a move past every drag threshold, a move to `to` and a release there.
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        press (from);
        moveHeld (from.translated (0.0f, from.y > to.y ? -12.0f : 12.0f));
        moveHeld ((from + to) / 2.0f);
        moveHeld (to);
        release (to);
    }

    // A point of `component` (its own coordinates) in the window's.
    juce::Point<float> in (const juce::Component& component, juce::Point<float> local) const
    {
        return window.getLocalPoint (&component, local);
    }
    juce::Point<float> centreOf (const juce::Component& component) const
    {
        return in (component, component.getLocalBounds().toFloat().getCentre());
    }

private:
    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// Every item of a menu, submenus walked, as "Group > Sub > Item" paths.
struct MenuItem
{
    juce::StringArray path;
    bool enabled = true, ticked = false;
    std::function<void()> action;
};

void collectItems (const juce::PopupMenu& menu, juce::StringArray path, std::vector<MenuItem>& items)
{
    juce::PopupMenu::MenuItemIterator iterator (menu);
    while (iterator.next())
    {
        const auto& item = iterator.getItem();
        if (item.isSeparator)
            continue;
        auto itemPath = path;
        itemPath.add (item.text);
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, itemPath, items);
        else
            items.push_back ({itemPath, item.isEnabled, item.isTicked, item.action});
    }
}

// Runs the action of the first enabled, unticked item below `first` whose path has `depth` parts.
void chooseItem (const juce::PopupMenu& menu, const juce::String& first, int depth)
{
    std::vector<MenuItem> items;
    collectItems (menu, {}, items);
    for (const auto& item : items)
        if (item.path[0] == first && item.path.size() == depth && item.enabled && !item.ticked && item.action)
        {
            item.action();
            return;
        }
    ADD_FAILURE() << "no item below " << first << " of depth " << depth;
}

class UndoCensus : public EditorTestFixture
{
public:
    // The page a row edits; it shows before the row starts (a page switch is stored in the sound).
    enum class Page
    {
        matrix,
        filter,
        arp,
        rack,
        keyseal,
        synth,
        forge,
        sampleEditor,
        envelopes
    };

    struct Row
    {
        const char* name;
        Page page;
        int steps; // 1 for an edit, 0 for what records none
        std::function<void (UndoCensus&)> prepare, edit;
        // The control that draws what the edit changed; empty: the page's (pageView).
        std::function<juce::Component& (UndoCensus&)> view = {};
        // Made again after Undo, the edit gives the same sound (not for a random one, or for
        // one whose picture or effect also depends on what no undo restores: those say why).
        bool repeatable = true;
        // The view draws after Undo and Redo what it drew before and after the edit.
        bool comparesPictures = true;
    };

    // What each page's edits are drawn on, as a user looks at it.
    juce::Component& pageView (Page page)
    {
        switch (page)
        {
            case Page::matrix: return matrix().rowViewport;
            case Page::filter: return filterPage();
            case Page::arp: return stepMatrix();
            case Page::rack: return rack().chainViewport;
            case Page::keyseal: return keysealPage();
            case Page::synth: return oscillator();
            case Page::forge: return rail();
            case Page::sampleEditor: return sampleBay();
            case Page::envelopes: return ampDisplay();
        }
        return *editor;
    }

    // What the pictures of a page show that is no part of the sound, the same for every picture:
    // no keyboard focus, the first step or lock selected, no notice, the rack scrolled home.
    void sameSelection (Page page)
    {
        juce::Component::unfocusAllComponents();
        if (page == Page::arp)
            stepMatrix().selectColumn (0, false);
        if (page == Page::keyseal)
        {
            keysealPage().statusText = {};
            keysealPage().selectRow (0);
        }
        if (page == Page::rack)
            rack().chainViewport.setViewPosition (0, 0);
    }

    // The frames of the window: the pictures that tick on them catch up, as on screen.
    void frames()
    {
        for (int frame = 1; frame <= 4; ++frame)
        {
            OrluneUI::ShowingTimer::pollForWorkNow();
            OrluneUI::ShowingTimer::tickSharedFramesNow (juce::Time::getMillisecondCounterHiRes() + 40.0 * frame);
            ASSERT_TRUE (orlune::test::pumpPostedMessages());
        }
    }

    // The row's view as drawn once it has settled, the pointer away from it (a hovered control
    // draws its hover). What still moves by itself after a while (a phase dot, a glow) is what
    // differs between the last two drawings: it joins `moving`, which the comparisons leave out.
    juce::Image picture (const Row& row, const char* phase)
    {
        return picture (row.page, row.view ? row.view (*this) : pageView (row.page), phase);
    }
    // `watchMs` more of watching, for a drawing of an editor just opened (its live traces only
    // start to move).
    juce::Image picture (Page page, juce::Component& view, const char* phase, int watchMs = 0)
    {
        pointer.move ({1.0f, 1.0f});
        sameSelection (page);
        juce::Image image, again;
        for (int attempt = 0; attempt < 12; ++attempt)
        {
            frames();
            juce::Thread::sleep (25);
            image = std::exchange (again, view.createComponentSnapshot (view.getLocalBounds()));
            if (image.isValid() && orlune::test::ui::sameImages (image, again))
                break;
        }
        const auto markMoving = [this, &image] (const juce::Image& later)
        {
            if (moving.getBounds() != image.getBounds())
                moving = juce::Image (juce::Image::SingleChannel, image.getWidth(), image.getHeight(), true);
            if (later.getBounds() == image.getBounds())
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt (x, y) != later.getPixelAt (x, y))
                            moving.setPixelAt (x, y, juce::Colours::white);
        };
        markMoving (again);
        for (int watched = 0; watched < watchMs; watched += 50)
        {
            juce::Thread::sleep (50);
            frames();
            markMoving (view.createComponentSnapshot (view.getLocalBounds()));
        }
        lastPictures[phase] = image;
        return image;
    }
    // Two pixels a look tells apart: a channel 12 steps or more apart (a fade ending a step
    // short of its last one is none).
    static bool differsVisibly (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) >= 12 || std::abs (a.getGreen() - b.getGreen()) >= 12
               || std::abs (a.getBlue() - b.getBlue()) >= 12 || std::abs (a.getAlpha() - b.getAlpha()) >= 12;
    }
    // Where two drawings differ, but for what moves by itself (and 3 px around it); empty when
    // they are the same drawing. A stale value (a ring's arc, a marker, a readout) differs in
    // far more pixels than the 40 an animation too slow to show between two drawings (a phase
    // line) or a curve's last step of easing leaves. A failure keeps the second with the
    // differences marked.
    juce::Rectangle<int> drawingDifference (const juce::Image& a, const juce::Image& b, const char* phase)
    {
        if (a.getBounds() != b.getBounds())
            return a.getBounds().getUnion (b.getBounds());
        int count = 0;
        const auto movesNear = [this] (int x, int y)
        {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (moving.getBounds().contains (x + dx, y + dy) && moving.getPixelAt (x + dx, y + dy).getAlpha() != 0)
                        return true;
            return false;
        };
        juce::Rectangle<int> differing;
        auto marked = b.createCopy();
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (differsVisibly (a.getPixelAt (x, y), b.getPixelAt (x, y)) && !movesNear (x, y))
                {
                    differing = differing.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : differing.getUnion ({x, y, 1, 1});
                    marked.setPixelAt (x, y, juce::Colours::magenta);
                    ++count;
                }
        if (count <= 40)
            return {};
        lastPictures[juce::String (phase) + "-marked"] = marked;
        return differing;
    }
    // Where the row's view, drawn now, differs from `reference`, once what moves slowly (a glow,
    // a caret, a card easing in) has had the time to show it moves: a difference is looked at
    // again over a second before it counts; a stale value stays.
    juce::Rectangle<int> differenceThatStays (const juce::Image& reference, const Row& row, const char* phase)
    {
        // A view redraws a restore in its own time (a card's transition, an eased curve), which
        // a busy machine stretches: it is looked at again until it agrees, a few looks at the
        // least and, while it still differs, until a limit far beyond a quiet machine's need.
        auto differing = drawingDifference (reference, picture (row, phase), phase);
        const auto lookUntil = juce::Time::getMillisecondCounterHiRes() + orlune::test::wallClockLimit (20.0) * 1000.0;
        for (int look = 0; !differing.isEmpty() && (look < 5 || juce::Time::getMillisecondCounterHiRes() < lookUntil); ++look)
            differing = drawingDifference (reference, picture (row.page, row.view ? row.view (*this) : pageView (row.page), phase, 200), phase);
        return differing;
    }
    // Writes the row's last pictures into the gallery, for a failure to be looked at.
    void keepPictures (const Row& row)
    {
        for (const auto& [phase, image] : lastPictures)
            orlune::test::ui::writeToGallery (
                image, (juce::String ("undo-census-") + row.name + "-" + phase + ".png").replaceCharacters (" :/", "__-"));
    }

    void show (Page page)
    {
        // The sample editor floats over every page.
        if (page != Page::sampleEditor)
            closeSampleEditor();
        switch (page)
        {
            case Page::matrix: matrix(); break;
            case Page::filter: filterPage(); break;
            case Page::arp: stepMatrix(); break;
            case Page::rack: rack(); break;
            case Page::keyseal: keysealPage(); break;
            case Page::synth: oscillator(); break;
            case Page::forge: forge(); break;
            case Page::sampleEditor: sampleBay(); break;
            case Page::envelopes: ampEnvelope(); break;
        }
    }

    // The sound every row starts from: two routes, three rack modules (the six-band EQ, a
    // chorus and dynamics), a Key Seal lock on note 60 and oscillator 1's grain field on.
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        orlune::test::ui::ignoreXErrorsOnABareServer();
        showEditor();
        auto ownedClock = std::make_unique<ManualCommitClock>();
        clock = ownedClock.get();
        processor->soundState().undoHistory().setDeferredCommitScheduler(std::move (ownedClock));

        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        orlune::test::ui::setRoute (*processor, 0, 1, 8, 0, 0, 0.5f);   // LFO 1 -> filter 1 cutoff
        orlune::test::ui::setRoute (*processor, 1, 3, 9, 0, 0, -0.3f);  // LFO 3 -> filter 1 resonance
        setParameter ("OSC1_ENGINE_TYPE", 2.0f);
        setParameter ("OSC1_GRAINFIELD_ENABLE", 1.0f);
        auto& rack = this->rack();
        while (!rack.cards.isEmpty())
            rack.removeModule (rack.cards.getFirst());
        for (const auto type : {Zuzorudiv::OrluneEQ, Zuzorudiv::Chorus, Zuzorudiv::Dynamics})
            rack.createModuleAt (type, rack.cards.size());
        auto& keySeal = processor->getKeySealController();
        ASSERT_TRUE (keySeal.clearAllLocks());
        ASSERT_TRUE (keySeal.setLock (60, target ("OSC1_FINE"), ORLUNE::KeySeal::LockMode::Relative, 0.25f));
        keySeal.setSelectedNote (60);
        settle();
        processor->getStateInformation (baseline);
        emptyHistory();
    }

    // A new editor, as the app builds one, in the test's window.
    void showEditor()
    {
        if (editor != nullptr)
        {
            window.removeChildComponent (editor.get());
            editor.reset();
        }
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        window.setBounds (editor->getBounds().withZeroOrigin());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        SynapseComponent::globalSynapseValuesEnabled = false;
        juce::PopupMenu::dismissAllActiveMenus();
        closeSampleEditor();
        window.removeChildComponent (editor.get());
        editor.reset();
        processor->soundState().undoHistory().setDeferredCommitScheduler(std::make_unique<ManualCommitClock>());
    }

    // What the message loop does after an edit or a restore: a restore's notifications, the
    // pages' rebuilds, the deferred gesture commit, the Key Seal service's tick.
    void settle()
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); }));
        // A drag's picture fades out before the next drag from the same component can start.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil (
            [this]
            {
                return !editor->isDragAndDropActive() &&
                       !PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel->isDragAndDropActive();
            }));
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        clock->advanceTo (clock->now + 1000.0);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        // The Key Seal service's tick, which sees a restore and leaves WRITE: run here rather
        // than waited for, so a loaded machine cannot leave it for later.
        PluginEditorTestAccess::keysealService (*editor)->timerCallback();
    }

    static juce::String soundKey() { return processor->captureUndoSnapshot().key; }
    // A parameter set behind the history's back, as a row's preparation sets it.
    static void set (const char* id, float value) { setParameter (id, value); }
    static std::vector<juce::String> stepKeys()
    {
        std::vector<juce::String> keys;
        for (const auto& step : processor->soundState().undoHistory().getUndoStack())
            keys.push_back (step.key);
        return keys;
    }
    static ORLUNE::KeySeal::TargetId target (const char* id)
    {
        return ORLUNE::KeySeal::TargetRegistry::findByPersistentId (id)->id;
    }

    void check (const Row& row)
    {
        SCOPED_TRACE (row.name);
        processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
        settle();
        if (PluginEditorTestAccess::keysealService (*editor)->writeState != KeysealInteractionService::Off)
            PluginEditorTestAccess::keysealService (*editor)->toggleWrite (nullptr);
        PluginEditorTestAccess::rdPanel2 (*editor)
            ->rackPanel->exitFocus(); // a restore keeping the rack keeps its focus
        // Empty rows an earlier row made stay through a restore: each row starts without them.
        auto& matrixPage = *PluginEditorTestAccess::livingMatrixPanel (*editor);
        matrixPage.pendingSlots.clear();
        matrixPage.rebuildSynapsesFromState();
        show (row.page);
        if (row.prepare)
            row.prepare (*this);
        settle();

        const auto older = stepKeys();
        const auto before = soundKey();
        const bool pictures = row.steps == 1 && row.comparesPictures;
        lastPictures.clear();
        moving = {};
        const auto pictureBefore = pictures ? picture (row, "before") : juce::Image();
        row.edit (*this);
        settle();
        const auto steps = stepKeys();
        if (row.steps == 0)
        {
            EXPECT_EQ (steps, older) << "no step";
            return;
        }

        // The history keeps fifty steps: a full one drops its oldest for the new one.
        ASSERT_EQ (steps.size(), juce::jmin (older.size() + 1, orlune::state::UndoHistory::kMaxSteps)) << "one new step";
        EXPECT_EQ (steps.back(), before) << "the step holds the sound before the edit";
        const std::vector<juce::String> kept (steps.begin(), steps.end() - 1);
        EXPECT_TRUE (std::equal (kept.begin(), kept.end(), older.end() - (std::ptrdiff_t)kept.size()))
            << "the older steps are untouched";
        const auto after = soundKey();
        EXPECT_NE (after, before) << "the edit changed the sound";
        const auto pictureAfter = pictures ? picture (row, "after") : juce::Image();

        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (soundKey(), before) << "Undo";
        EXPECT_EQ (PluginEditorTestAccess::keysealService (*editor)->writeState, KeysealInteractionService::Off)
            << "Undo turns WRITE off";
        bool drawn = true;
        if (pictures)
        {
            const auto differing = differenceThatStays (pictureBefore, row, "undone");
            drawn = differing.isEmpty();
            EXPECT_TRUE (drawn) << "the control draws the value Undo restored (it differs at " << differing.toString() << ")";
        }
        processor->soundState().undoHistory().redo();
        settle();
        EXPECT_EQ (soundKey(), after) << "Redo";
        EXPECT_EQ (stepKeys(), steps);
        if (pictures)
        {
            const auto differing = differenceThatStays (pictureAfter, row, "redone");
            const bool redrawn = differing.isEmpty();
            EXPECT_TRUE (redrawn) << "the control draws the value Redo restored (it differs at " << differing.toString() << ")";
            drawn = drawn && redrawn;
        }
        if (!drawn)
            keepPictures (row);

        if (!row.repeatable)
            return;
        processor->soundState().undoHistory().undo();
        settle();
        frames(); // what follows the sound on the window's frames has caught up, as before a user's drag
        ASSERT_EQ (soundKey(), before);
        row.edit (*this);
        settle();
        EXPECT_EQ (soundKey(), after) << "the edit made again after Undo starts from the restored value";
    }

    // The pages.
    LivingMatrixPanel& matrix()
    {
        editor->showPanel ("Zadezo Dudodo");
        return *PluginEditorTestAccess::livingMatrixPanel (*editor);
    }
    SynapseComponent& row (int slot)
    {
        for (auto& each : matrix().synapses)
            if (each->getSlotIndex() == slot)
                return *each;
        throw std::runtime_error ("no row for the slot");
    }
    AdvancedFilterPanel& filterPage()
    {
        if (!PluginEditorTestAccess::advancedFilterPanel (*editor)->isShowing())
            PluginEditorTestAccess::openAdvancedFilter (*editor);
        return *PluginEditorTestAccess::advancedFilterPanel (*editor);
    }
    ModulatableKnob& cutoffKnob() { return *filterPage().filterACutoffKnob; }
    HeliosArpComponent& stepMatrix()
    {
        editor->showPanel ("Arpeggiator");
        return *PluginEditorTestAccess::arpPanel (*editor)->stepMatrix;
    }
    Zuzorudiv::ZuzorudivPanel& rack()
    {
        editor->showPanel ("Zuzorudiv FX");
        auto& panel = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
        panel.cardAnimator.cancelAllAnimations (true);
        return panel;
    }
    Zuzorudiv::FXModuleComponent& card (Zuzorudiv::ModuleType type)
    {
        for (auto* each : rack().cards)
            if (each->moduleType == type)
                return *each;
        throw std::runtime_error ("no card of the type");
    }
    KeysealPanel& keysealPage()
    {
        editor->setPage (6);
        return *PluginEditorTestAccess::keysealPanel (*editor);
    }
    // A design point of the Key Seal page, in the window's coordinates.
    juce::Point<float> keysealAt (float x, float y)
    {
        auto& page = keysealPage();
        return pointer.in (page, page.computeLayout().design (x, y, 0, 0).getPosition());
    }

    // A source orb of the matrix page's bar.
    SourceOrb& barOrb (int sourceId)
    {
        for (auto* orb : matrix().sourceBar->orbs)
            if (orb->sourceId == sourceId)
                return *orb;
        throw std::runtime_error ("no orb of the source");
    }
    // A source orb of the FX page's bar.
    SourceOrb& rackBarOrb (int sourceId)
    {
        for (auto* orb : rack().sourceBar->orbs)
            if (orb->sourceId == sourceId)
                return *orb;
        throw std::runtime_error ("no orb of the source");
    }
    // A point of a route row: its body, its header strip, its depth strip at a share of the width.
    juce::Point<float> rowBody (int slot) { return pointer.centreOf (row (slot)); }
    juce::Point<float> rowHeader (int slot)
    {
        auto& r = row (slot);
        return pointer.in (r, {(float)r.getWidth() / 2.0f, 5.0f});
    }
    juce::Point<float> rowDepth (int slot, float share)
    {
        auto& r = row (slot);
        return pointer.in (r, {8.0f + share * (float)(r.getWidth() - 16), (float)r.getHeight() - 5.0f});
    }
    // Opens the row's destination menu with a click on its name and picks an item.
    void pickDestination (int slot, const juce::String& first, int depth)
    {
        RecordedMenus menus;
        pointer.click (pointer.centreOf (row (slot).destinationBox));
        ASSERT_EQ (menus.menus.size(), 1u);
        chooseItem (menus.menus[0].menu, first, depth);
    }

    // Opens the row's options menu with a click on its button and picks an item.
    void pickOption (int slot, const juce::String& item)
    {
        RecordedMenus menus;
        pointer.click (pointer.centreOf (row (slot).optionsButton));
        ASSERT_EQ (menus.menus.size(), 1u);
        chooseItem (menus.menus[0].menu, item, 1);
    }

    // A point of the step matrix: the middle of a lane of a step.
    juce::Point<float> stepPoint (int step, float (*laneMiddle) (const StepMatrixGeometry&))
    {
        auto& m = stepMatrix();
        const StepMatrixGeometry geometry (m.getWidth(), m.getHeight(), 16);
        return pointer.in (m, {geometry.columnLeft (step) + geometry.columnWidth / 2.0f, laneMiddle (geometry)});
    }

    // Where the knob's route `index` has its depth handle.
    juce::Point<float> depthHandle (ModulatableKnob& knob, int index)
    {
        const auto& route = knob.activeModulations.at ((size_t)index);
        const float depth = orlune::test::ui::routeValue (*processor, route.slotIndex, "_DEPTH");
        const auto rotary = knob.getRotaryParameters();
        const float p = knob.getEndpointProportionForModulation (route, depth);
        return pointer.in (knob, knob.getModulationAdornmentGeometry().getPointOnRing (
                                     rotary.startAngleRadians + p * (rotary.endAngleRadians - rotary.startAngleRadians), index));
    }

    // A source orb of the filter page's dock, and a point of its ring.
    SourceOrb& filterOrb (int sourceId)
    {
        for (auto* orb : filterPage().sourceOrbs)
            if (orb->sourceId == sourceId)
                return *orb;
        throw std::runtime_error ("no orb of the source");
    }
    juce::Point<float> ringPoint (SourceOrb& orb)
    {
        const auto circle = orb.getGeometry().circle;
        return pointer.in (orb, {circle.getCentreX(), circle.getY() + 0.11f * circle.getHeight()});
    }

    // The Dedav page's Z rail: a point of its track (0..1 along it) and its LINK WT switch.
    ForgePanel& forge()
    {
        editor->showPanel ("Dedav");
        return *PluginEditorTestAccess::forgePanel (*editor);
    }
    ForgePanel::ForgeZDomainRail& rail() { return *ForgePanelTestAccess::zDomainRail (forge()); }
    juce::Point<float> railPoint (float t)
    {
        auto& r = rail();
        const auto track = r.trackBounds;
        return pointer.in (r, {track.getX() + t * track.getWidth(), track.getCentreY()});
    }
    juce::Point<float> linkPoint() { return pointer.in (rail(), rail().linkBounds.getCentre()); }
    // The rail links to oscillator 1 alone, its LINK WT as asked.
    void linkRail (bool on)
    {
        rail().linkEnabled = on;
        ForgePanelTestAccess::osc1TargetButton (forge()).setToggleState (true, juce::dontSendNotification);
        ForgePanelTestAccess::osc2TargetButton (forge()).setToggleState (false, juce::dontSendNotification);
    }

    // The keyboard band: a point low on a playable white key, where no black key lies, and
    // one just below the black keys on the same key.
    OrluneKeyboard& keyboard() { return *PluginEditorTestAccess::keyboard (*editor); }
    std::pair<juce::Point<float>, juce::Point<float>> keyTravel()
    {
        auto& k = keyboard();
        float blackBottom = 0.0f;
        for (const auto& key : k.keys)
            if (key.isBlack)
                blackBottom = juce::jmax (blackBottom, key.hitBounds.getBottom());
        for (const auto& key : k.keys)
            if (!key.isBlack && key.inScale && key.noteNumber >= 60)
            {
                const auto x = key.hitBounds.getCentreX();
                return {pointer.in (k, {x, key.hitBounds.getBottom() - 3.0f}), pointer.in (k, {x, blackBottom + 3.0f})};
            }
        throw std::runtime_error ("no playable white key");
    }
    // The keyboard's expression drives MACRO3.
    void targetMacro3()
    {
        uiState().setProperty (OrluneKeyboard::expressionTargetProperty, 2, nullptr);
        keyboard().loadExpressionTargetFromState();
    }

    // Oscillator 1 on the synth page, and the sample editor's first bay.
    OscillatorPanel& oscillator()
    {
        editor->showPanel ("Synth");
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0];
    }
    juce::Point<float> grainNanoButton()
    {
        auto& waveform = *OscillatorPanelTestAccess::sampleWaveform (oscillator());
        const auto frame = waveform.getFrame();
        return pointer.in (waveform, {(float)frame.rightX + 14.0f, (float)frame.topY + 9.0f});
    }
    void closeSampleEditor()
    {
        if (auto& panel = *PluginEditorTestAccess::sampleEditorPanel (*editor); panel.isVisible() && panel.onClose)
            panel.onClose();
    }
    SampleEditorBay& sampleBay()
    {
        if (!PluginEditorTestAccess::sampleEditorPanel (*editor)->isVisible())
            editor->openSampleEditor (1);
        return PluginEditorTestAccess::sampleEditorPanel (*editor)->bayA;
    }

    // The envelope editor's Amp Env, in MSEG mode, and where its last point is drawn.
    AdvancedEnvelopePanel& ampEnvelope()
    {
        editor->showPanel ("WavetableTestPanel");
        return *PluginEditorTestAccess::envelopePage (*editor)->envelopePanels[0];
    }
    GraphicalEnvelopeDisplay& ampDisplay() { return *ampEnvelope().display; }
    juce::Point<float> lastMsegPoint()
    {
        auto& display = ampDisplay();
        const auto& last = display.points.back();
        return display.mapPointToXY (last.time, last.level);
    }
    // Drags the Amp Env's last point 54 px left (in the window's coordinates).
    void dragLastMsegPoint()
    {
        const auto from = pointer.in (ampDisplay(), lastMsegPoint());
        pointer.drag (from, from.translated (-54.0f, 0.0f));
    }
    static juce::String storedAmpShape()
    {
        return ORLUNE::MsegUtils::extract (uiState().getProperty ("AMP_MSEG_JSON").toString(), false);
    }

    void dragUp (juce::Point<float> from, float pixels) { pointer.drag (from, from.translated (0.0f, -pixels)); }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    orlune::test::ui::HeadlessWindow window;
    Pointer pointer{window};
    ManualCommitClock* clock = nullptr;
    juce::MemoryBlock baseline;
    std::map<juce::String, juce::Image> lastPictures;
    juce::Image moving;
};

float stepLaneMiddle (const StepMatrixGeometry& g) { return g.stepTop + g.stepHeight / 2.0f; }
float velocityLaneMiddle (const StepMatrixGeometry& g) { return g.velocityTop + g.velocityHeight / 2.0f; }
float gateLaneMiddle (const StepMatrixGeometry& g) { return g.gateTop + g.gateHeight / 2.0f; }
float headerLaneMiddle (const StepMatrixGeometry& g) { return g.headerTop + g.headerHeight / 2.0f; }
float plotMiddle (const StepMatrixGeometry& g) { return g.plotTop + g.plotHeight * 0.3f; }

using C = UndoCensus;

const C::Row kCensus[] = {
    // The matrix page.
    {"matrix: orb dropped on the row area", C::Page::matrix, 1, nullptr,
     [] (C& c)
     {
         auto& viewport = c.matrix().rowViewport;
         c.pointer.drag (c.pointer.centreOf (c.barOrb (2)),
                         c.pointer.in (viewport, {(float)viewport.getWidth() / 2.0f, (float)viewport.getHeight() - 30.0f}));
     },
     // The row a drop made stays after Undo as an empty row to fill in, and the next drop
     // takes the next free slot.
     {}, false, false},
    {"matrix: orb dropped on a destination orb", C::Page::matrix, 1, nullptr,
     [] (C& c)
     {
         auto& orb = *c.matrix().footer->clusters[1]->orbs[0];
         c.pointer.drag (c.pointer.centreOf (c.barOrb (4)), c.pointer.centreOf (orb));
     },
     {}, false, false}, // as a drop on the row area
    {"matrix: + ROUTE, then a source on the new row", C::Page::matrix, 1,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.matrix().sourceBar->addRouteButton)); },
     [] (C& c) { c.row (2).sourceBox.setSelectedItemIndex (5, juce::sendNotificationSync); }},
    {"matrix: the cable menu switch", C::Page::matrix, 0, nullptr,
     [] (C& c)
     {
         RecordedMenus menus;
         auto& page = c.matrix();
         c.pointer.rightClick (c.pointer.in (page, {5.0f, 5.0f}));
         ASSERT_EQ (menus.menus.size(), 1u);
         menus.menus[0].onResult (1);
     }},

    // Route rows.
    {"row: source box", C::Page::matrix, 1, nullptr,
     [] (C& c) { c.row (0).sourceBox.setSelectedItemIndex (6, juce::sendNotificationSync); }},
    {"row: source dropped on the body", C::Page::matrix, 1, nullptr,
     [] (C& c) { c.pointer.drag (c.pointer.centreOf (c.barOrb (2)), c.rowBody (1)); }},
    {"row: source dropped on the depth strip", C::Page::matrix, 1, nullptr,
     [] (C& c) { c.pointer.drag (c.pointer.centreOf (c.barOrb (2)), c.rowDepth (0, 0.5f)); }},
    {"row: destination Off", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickDestination (0, "Off", 1); }},
    {"row: a global destination", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickDestination (0, "Global", 3); }},
    {"row: a grain destination", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickDestination (0, "Grainfield", 2); }},
    {"row: a rack lane destination", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickDestination (0, "Zuzorudiv", 3); }},
    {"row: an EQ band destination", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickDestination (0, "Zuzorudiv", 4); }},
    {"row: depth press", C::Page::matrix, 1, nullptr, [] (C& c) { c.pointer.click (c.rowDepth (0, 0.9f)); }},
    {"row: depth drag", C::Page::matrix, 1, nullptr,
     [] (C& c)
     {
         c.pointer.press (c.rowDepth (0, 0.2f));
         c.pointer.moveHeld (c.rowDepth (0, 0.3f));
         c.pointer.moveHeld (c.rowDepth (0, 0.1f));
         c.pointer.release (c.rowDepth (0, 0.1f));
     }},
    {"row: swap", C::Page::matrix, 1, nullptr, [] (C& c) { c.pointer.drag (c.rowHeader (0), c.rowBody (1)); }},
    {"row: Ctrl-copy", C::Page::matrix, 1,
     [] (C& c) { c.row (1).heldModifiers = [] { return juce::ModifierKeys (juce::ModifierKeys::ctrlModifier); }; },
     [] (C& c) { c.pointer.drag (c.rowHeader (0), c.rowBody (1)); },
     {}, false}, // the held Ctrl key is a hook of the row Undo's rebuild replaces
    {"row: a row dropped on itself", C::Page::matrix, 0, nullptr,
     [] (C& c) { c.pointer.drag (c.rowHeader (0), c.rowBody (0)); }},
    {"row: Remove Route", C::Page::matrix, 1, nullptr, [] (C& c) { c.pickOption (1, "Remove Route"); }},
    {"row: a values switch", C::Page::matrix, 0, nullptr,
     [] (C& c) { c.pickOption (1, "Show Synapse Values Globally"); }},

    // Knobs.
    {"knob: orb dropped on it", C::Page::filter, 1, nullptr,
     [] (C& c)
     { c.pointer.drag (c.pointer.centreOf (*c.filterPage().sourceOrbs[1]), c.pointer.centreOf (c.cutoffKnob())); }},
    {"knob: Add Modulation", C::Page::filter, 1, nullptr,
     [] (C& c)
     {
         RecordedMenus menus;
         c.pointer.rightClick (c.pointer.centreOf (c.cutoffKnob()));
         ASSERT_EQ (menus.menus.size(), 1u);
         menus.menus[0].onResult (4);
     }},
    {"knob: Remove a route", C::Page::filter, 1, nullptr,
     [] (C& c)
     {
         RecordedMenus menus;
         c.pointer.rightClick (c.pointer.centreOf (c.cutoffKnob()));
         ASSERT_EQ (menus.menus.size(), 1u);
         menus.menus[0].onResult (ModulatableKnob::removeRouteFirstItemId);
     }},
    {"knob: depth handle drag", C::Page::filter, 1, nullptr,
     [] (C& c) { c.dragUp (c.depthHandle (c.cutoffKnob(), 0), 40.0f); }},
    {"knob: value drag", C::Page::filter, 1, nullptr,
     [] (C& c) { c.dragUp (c.pointer.centreOf (c.cutoffKnob()), -40.0f); }},
    {"knob: a press without movement", C::Page::filter, 0, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.cutoffKnob())); }},
    {"knob: macro drag", C::Page::filter, 1, nullptr,
     [] (C& c)
     { c.dragUp (c.pointer.centreOf (*PluginEditorTestAccess::masterMacroOverlay (*c.editor)->orbs[0]), 40.0f); }},
    {"knob: macro rename", C::Page::filter, 1, nullptr,
     [] (C& c)
     {
         auto& orb = *PluginEditorTestAccess::masterMacroOverlay (*c.editor)->orbs[1];
         orb.beginNameEdit();
         orb.nameLabel.setText ("bass", juce::sendNotificationSync);
     }},

    // The step matrix.
    {"steps: toggle", C::Page::arp, 1, nullptr, [] (C& c) { c.pointer.click (c.stepPoint (1, stepLaneMiddle)); }},
    {"steps: velocity drag", C::Page::arp, 1, nullptr,
     [] (C& c) { c.dragUp (c.stepPoint (2, velocityLaneMiddle), 30.0f); }},
    {"steps: gate drag", C::Page::arp, 1, nullptr,
     [] (C& c)
     {
         const auto from = c.stepPoint (3, gateLaneMiddle);
         c.pointer.drag (from, from.translated (-20.0f, 0.0f));
     }},
    {"steps: focus plot drag", C::Page::arp, 1, nullptr, [] (C& c) { c.dragUp (c.stepPoint (4, plotMiddle), 20.0f); }},
    {"steps: double click resets", C::Page::arp, 1, [] (C& c) { c.dragUp (c.stepPoint (5, plotMiddle), 25.0f); },
     [] (C& c) { c.pointer.doubleClick (c.stepPoint (5, plotMiddle)); }},
    {"steps: RND", C::Page::arp, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.stepMatrix().randomizeButton)); }, {}, false}, // random
    {"steps: CLR", C::Page::arp, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.stepMatrix().clearButton)); }},
    {"steps: HUM", C::Page::arp, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.stepMatrix().humanizeButton)); }, {}, false}, // random
    {"steps: a step selected", C::Page::arp, 0, nullptr,
     [] (C& c) { c.pointer.click (c.stepPoint (6, headerLaneMiddle)); }},

    // The FX rack.
    {"rack: bay click", C::Page::rack, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (*c.rack().bayCards[2])); }, {}, false}, // a new module's id is new
    {"rack: bay drop", C::Page::rack, 1, nullptr,
     [] (C& c)
     {
         auto& rack = c.rack();
         c.pointer.drag (c.pointer.centreOf (*rack.bayCards[3]), c.pointer.in (rack.chainViewport, {15.0f, 100.0f}));
     },
     {}, false}, // a new module's id is new
    {"rack: X", C::Page::rack, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.card (Zuzorudiv::Chorus).modulePanel->removeButton)); }},
    {"rack: reorder", C::Page::rack, 1, nullptr,
     [] (C& c)
     {
         auto& first = *c.rack().cards[0];
         const auto grip = first.modulePanel->getHeaderGeometry().handleZone.getCentre().toFloat();
         c.pointer.drag (c.pointer.in (first, grip), c.pointer.in (*c.rack().cards[2], {200.0f, 100.0f}));
     }},
    {"rack: a card dropped on its own slot", C::Page::rack, 0, nullptr,
     [] (C& c)
     {
         auto& first = *c.rack().cards[0];
         const auto grip = first.modulePanel->getHeaderGeometry().handleZone.getCentre().toFloat();
         c.pointer.drag (c.pointer.in (first, grip), c.pointer.in (first, {20.0f, 100.0f}));
     }},
    {"rack: B", C::Page::rack, 1, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.card (Zuzorudiv::Chorus).modulePanel->bypassButton)); }},
    {"rack: F", C::Page::rack, 0, nullptr,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.card (Zuzorudiv::Chorus).modulePanel->focusButton)); }},
    {"rack: a card knob", C::Page::rack, 1, nullptr,
     [] (C& c)
     {
         auto* chorus = dynamic_cast<Zuzorudiv::ZuzorudivChorusPanel*> (c.card (Zuzorudiv::Chorus).modulePanel.get());
         ASSERT_NE (chorus, nullptr);
         c.dragUp (c.pointer.centreOf (*chorus->knobs[0]), 30.0f);
     }},
    {"rack: EQ node drag", C::Page::rack, 1, nullptr,
     [] (C& c)
     {
         auto* eq = dynamic_cast<Zuzorudiv::ZuzorudivOrluneEQPanel*> (c.card (Zuzorudiv::OrluneEQ).modulePanel.get());
         ASSERT_NE (eq, nullptr);
         // The response the running EQ would publish: band 1 on at 1 kHz.
         Zuzorudiv::OrluneEQLaneReading reading;
         reading.bands[0] = {4, true, 1, 1000.0f, 1.0f, 0.0f, -12.0f, 0.0f};
         eq->graph.setResponses (true, Zuzorudiv::buildOrluneEQParameterResponse (reading, 48000.0), false, {});
         const auto node = c.pointer.in (eq->graph, eq->graph.nodePosition (0));
         c.pointer.drag (node, node.translated (15.0f, -10.0f));
     }},
    {"rack: dynamics display drag", C::Page::rack, 1, nullptr,
     [] (C& c)
     {
         auto* dynamics = dynamic_cast<Zuzorudiv::ZuzorudivDynamicsPanel*> (c.card (Zuzorudiv::Dynamics).modulePanel.get());
         ASSERT_NE (dynamics, nullptr);
         auto& display = *dynamics->visualizer;
         display.createComponentSnapshot (display.getLocalBounds()); // lays the plot out
         for (int y = 2; y < display.getHeight(); y += 2)
             for (int x = 2; x < display.getWidth(); x += 2)
                 if (display.getDragTargetAt ({(float)x, (float)y}) != Zuzorudiv::DynamicsVisualizer::DragTarget::None)
                 {
                     const auto at = c.pointer.in (display, {(float)x, (float)y});
                     c.pointer.drag (at, at.translated (12.0f, 12.0f));
                     return;
                 }
         FAIL() << "no drag target on the display";
     }},
    {"rack: a bay click while a card is focused", C::Page::rack, 0,
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.card (Zuzorudiv::Chorus).modulePanel->focusButton)); },
     [] (C& c) { c.pointer.click (c.pointer.centreOf (*c.rack().bayCards[2])); }},

    // The Key Seal page.
    {"keyseal: add", C::Page::keyseal, 1, nullptr,
     [] (C& c)
     {
         RecordedMenus menus;
         c.pointer.click (c.keysealAt (100, 650));
         ASSERT_EQ (menus.menus.size(), 1u);
         menus.menus[0].onResult (C::target ("FILTER1_CUTOFF") + 1);
     }},
    {"keyseal: mode", C::Page::keyseal, 1, nullptr, [] (C& c) { c.pointer.click (c.keysealAt (1100, 280)); }},
    {"keyseal: value drag", C::Page::keyseal, 1, nullptr, [] (C& c) { c.dragUp (c.keysealAt (1009, 414), 60.0f); }},
    {"keyseal: typed value", C::Page::keyseal, 1, nullptr,
     [] (C& c)
     {
         auto& page = c.keysealPage();
         page.showValueTextEditor();
         page.valueEditor.setText ("+7 ct", false);
         page.commitValueTextEditor();
     }},
    {"keyseal: remove", C::Page::keyseal, 1, nullptr, [] (C& c) { c.pointer.click (c.keysealAt (1100, 670)); }},
    {"keyseal: paste note", C::Page::keyseal, 1,
     [] (C& c)
     {
         c.pointer.click (c.keysealAt (300, 650)); // COPY NOTE
         PluginEditorTestAccess::keysealService (*c.editor)->selectNoteFromUi (61);
         c.keysealPage().refreshFromController (false);
     },
     [] (C& c) { c.pointer.click (c.keysealAt (450, 650)); }},
    {"keyseal: a row selected", C::Page::keyseal, 0, nullptr, [] (C& c) { c.keysealPage().selectRow (0); }},
    {"keyseal: WRITE drag on a knob", C::Page::filter, 1,
     [] (C& c)
     {
         PluginEditorTestAccess::keysealService (*c.editor)->toggleWrite (nullptr);
         PluginEditorTestAccess::keysealService (*c.editor)->selectNoteFromUi (60);
     },
     [] (C& c) { c.dragUp (c.pointer.centreOf (c.cutoffKnob()), -40.0f); },
     // WRITE draws its lock marks on every knob, and Undo turns WRITE off: the drag made again
     // moves the knob.
     {}, false, false},

    // Source orbs: the ring's value is an LFO's rate or the envelopes' MSEG time scale.
    {"orb: LFO ring drag, free rate", C::Page::filter, 1, [] (C& c) { c.set ("LFO1_SYNC", 0.0f); },
     [] (C& c) { c.dragUp (c.ringPoint (c.filterOrb (1)), 80.0f); }},
    {"orb: LFO ring drag, synced rate", C::Page::filter, 1, [] (C& c) { c.set ("LFO1_SYNC", 1.0f); },
     [] (C& c) { c.dragUp (c.ringPoint (c.filterOrb (1)), 80.0f); }},
    {"orb: LFO wheel notch", C::Page::filter, 1, nullptr,
     [] (C& c) { c.pointer.wheel (c.ringPoint (c.filterOrb (2)), 1.0f); }},
    {"orb: envelope ring drag", C::Page::filter, 1, nullptr,
     [] (C& c) { c.dragUp (c.ringPoint (c.filterOrb (5)), 60.0f); }},
    {"orb: envelope wheel notch", C::Page::filter, 1, nullptr,
     [] (C& c) { c.pointer.wheel (c.ringPoint (c.filterOrb (6)), -1.0f); }},
    {"orb: envelope ring drag with WRITE armed", C::Page::filter, 1,
     [] (C& c)
     {
         c.set ("AMP_MODE_SWITCH", 1.0f); // the time scale matters to an MSEG only
         PluginEditorTestAccess::keysealService (*c.editor)->toggleWrite (nullptr);
         PluginEditorTestAccess::keysealService (*c.editor)->selectNoteFromUi (60);
     },
     [] (C& c) { c.dragUp (c.ringPoint (c.filterOrb (5)), 60.0f); },
     // The orb alone: WRITE draws lock marks on the knobs around it, and Undo turns it off.
     [] (C& c) -> juce::Component& { return c.filterOrb (5); }, false},
    // The source bars of the matrix and FX pages, each drawn whole: an orb of the same source
    // elsewhere draws the same value.
    {"orb: LFO ring drag on the matrix page", C::Page::matrix, 1, [] (C& c) { c.set ("LFO3_SYNC", 0.0f); },
     [] (C& c) { c.dragUp (c.ringPoint (c.barOrb (3)), 50.0f); },
     [] (C& c) -> juce::Component& { return *c.matrix().sourceBar; }},
    {"orb: LFO wheel notch on the matrix page", C::Page::matrix, 1, [] (C& c) { c.set ("LFO4_SYNC", 1.0f); },
     [] (C& c) { c.pointer.wheel (c.ringPoint (c.barOrb (4)), -1.0f); },
     [] (C& c) -> juce::Component& { return *c.matrix().sourceBar; }},
    {"orb: envelope ring drag on the FX page", C::Page::rack, 1, nullptr,
     [] (C& c) { c.dragUp (c.ringPoint (c.rackBarOrb (7)), -40.0f); },
     [] (C& c) -> juce::Component& { return *c.rack().sourceBar; }},
    {"orb: envelope wheel notch on the FX page", C::Page::rack, 1, nullptr,
     [] (C& c) { c.pointer.wheel (c.ringPoint (c.rackBarOrb (8)), 1.0f); },
     [] (C& c) -> juce::Component& { return *c.rack().sourceBar; }},
    {"orb: a ring press without movement", C::Page::filter, 0, nullptr,
     [] (C& c) { c.pointer.click (c.ringPoint (c.filterOrb (1))); }},

    // The Dedav page's Z rail: with LINK WT on, the preview is oscillator 1's table position.
    {"dedav: Z rail drag with LINK WT and OSC 1 on", C::Page::forge, 1, [] (C& c) { c.linkRail (true); },
     [] (C& c) { c.pointer.drag (c.railPoint (0.3f), c.railPoint (0.7f)); }},
    {"dedav: LINK WT switched on", C::Page::forge, 1,
     [] (C& c)
     {
         c.linkRail (false);
         c.set ("OSC1_WT_POSITION", 0.1f);
         c.rail().setPreview (0.6f);
     },
     [] (C& c) { c.pointer.click (c.linkPoint()); },
     // The switch is no part of the sound: Undo leaves it on, the marker at the restored
     // position, and a click then switches it off.
     {}, false, false},
    {"dedav: a rail drag with LINK WT off", C::Page::forge, 0, [] (C& c) { c.linkRail (false); },
     [] (C& c) { c.pointer.drag (c.railPoint (0.3f), c.railPoint (0.7f)); }},

    // The keyboard band: a held key's drag drives the expression target.
    {"keyboard: a key drag with an expression target", C::Page::matrix, 1, [] (C& c) { c.targetMacro3(); },
     [] (C& c)
     {
         const auto [low, high] = c.keyTravel();
         c.pointer.drag (low, high);
     }},
    {"keyboard: a key press without movement", C::Page::matrix, 0, [] (C& c) { c.targetMacro3(); },
     [] (C& c) { c.pointer.click (c.keyTravel().first); }},
    {"keyboard: the expression-target menu", C::Page::matrix, 1, nullptr,
     [] (C& c)
     {
         RecordedMenus menus;
         c.pointer.rightClick (c.keyTravel().first);
         ASSERT_EQ (menus.menus.size(), 1u);
         menus.menus[0].onResult (102); // "Macro 3"
     }},

    // Oscillator 1's engine buttons and the sample editor's switch: one step each.
    {"oscillator: FORGE -> VA", C::Page::synth, 1,
     [] (C& c)
     {
         c.set ("OSC1_ENGINE_TYPE", 1.0f);
         c.set ("osc1_forge_mode", 1.0f);
     },
     [] (C& c) { c.pointer.click (c.pointer.centreOf (OscillatorPanelTestAccess::vaToggle (c.oscillator()))); }},
    {"oscillator: GRAIN from FORGE", C::Page::synth, 1,
     [] (C& c)
     {
         c.set ("osc1_forge_mode", 1.0f); // a sound that left Dedav's flag on
         c.set ("OSC1_GRAINFIELD_ENABLE", 0.0f);
     },
     [] (C& c) { c.pointer.click (c.grainNanoButton()); }},
    {"sample editor: GRAIN from a wavetable", C::Page::sampleEditor, 1,
     [] (C& c)
     {
         c.set ("OSC1_ENGINE_TYPE", 1.0f);
         c.set ("OSC1_GRAINFIELD_ENABLE", 0.0f);
     },
     [] (C& c) { c.pointer.click (c.pointer.centreOf (c.sampleBay().grainButton)); }},

    // The envelope editor.
    {"envelope: an MSEG point drag", C::Page::envelopes, 1, [] (C& c) { c.set ("AMP_MODE_SWITCH", 1.0f); },
     [] (C& c) { c.dragLastMsegPoint(); },
     // The dragged point stays selected; AnMsegPointDragKeepsItsShapeAndPlaceThroughUndoAndRedo
     // follows where it is drawn.
     {}, true, false},
};

TEST_F (UndoCensus, EveryEditIsOneStepThatUndoAndRedoRestoreExactly)
{
    for (const auto& row : kCensus)
        check (row);
}

// An MSEG point drag, then an edit of another control: the first Undo takes back only that
// edit, the second only the point.
TEST_F (UndoCensus, EachUndoAfterAnMsegDragTakesBackOnlyItsOwnEdit)
{
    const struct
    {
        const char* name;
        Page page;
        std::function<void (UndoCensus&)> prepare, edit;
        const char* parameter; // what the edit moves
    } edits[] = {
        {"an LFO orb ring drag", Page::filter, nullptr,
         [] (C& c) { c.dragUp (c.ringPoint (c.filterOrb (1)), 80.0f); }, "LFO1_RATE"},
        {"a Z rail drag", Page::forge, [] (C& c) { c.linkRail (true); },
         [] (C& c) { c.pointer.drag (c.railPoint (0.2f), c.railPoint (0.8f)); }, "OSC1_WT_POSITION"},
        {"a key expression drag", Page::matrix, [] (C& c) { c.targetMacro3(); },
         [] (C& c)
         {
             const auto [low, high] = c.keyTravel();
             c.pointer.drag (low, high);
         },
         "MACRO3"},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
        settle();
        setParameter ("LFO1_SYNC", 0.0f);
        setParameter ("AMP_MODE_SWITCH", 1.0f);
        show (e.page);
        if (e.prepare)
            e.prepare (*this);
        show (Page::envelopes);
        settle();
        const auto shapeBefore = storedAmpShape();
        const auto valueBefore = valueOf (e.parameter);

        dragLastMsegPoint();
        settle();
        const auto shapeAfter = storedAmpShape();
        ASSERT_NE (shapeAfter, shapeBefore);
        show (e.page);
        settle();
        e.edit (*this);
        settle();
        ASSERT_NE (valueOf (e.parameter), valueBefore);

        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (valueOf (e.parameter), valueBefore) << "the first undo takes back the edit";
        EXPECT_EQ (storedAmpShape(), shapeAfter) << "and leaves the point";
        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (storedAmpShape(), shapeBefore) << "the second takes back the point";
        EXPECT_EQ (valueOf (e.parameter), valueBefore);
    }
}

// The step matrix without audio: what an undo or a load sets is what the next tick draws, and
// a click then toggles the step it shows.
TEST_F (UndoCensus, TheStepMatrixDrawsTheStepsAnUndoOrALoadSets)
{
    auto& matrix = stepMatrix();
    ASSERT_NE (matrix.getController(), nullptr);
    const auto cellColour = [&] (int step)
    {
        const StepMatrixGeometry g (matrix.getWidth(), matrix.getHeight(), 16);
        const auto image = matrix.createComponentSnapshot (matrix.getLocalBounds());
        return image.getPixelAt ((int)(g.columnLeft (step) + g.columnWidth / 2.0f), (int)(g.stepTop + g.stepHeight / 2.0f));
    };
    const auto isOn = [] (const char* id) { return parameter (id).getValue() >= 0.5f; };
    const auto awayFromTheMatrix = [&] { pointer.move (pointer.in (*editor, {2.0f, 2.0f})); };

    setParameter ("ARP_ON", 1.0f);
    settle();
    pointer.click (stepPoint (1, stepLaneMiddle));
    pointer.click (stepPoint (3, stepLaneMiddle));
    awayFromTheMatrix();
    settle();
    ASSERT_FALSE (isOn ("ARP_STEP_2"));
    ASSERT_FALSE (isOn ("ARP_STEP_4"));
    const auto on = cellColour (0), off = cellColour (1); // the click draws its step at once
    ASSERT_NE (on, off);
    ASSERT_EQ (cellColour (3), off);

    for (int undo = 0; undo < 2; ++undo)
    {
        processor->soundState().undoHistory().undo();
        settle();
    }
    ASSERT_TRUE (isOn ("ARP_STEP_2"));
    ASSERT_TRUE (isOn ("ARP_STEP_4"));
    matrix.timerCallback();
    EXPECT_EQ (cellColour (1), on);
    EXPECT_EQ (cellColour (3), on);
    pointer.click (stepPoint (1, stepLaneMiddle));
    awayFromTheMatrix();
    settle();
    EXPECT_FALSE (isOn ("ARP_STEP_2")) << "the click turns off the step drawn on";

    // Another pattern loaded: steps 6 and 7 off, step 2 on.
    setParameter ("ARP_STEP_2", 1.0f);
    setParameter ("ARP_STEP_6", 0.0f);
    setParameter ("ARP_STEP_7", 0.0f);
    juce::MemoryBlock other;
    processor->getStateInformation (other);
    processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
    settle();
    matrix.timerCallback();
    ASSERT_EQ (cellColour (5), on);
    processor->setStateInformation (other.getData(), (int)other.getSize());
    settle();
    matrix.timerCallback();
    EXPECT_EQ (cellColour (5), off);
    EXPECT_EQ (cellColour (6), off);
    EXPECT_EQ (cellColour (1), on);
    pointer.click (stepPoint (5, stepLaneMiddle));
    settle();
    EXPECT_TRUE (isOn ("ARP_STEP_6")) << "the click turns on the step drawn off";
}

// An MSEG point dragged in the locked view: Undo and Redo bring back the shape the drag left,
// and its last point is drawn where the drag left it.
TEST_F (UndoCensus, AnMsegPointDragKeepsItsShapeAndPlaceThroughUndoAndRedo)
{
    setParameter ("AMP_MODE_SWITCH", 1.0f);
    show (Page::envelopes);
    settle();
    auto& display = ampDisplay();
    ASSERT_TRUE (display.viewLocked);
    const auto startTime = display.points.back().time;

    // The panel's tick fits the view to the time scale after each step, as it runs on screen.
    dragLastMsegPoint();
    settle();
    ampEnvelope().timerCallback();
    const auto dragged = display.pointsToJson();
    const auto draggedAt = lastMsegPoint();
    ASSERT_LT (display.points.back().time, startTime - 0.05) << "the point moved";
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (storedAmpShape())), juce::JSON::toString (juce::JSON::parse (dragged)));

    processor->soundState().undoHistory().undo();
    settle();
    ampEnvelope().timerCallback();
    processor->soundState().undoHistory().redo();
    settle();
    ampEnvelope().timerCallback();
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (storedAmpShape())), juce::JSON::toString (juce::JSON::parse (dragged)))
        << "the stored shape after Undo and Redo is the dragged one";
    EXPECT_NEAR (lastMsegPoint().x, draggedAt.x, 1.0f) << "drawn where the drag left it";
}

// A control drawing a value that a preset load or the host changed, as the editor shows it on
// the page, draws it as an editor opened over that sound does. The host writes from a thread
// of its own, as a host's automation or a MIDI controller does.
TEST_F (UndoCensus, EveryControlDrawsWhatALoadOrTheHostSet)
{
    using Values = std::vector<std::pair<const char*, float>>; // native values
    const auto hostSets = [] (Values values)
    {
        return [values] (C&)
        {
            auto written = std::make_shared<std::atomic<bool>> (false);
            juce::Thread::launch ([values, written]
                                  {
                                      for (const auto& [id, value] : values)
                                          parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value));
                                      written->store (true);
                                  });
            ASSERT_TRUE (orlune::test::pumpMessagesUntil ([written] { return written->load(); }));
        };
    };
    const auto loads = [] (const char* preset)
    {
        return [preset] (C&)
        {
            auto entry = orlune::PresetStorage::loadMeta (
                juce::File (ORLUNE_FACTORY_PRESETS_DIR).getChildFile (juce::String (preset) + ".orlpreset"));
            entry.source = orlune::PresetSourceType::Factory;
            juce::String error;
            ASSERT_TRUE (processor->getPresetManager().tryLoadPreset (entry, orlune::ABSlot::A, &error)) << error;
        };
    };
    using View = std::function<juce::Component& (C&)>;
    const View header = [] (C& c) -> juce::Component& { return *PluginEditorTestAccess::headerPanel (*c.editor); };
    const View macros = [] (C& c) -> juce::Component& { return *PluginEditorTestAccess::masterMacroOverlay (*c.editor); };
    const View matrixBar = [] (C& c) -> juce::Component& { return *c.matrix().sourceBar; };
    const View rackBar = [] (C& c) -> juce::Component& { return *c.rack().sourceBar; };
    const View dock = [] (C& c) -> juce::Component& { return c.filterOrb (1); };
    const View rail = [] (C& c) -> juce::Component& { return c.rail(); };
    const View steps = [] (C& c) -> juce::Component& { return c.stepMatrix(); };
    const View cutoff = [] (C& c) -> juce::Component& { return c.cutoffKnob(); };
    const View envelope = [] (C& c) -> juce::Component& { return *PluginEditorTestAccess::synthPanel (*c.editor)->envelopePanels[0]; };
    const View oscillator = [] (C& c) -> juce::Component& { return c.oscillator(); };
    const View rows = [] (C& c) -> juce::Component& { return c.matrix().rowViewport; };

    const View filterEnvelope = [] (C& c) -> juce::Component& { return *PluginEditorTestAccess::synthPanel (*c.editor)->envelopePanels[1]; };
    const struct
    {
        const char* name;
        Page page;
        std::function<void (C&)> change;
        View view;
        std::function<void (C&)> prepare = {}; // shown before the change
    } controls[] = {
        {"the filter dock's LFO orb: a free rate", Page::filter, hostSets ({{"LFO1_SYNC", 0.0f}, {"LFO1_RATE", 6.0f}}), dock},
        {"the matrix bar's LFO orbs: a division and a rate", Page::matrix,
         hostSets ({{"LFO2_SYNC", 1.0f}, {"LFO2_RATE_SYNC", 3.0f}, {"LFO5_SYNC", 0.0f}, {"LFO5_RATE", 0.2f}}), matrixBar},
        {"the FX bar's envelope orbs: the time scale", Page::rack, hostSets ({{"MSEG_TIME_SCALE", 3.5f}}), rackBar},
        {"the Z rail's marker: OSC 1's table position", Page::forge, hostSets ({{"OSC1_WT_POSITION", 0.85f}}), rail},
        {"a macro orb", Page::filter, hostSets ({{"MACRO2", 0.8f}}), macros},
        {"a knob", Page::filter, hostSets ({{"FILTER1_CUTOFF", 3000.0f}}), cutoff},
        {"the step matrix", Page::arp, hostSets ({{"ARP_STEP_3", 0.0f}, {"ARP_STEP_7", 0.0f}}), steps},
        {"an envelope's mode", Page::synth, [hostSets] (C& c) { hostSets ({{"AMP_MODE_SWITCH", 1.0f - valueOf ("AMP_MODE_SWITCH")}}) (c); },
         envelope},
        {"an envelope's view lock after its MSEG ran as an LFO", Page::synth, hostSets ({{"FILTER_MODE_SWITCH", 0.0f}}),
         filterEnvelope,
         [] (C& c)
         {
             c.set ("FILTER_MODE_SWITCH", 1.0f);
             c.set ("FILTER_MSEG_PLAY_MODE", 1.0f); // the view lock is held on while the MSEG runs as an LFO
             c.frames();
         }},
        {"an oscillator", Page::synth, hostSets ({{"OSC1_SEMITONE", 7.0f}, {"OSC1_LEVEL", 0.3f}}), oscillator},
        {"the header after a load", Page::filter, loads ("Acid Steps"), header},
        {"the macro strip after a load", Page::filter, loads ("Aurora Dedav"), macros},
        {"the matrix bar after a load", Page::matrix, loads ("Acid Steps"), matrixBar},
        {"the filter dock after a load", Page::filter, loads ("Aurora Dedav"), dock},
        {"the route rows after a load", Page::matrix, loads ("Acid Steps"), rows},
        {"the step matrix after a load", Page::arp, loads ("Acid Steps"), steps},
        {"the Z rail after a load", Page::forge, loads ("Aurora Dedav"), rail},
        {"an envelope after a load", Page::synth, loads ("Aurora Dedav"), envelope},
        {"an oscillator after a load", Page::synth, loads ("Aurora Dedav"), oscillator},
    };
    for (const auto& control : controls)
    {
        SCOPED_TRACE (control.name);
        processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
        settle();
        auto& matrixPage = *PluginEditorTestAccess::livingMatrixPanel (*editor);
        matrixPage.pendingSlots.clear();
        matrixPage.rebuildSynapsesFromState();
        show (control.page);
        settle();
        if (control.prepare)
            control.prepare (*this);
        settle();
        lastPictures.clear();
        moving = {};
        const auto before = picture (control.page, control.view (*this), "before");
        const auto soundBefore = soundKey();

        control.change (*this);
        settle();
        ASSERT_NE (soundKey(), soundBefore) << "the change changed the sound";
        const auto shown = picture (control.page, control.view (*this), "shown", 400);
        juce::MemoryBlock sound;
        processor->getStateInformation (sound);

        showEditor();
        processor->setStateInformation (sound.getData(), (int)sound.getSize());
        settle();
        show (control.page);
        settle();
        const auto opened = picture (control.page, control.view (*this), "opened", 400);
        auto differing = drawingDifference (opened, shown, "shown");
        // What moves slowly in the opened editor has the time to show it moves; a stale value stays.
        for (int look = 0; look < 5 && !differing.isEmpty(); ++look)
            differing = drawingDifference (picture (control.page, control.view (*this), "opened", 200), shown, "shown");
        EXPECT_TRUE (differing.isEmpty()) << "the control draws what an editor opened over the sound draws (it differs at "
                                          << differing.toString() << ")";
        if (!differing.isEmpty())
        {
            orlune::test::ui::writeToGallery (
                before, (juce::String ("follows-") + control.name + "-before.png").replaceCharacters (" :/'", "__--"));
            for (const auto& [phase, image] : lastPictures)
                orlune::test::ui::writeToGallery (
                    image, (juce::String ("follows-") + control.name + "-" + phase + ".png").replaceCharacters (" :/'", "__--"));
        }
    }
}

// An orb's ring drag that goes on while an Undo or a preset load comes (a key pressed, a MIDI
// program change): the moves after it are one step, from the sound that came, recorded at the
// release; before, each move made a step of its own and the first emptied the redo stack.
TEST_F (UndoCensus, ADragGoingOnAcrossAnUndoOrALoadIsOneStepFromWhatCame)
{
    const juce::File acidSteps = juce::File (ORLUNE_FACTORY_PRESETS_DIR).getChildFile ("Acid Steps.orlpreset");
    ASSERT_TRUE (acidSteps.existsAsFile());
    const struct
    {
        const char* name;
        std::function<void (UndoCensus&)> interrupt;
    } interruptions[] = {
        {"Undo", [] (C&) { processor->soundState().undoHistory().undo(); }},
        {"a preset load",
         [acidSteps] (C&)
         {
             auto entry = orlune::PresetStorage::loadMeta (acidSteps);
             entry.source = orlune::PresetSourceType::Factory;
             juce::String error;
             ASSERT_TRUE (processor->getPresetManager().tryLoadPreset (entry, orlune::ABSlot::A, &error)) << error;
         }},
    };
    for (const auto& interruption : interruptions)
    {
        SCOPED_TRACE (interruption.name);
        processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
        settle();
        emptyHistory();
        setParameter ("LFO1_SYNC", 0.0f);
        show (Page::filter);
        settle();
        setParameter ("FILTER1_CUTOFF", 900.0f);
        dragUp (pointer.centreOf (cutoffKnob()), 30.0f); // a step for the Undo to take back
        settle();
        ASSERT_EQ (stepKeys().size(), 1u);

        const auto from = ringPoint (filterOrb (1));
        pointer.press (from);
        pointer.moveHeld (from.translated (0.0f, -12.0f));
        interruption.interrupt (*this);
        settle();
        frames();
        const auto came = soundKey();
        const auto stepsThen = stepKeys();
        const auto rateThen = valueOf ("LFO1_RATE");
        for (int move = 1; move <= 4; ++move)
        {
            pointer.moveHeld (from.translated (0.0f, -12.0f - 8.0f * (float)move));
            settle();
        }
        EXPECT_EQ (stepKeys(), stepsThen) << "the moves record no step of their own";
        pointer.release (from.translated (0.0f, -44.0f));
        settle();
        ASSERT_NE (valueOf ("LFO1_RATE"), rateThen) << "the drag went on";
        const auto steps = stepKeys();
        ASSERT_EQ (steps.size(), stepsThen.size() + 1) << "the rest of the drag is one step";
        EXPECT_TRUE (std::equal (stepsThen.begin(), stepsThen.end(), steps.begin()));
        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (soundKey(), came) << "Undo takes back the rest of the drag, to the sound that came";
    }
}

// A gesture on a knob, then an edit that is not a gesture: each Undo takes back one of them,
// newest first, also while the gesture's step still waits for its deferred commit.
TEST_F (UndoCensus, EachUndoTakesBackOneEditNewestFirst)
{
    const struct
    {
        const char* name;
        Page page;
        std::function<void (UndoCensus&)> edit;
    } edits[] = {
        {"a route edit", Page::matrix, [] (C& c) { c.pointer.click (c.rowDepth (0, 0.9f)); }},
        {"a step toggle", Page::arp, [] (C& c) { c.pointer.click (c.stepPoint (1, stepLaneMiddle)); }},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        processor->setStateInformation (baseline.getData(), (int)baseline.getSize());
        show (Page::filter);
        settle();
        const auto start = soundKey();
        dragUp (pointer.centreOf (cutoffKnob()), -40.0f); // its commit has not come yet
        show (e.page);
        const auto afterGesture = soundKey();
        ASSERT_NE (afterGesture, start);
        e.edit (*this);
        settle();
        ASSERT_NE (soundKey(), afterGesture);

        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (soundKey(), afterGesture);
        processor->soundState().undoHistory().undo();
        settle();
        EXPECT_EQ (soundKey(), start);
    }
}
} // namespace orlune::test::undocensus
