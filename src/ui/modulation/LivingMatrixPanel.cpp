/*
 * Runs the modulation page: a scrolling grid of route rows on top, the source bar and destination
 * footer below, and cables that join source, row and destination. Route state lives in the
 * parameters and the processor; rebuildSynapsesFromState turns it into rows whenever the processor
 * sends a change message. pendingSlots remembers rows the user has added but not yet filled in,
 * which the state alone would not show. The timer refreshes the footer's route counts and animates
 * cables and dots. computeCables works out the cable geometry afresh each time, for the timer's
 * test as well as for drawing. Without the expected processor type there is neither bar nor
 * footer, and so no cables.
 */
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/ModSourceProvider.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"
#include "ui/modulation/SourceBar.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SynapseComponent.h"
#include "ui/modulation/SynapseThemeMaterials.h"

#include <array>
#include <cmath>

namespace
{
// Slots count from 0 in the code and from 1 in parameter ids: slot 0 with "_SRC" gives "MOD1_SRC".
juce::String matrixSlotId (int slot, const char* suffix)
{
    return "MOD" + juce::String (slot + 1) + suffix;
}

// The cable end on a macro orb: the centre of the 10 x 10 square in the bottom-right corner
// of the orb's knob square above its 16 px label, in the overlay's coordinates.
juce::Point<float> macroOrbPort (juce::Rectangle<int> bounds)
{
    const float x = (float)bounds.getX(), y = (float)bounds.getY(), w = (float)bounds.getWidth();
    // For an orb of 60 x 76 at the origin, k is 60 and r is 21, so the port lies at (46, 46): 30 +
    // 21 - 5 on both axes. The jmax keeps k from going negative on an orb shorter than its label.
    const float k = juce::jmax (0.0f, (float)bounds.getHeight() - 16.0f);
    const float r = 0.35f * juce::jmin (w, k);
    return {x + w / 2.0f + r - 5.0f, y + k / 2.0f + r - 5.0f};
}

// The overlay's macro orb `index` while the overlay and the orb show; else null.
const juce::Component* visibleMacroOrb (const MasterMacroOverlay* overlay, int index)
{
    if (overlay == nullptr || !overlay->isVisible() || index < 0 || index >= (int)overlay->orbs.size())
        return nullptr;
    const auto* orb = overlay->orbs[(size_t)index].get();
    return orb != nullptr && orb->isVisible() ? orb : nullptr;
}

void clearMatrixPreview (juce::AudioBuffer<float>& buffer)
{
    // JUCE's buffer remembers that it was cleared, so repeated calls for a silent source skip the
    // work.
    if (!buffer.hasBeenCleared())
        buffer.clear();
}
} // namespace

LivingMatrixPanel::LivingMatrixPanel (juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                                      ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons,
                                      ModSourceProvider* sourceProvider)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , modSourceProvider (sourceProvider)
{
    forgeLookAndFeel.applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    setLookAndFeel (&forgeLookAndFeel);

    // The cast gives null when the parameters belong to another processor type. The page then
    // still builds, but every later use of processor, sourceBar and footer has to allow for null.
    processor = dynamic_cast<MirewhelpAudioProcessor*> (&parameters.processor);
    if (processor != nullptr)
    {
        processor->addChangeListener (this);
        sourceBar = std::make_unique<SourceBar> (
            *processor, parameters, [] (const SourceDetailRequest&) {}, [this] { addEmptyRoute(); },
            SourceBar::Presentation::Compact);
        addAndMakeVisible (*sourceBar);
    }

    // Must exist before rebuildSynapsesFromState runs below, because that calls resized, which
    // uses helpHotspot without a null test.
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.living_matrix", juce::String());
    addChildComponent (*helpHotspot);

    if (processor != nullptr)
    {
        footer = std::make_unique<ModulationFooter> (*processor);
        addAndMakeVisible (*footer);
    }

    addAndMakeVisible (rowViewport);
    // The false leaves ownership with the panel: rowContainer is a member and must not be deleted
    // by the viewport.
    rowViewport.setViewedComponent (&rowContainer, false);
    // The container itself lets clicks through while its child rows still receive them.
    rowContainer.setInterceptsMouseClicks (false, true);
    // Popup clicks on the rows' empty area reach the page's cable menu.
    rowViewport.addMouseListener (this, true);

    rebuildSynapsesFromState();
    startTimer (timerIntervalMs);
}

// Callbacks are cut off before anything is destroyed: first the timer, then the processor's change
// messages and the mouse listener. The look-and-feel is a member, so it is detached before it
// dies. Rows and the source bar hold lambdas that capture this, and they are destroyed here while
// the members those lambdas use still exist.
LivingMatrixPanel::~LivingMatrixPanel()
{
    stopTimer();
    if (processor != nullptr)
        processor->removeChangeListener (this);
    rowViewport.removeMouseListener (this);
    setLookAndFeel (nullptr);
    pendingSlots.clear();
    hoveredSynapse = nullptr;
    while (!synapses.empty())
        synapses.pop_back();
    helpHotspot.reset();
    sourceBar.reset();
}

juce::AudioParameterChoice* LivingMatrixPanel::findChoice (const juce::String& parameterId) const
{
    // Gives null both for an unknown id and for a parameter that is not a choice.
    return dynamic_cast<juce::AudioParameterChoice*> (valueTreeState.getParameter (parameterId));
}

int LivingMatrixPanel::choiceIndex (const juce::String& parameterId) const
{
    const auto* choice = findChoice (parameterId);
    // A missing parameter reads as 0, which computeCables treats as an end that is not set.
    return choice != nullptr ? choice->getIndex() : 0;
}

//==============================================================================
juce::Colour LivingMatrixPanel::dotColour() const
{
    const auto roles = getMatrixPageRoles (getSynapseThemeMaterials (*this));
    const auto grid = roles.light ? roles.grid : getLookAndFeel().findColour (juce::ComboBox::outlineColourId);
    // The sine swings the alpha between 0.01 and 0.07 about once in nine seconds. The light theme
    // divides by 0.07, so its grid colour runs from a seventh of its own alpha up to the whole of
    // it.
    const auto breathing = (float)(std::sin (juce::Time::getMillisecondCounterHiRes() * 0.0007) * 0.03 + 0.04);
    return roles.light ? grid.withMultipliedAlpha (breathing / 0.07f) : grid.withAlpha (breathing);
}

namespace
{
// Takes out of `area` what the visible opaque components under `c` cover, `offset` being c's
// place in area's coordinates.
void subtractOpaqueChildren (const juce::Component& c, juce::Point<int> offset, juce::RectangleList<int>& area)
{
    for (auto* child : c.getChildren())
    {
        // Transformed children are passed over because their plain bounds do not tell where they
        // appear. What they cover stays in the area, which costs some extra repainting but loses
        // no dots.
        if (!child->isVisible() || child->isTransformed())
            continue;
        const auto bounds = child->getBounds() + offset;
        if (!area.intersectsRectangle (bounds))
            continue;
        // An opaque child hides the dots behind all of its bounds. One that is not opaque may
        // still have opaque children, so the search goes down into it with its own position as the
        // new offset.
        if (child->isOpaque())
            area.subtract (bounds);
        else
            subtractOpaqueChildren (*child, bounds.getPosition(), area);
    }
}
} // namespace

// Marks just the uncovered parts of the dot strips as dirty, so a breathing step does not redraw
// the whole page or the opaque components on top of it.
void LivingMatrixPanel::repaintDotRows()
{
    // Each row of dots lies in a strip three pixels high (paint's grid).
    dotRowArea.clear(); // keeps its storage
    // Must use the same step of 44 as paint. A dot spans y + 0.5 to y + 1.9, which fits in the
    // strip: a height of 100 gives strips at 0, 44 and 88.
    for (int y = 0; y < getHeight(); y += 44)
        dotRowArea.addWithoutMerging ({0, y, getWidth(), 3});
    subtractOpaqueChildren (*this, {}, dotRowArea);
    for (const auto& r : dotRowArea)
        repaint (r);
}

void LivingMatrixPanel::paint (juce::Graphics& g)
{
    const auto roles = getMatrixPageRoles (getSynapseThemeMaterials (*this));
    const auto& look = getLookAndFeel();
    g.fillAll (roles.light ? roles.background : look.findColour (juce::ResizableWindow::backgroundColourId));

    const auto grid = roles.light ? roles.grid : look.findColour (juce::ComboBox::outlineColourId);
    g.setColour (dotColour());
    // The dots are too small for their round outline to show: one list of anti-aliased
    // squares fills far faster than four hundred ellipse paths.
    const int w = getWidth(), h = getHeight();
    // Only the dots the clip reaches, in a list that keeps its storage.
    const auto clip = g.getClipBounds();
    dotsToPaint.clear();
    // Rounds the clip's edge down to the grid. The 1 is taken off because a dot reaches into a
    // second pixel: a clip that starts at x = 45 gives 44 / 44 * 44 = 44 and still draws that dot,
    // while one at 44 starts from 0, one column early, which does no harm.
    for (int x = juce::jmax (0, clip.getX() - 1) / 44 * 44; x < juce::jmin (w, clip.getRight()); x += 44)
        for (int y = juce::jmax (0, clip.getY() - 1) / 44 * 44; y < juce::jmin (h, clip.getBottom()); y += 44)
            dotsToPaint.addWithoutMerging ({(float)x + 0.5f, (float)y + 0.5f, 1.4f, 1.4f});
    if (!dotsToPaint.isEmpty())
        g.fillRectList (dotsToPaint);

    if (isDragOver)
    {
        g.setColour (roles.light ? roles.dropOutline : grid.withAlpha ((juce::uint8)0x4c));
        g.drawRoundedRectangle (2.0f, 2.0f, (float)juce::jmax (w - 4, 0), (float)juce::jmax (h - 4, 0), 8.0f, 2.0f);
    }
}

void LivingMatrixPanel::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children so that the cables lie over rows, bar and footer. With
    // cablesDrawnByHost set the panel leaves the drawing out, or the cables would appear twice.
    if (showLivingCables && !cablesDrawnByHost)
        drawConnectionCurves (g, *this);
}

void LivingMatrixPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The lower part takes 45 % of the height but at least 180 px, and no more than there is. At a
    // height of 800 it gets 360: the bar 70, the footer 266, with 12 px margins at top and bottom.
    // The upper 440 go to the rows.
    const int bottom = juce::jmin (h, juce::jmax (180, (int)(0.45 * h)));
    const int top = h - bottom;
    const int innerWidth = juce::jmax (0, w - 24), innerHeight = juce::jmax (0, bottom - 24);
    if (sourceBar != nullptr)
    {
        const int barHeight = juce::jmin (70, innerHeight);
        sourceBar->setBounds (12, top + 12, innerWidth, barHeight);
        if (footer != nullptr)
            footer->setBounds (12, top + 12 + barHeight, innerWidth, innerHeight - barHeight);
    }
    else if (footer != nullptr)
    {
        footer->setBounds (12, top + 12, innerWidth, innerHeight);
    }

    const int viewportWidth = juce::jmax (0, w - 20), viewportHeight = juce::jmax (0, top - 20);
    rowViewport.setBounds (10, 10, viewportWidth, viewportHeight);
    const int scrollBar = rowViewport.getScrollBarThickness();
    // The scroll bar's width is taken off whether or not the bar shows, so the columns do not
    // change width when it appears.
    const int columnWidth = (viewportWidth - scrollBar - 10) / 2;
    const int n = (int)synapses.size();
    // Rows fill left, right, then the next line, 80 px apart and 70 high. Five rows take three
    // lines: the fifth starts at y 160 and ends at 230, which matches rowsHeight, 3 * 80 - 10.
    for (int i = 0; i < n; ++i)
        synapses[(size_t)i]->setBounds (i % 2 == 0 ? 0 : columnWidth + 10, (i / 2) * 80, columnWidth, 70);
    const int rowsHeight = n > 0 ? (n + 1) / 2 * 80 - 10 : 0;
    // At least as high as the viewport, so the empty space below a few rows still belongs to the
    // container.
    rowContainer.setSize (viewportWidth - scrollBar, juce::jmax (viewportHeight, rowsHeight));

    helpHotspot->setBounds (w - 16, rowViewport.getY() + 10, 20, 20);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void LivingMatrixPanel::mouseDown (const juce::MouseEvent& event)
{
    // The constructor also registers the panel as a listener on the viewport and its children, so
    // presses on nested components arrive here. The walk up from originalComponent below finds out
    // whether a row was hit.
    if (!event.mods.isPopupMenu())
        return;
    // A row's own clicks are the row's.
    for (auto* c = event.originalComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<SynapseComponent*> (c) != nullptr)
            return;

    juce::PopupMenu menu;
    menu.setLookAndFeel (&forgeLookAndFeel);
    menu.addItem (1, showLivingCables ? "Hide living cables" : "Show living cables", true, showLivingCables);
    // The menu answers later, when the panel may be gone, so the callback holds a SafePointer and
    // tests it first.
    orlune::ui::showMenu (std::move (menu), orlune::ui::menuOptionsAtPress (*this),
                          [safe = juce::Component::SafePointer<LivingMatrixPanel> (this)] (int result)
                          {
                              if (result != 1 || safe == nullptr)
                                  return;
                              safe->showLivingCables = !safe->showLivingCables;
                              // Hiding them clears the host's cables too.
                              safe->repaint();
                              // repaintCables would not do here: it skips the host when
                              // showLivingCables is false, which is just the case after hiding,
                              // and the old cables would stay on screen.
                              if (safe->cablesDrawnByHost)
                                  if (auto* top = safe->getTopLevelComponent())
                                      top->repaint (safe->cableArea (*top));
                          });
}

//==============================================================================
void LivingMatrixPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (processor == nullptr || source != processor)
        return;
    // Deferred, so a rebuild never runs inside a row's own callback.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<LivingMatrixPanel> (this)]
        {
            if (safe != nullptr)
                safe->rebuildSynapsesFromState();
        });
}

// Throws all rows away and builds them again from the slots, so row pointers kept from before are
// no longer valid. A slot gets a row when it is active, needs attention or is pending.
void LivingMatrixPanel::rebuildSynapsesFromState()
{
    ++synapseRebuilds;
    namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
    // Drops pending marks for slots that are out of range or have become active. erase returns the
    // next iterator, so the loop steps forward only when nothing was removed.
    for (auto it = pendingSlots.begin(); it != pendingSlots.end();)
    {
        if (*it >= numRouteSlots || Routing::classifySlot (valueTreeState, *it).active)
            it = pendingSlots.erase (it);
        else
            ++it;
    }

    // Points at a row that is about to be destroyed, so it is cleared first.
    hoveredSynapse = nullptr;
    for (auto& row : synapses)
        row->stopTimer();
    while (!synapses.empty())
        synapses.pop_back();
    rowContainer.removeAllChildren();

    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        const auto kind = Routing::classifySlot (valueTreeState, slot);
        if (kind.active)
            pendingSlots.erase (slot);
        // The pending test keeps a freshly added row alive: its slot may still be empty, and any
        // change message from the processor would otherwise remove the row before the user fills
        // it in.
        if (kind.active || kind.needsAttention || pendingSlots.count (slot) > 0)
            createSynapseForSlot (slot);
    }
    // New rows have no bounds yet, and since the panel's own size did not change, JUCE would not
    // call this by itself.
    resized();
    repaint();
}

// Builds one row and appends it to synapses without placing it; the caller must call resized
// afterwards. The lambdas keep the slot number, not the row's position in the list, because the
// two differ as soon as an earlier slot has no row.
void LivingMatrixPanel::createSynapseForSlot (int slot)
{
    auto row = std::make_unique<SynapseComponent> (valueTreeState, matrixSlotId (slot, "_SRC"),
                                                   matrixSlotId (slot, "_DST"), matrixSlotId (slot, "_DEPTH"));
    row->onRemoveRequested = [this, slot] (SynapseComponent*)
    {
        // Without this the rebuild would find the cleared slot still pending and bring the row
        // back.
        pendingSlots.erase (slot);
        // The edit lives until the end of the lambda, so it also spans the call to
        // clearModulationRoute.
        const orlune::ui::SoundEdit edit (valueTreeState, "Remove Route");
        edit.setNormalised (valueTreeState.getParameter (matrixSlotId (slot, "_GRAIN_DST")), 0.0f);
        // The processor's change message rebuilds the rows without this one.
        if (processor != nullptr)
            processor->clearModulationRoute (slot);
    };
    // The preview of the source the slot has when the row asks, whoever changed it last.
    row->tracerHistoryProvider = [this, source = findChoice (matrixSlotId (slot, "_SRC"))] (juce::AudioBuffer<float>& buffer)
    {
        const int index = source != nullptr ? source->getIndex() : 0;
        const auto name = source != nullptr && index >= 0 && index < source->choices.size() ? source->choices[index]
                                                                                           : juce::String();
        // The tests run from left to right, so the provider is asked only for a real source name.
        // If any of them fails, the buffer is cleared and no old waveform stays in it.
        if (modSourceProvider == nullptr || name.isEmpty() || name == "Off" ||
            !modSourceProvider->getPreviewWaveform (name, buffer))
            clearMatrixPreview (buffer);
    };
    row->onHoverStart = [this] (SynapseComponent* hovered)
    {
        hoveredSynapse = hovered;
        repaintCables();
    };
    row->onHoverEnd = [this] (SynapseComponent*)
    {
        hoveredSynapse = nullptr;
        repaintCables();
    };
    // Covers rows made while the page is suspended; setTimersSuspended (false) starts their timers
    // later.
    if (timersSuspended)
        row->stopTimer();
    // The container only refers to the row, and synapses owns it. This has to come before the move
    // below, which leaves row empty.
    rowContainer.addAndMakeVisible (*row);
    synapses.push_back (std::move (row));
}

void LivingMatrixPanel::repaintCables()
{
    repaint();
    // When the host draws the cables they can lie outside the panel, so the top-level component
    // has to repaint the area as well.
    if (cablesDrawnByHost && showLivingCables)
        if (auto* top = getTopLevelComponent())
            top->repaint (cableArea (*top));
}

juce::Rectangle<int> LivingMatrixPanel::cableArea (const juce::Component& target) const
{
    auto area = target.getLocalArea (this, getLocalBounds());
    // An overlay that is as good as transparent is left out, with the same limit of 0.001 below
    // which computeCables drops a cable.
    if (macroOverlay != nullptr && macroOverlay->isVisible() && macroOverlay->getAlpha() > 0.001f)
        area = area.getUnion (target.getLocalArea (macroOverlay, macroOverlay->getLocalBounds()));
    return area;
}

void LivingMatrixPanel::setTimersSuspended (bool suspended)
{
    // Kept as a flag as well, because rows created later have to know that they must not tick.
    timersSuspended = suspended;
    if (suspended)
        stopTimer();
    else
        startTimer (timerIntervalMs);
    for (auto& row : synapses)
    {
        if (suspended)
            row->stopTimer();
        else
            row->startTimer (SynapseComponent::timerIntervalMs);
    }
}

int LivingMatrixPanel::findFreeSlot() const
{
    namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
    for (int slot = 0; slot < numRouteSlots; ++slot)
        if (pendingSlots.count (slot) == 0 && Routing::classifySlot (valueTreeState, slot).empty)
            return slot;
    return -1;
}

void LivingMatrixPanel::showMatrixFullWarning()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Matrix Full",
                                            "All 32 modulation slots are in use.");
}

void LivingMatrixPanel::addEmptyRoute()
{
    const int slot = findFreeSlot();
    if (slot < 0)
    {
        showMatrixFullWarning();
        return;
    }
    // No parameter changes: the user fills the new row in.
    pendingSlots.insert (slot);
    // Adds the row at the end without rebuilding, so the other rows keep their state. The next
    // rebuild puts the rows in slot order: with slots 0, 2 and 3 in use, the new row for slot 1
    // comes last now and second after that.
    createSynapseForSlot (slot);
    resized();
    repaintCables();
}

//==============================================================================
bool LivingMatrixPanel::isInterestedInDragSource (const SourceDetails& details)
{
    // The drag's description is the source's index in the source choice, which itemDropped writes
    // to the slot as it is.
    return details.description.isInt();
}

void LivingMatrixPanel::itemDragEnter (const SourceDetails&)
{
    isDragOver = true;
    repaint();
}

void LivingMatrixPanel::itemDragExit (const SourceDetails&)
{
    isDragOver = false;
    repaint();
}

void LivingMatrixPanel::itemDropped (const SourceDetails& details)
{
    // Reset before any of the early returns, so the outline goes away however the drop ends.
    isDragOver = false;
    repaint();
    // Sources dropped on the bar or the footer make no row.
    if (!details.description.isInt() || !rowViewport.getBounds().contains (details.localPosition))
        return;
    const int slot = findFreeSlot();
    if (slot < 0)
    {
        showMatrixFullWarning();
        return;
    }
    if (!ORLUNE::UI::OrluneEQLivingMatrixRouting::classifySlot (valueTreeState, slot).empty)
        return;
    auto* source = findChoice (matrixSlotId (slot, "_SRC"));
    auto* destination = findChoice (matrixSlotId (slot, "_DST"));
    auto* depth = valueTreeState.getParameter (matrixSlotId (slot, "_DEPTH"));
    // All three are checked before the first write, so a missing parameter cannot leave a
    // half-written route.
    if (source == nullptr || destination == nullptr || depth == nullptr)
        return;

    {
        const orlune::ui::SoundEdit edit (valueTreeState, "Add Route");
        // Depth is written before the source, so the slot does not take on the new source with a
        // depth left over from an earlier route.
        edit.setValue (depth, 0.0f);
        // A ValueTree copy shares its data with the original, so the changes below reach the
        // plugin's state. The nullptr keeps them out of any undo manager.
        auto state = valueTreeState.state;
        state.setProperty (OrluneModRouting::makeRouteLanePropertyId (slot), -1, nullptr);
        state.removeProperty (OrluneModRouting::makeRouteParamIdPropertyId (slot), nullptr);
        state.removeProperty (OrluneModRouting::makeRouteDisplayPropertyId (slot), nullptr);
        edit.setChoiceIndex (source, (int)details.description);
        edit.setChoiceIndex (destination, 0); // the user picks the destination on the row
    }
    // The message is delivered later on the message loop. By the time it leads to a rebuild, the
    // slot is already marked pending below, so its row survives even without a destination.
    if (processor != nullptr)
        processor->sendChangeMessage();

    pendingSlots.insert (slot);
    createSynapseForSlot (slot);
    resized();
    repaintCables();
}

//==============================================================================
void LivingMatrixPanel::timerCallback()
{
    // The ticks only animate what is drawn; a hidden page skips them and the first tick after
    // it shows catches up.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;

    // Counts the routes per destination id, for the footer's orbs.
    std::array<int, OrluneModRouting::kNumModDestinationIds> counts{};
    for (auto& row : synapses)
    {
        const auto* source = findChoice (row->sourceParamId);
        const int sourceIndex = source != nullptr ? source->getIndex() : 0;
        const auto* destination = findChoice (row->destinationParamId);
        if (source == nullptr || destination == nullptr || sourceIndex == 0 || destination->getIndex() == 0)
            continue;
        // Ids from the newer range are folded onto their legacy id, since the footer's orbs are
        // matched by that one.
        int d = destination->getIndex();
        if (OrluneModRouting::isZuzorudivDestination (d))
            d = OrluneModRouting::toLegacyDestination (d);
        if (d >= 0 && d < (int)counts.size())
            ++counts[(size_t)d];
    }

    // The clusters animate themselves; an orb and the footer repaint here when a count changed.
    if (footer != nullptr)
    {
        bool countsChanged = false;
        for (auto* cluster : footer->clusters)
            for (auto* orb : cluster->orbs)
            {
                // An orb whose id lies outside the table shows 0 routes instead of reading past
                // the array.
                const int count =
                    orb->destId >= 0 && orb->destId < (int)counts.size() ? counts[(size_t)orb->destId] : 0;
                if (count == orb->routeCount)
                    continue;
                orb->routeCount = count;
                orb->repaint();
                countsChanged = true;
            }
        if (countsChanged)
            footer->repaint();
    }

    // Running cables flow every frame (and the frame after the last one clears them); without
    // them only the dots breathe, in steps of their colour.
    const bool cables = showLivingCables && !computeCables (cablesDrawnByHost && getTopLevelComponent() != nullptr
                                                                ? *getTopLevelComponent()
                                                                : static_cast<const juce::Component&> (*this))
                                                 .empty();
    // A colour holds alpha in 8 bits, so in the dark theme the breathing runs through about 16
    // steps, from 3 to 18 of 255. Ticks that give the same colour as the last one repaint nothing.
    const auto dots = dotColour();
    if (cables || cablesShown)
        repaintCables();
    else if (dots != shownDotColour)
        repaintDotRows();
    cablesShown = cables;
    shownDotColour = dots;
}

//==============================================================================
std::vector<LivingMatrixPanel::Cable> LivingMatrixPanel::computeCables (const juce::Component& target) const
{
    std::vector<Cable> cables;
    // Cables need both ends, and these two components carry them.
    if (sourceBar == nullptr || footer == nullptr)
        return cables;
    const double t = (double)juce::Time::getMillisecondCounter() * 0.002;
    const float overlayAlpha = macroOverlay != nullptr ? juce::jmin (1.0f, macroOverlay->getAlpha()) : 0.0f;

    for (const auto& rowPointer : synapses)
    {
        const auto& row = *rowPointer;
        const int s = choiceIndex (row.sourceParamId);
        const int d = choiceIndex (row.destinationParamId);
        if (s <= 0 || d <= 0)
            continue;

        // Rows scrolled out of view get no cable.
        const auto centre = rowViewport.getLocalPoint (&row, row.getLocalBounds().getCentre());
        if (centre.x < 0 || centre.x >= juce::jmax (0, rowViewport.getWidth()) || centre.y < -8 ||
            centre.y >= rowViewport.getHeight() + 8)
            continue;

        // The source end: the first source orb of the source, or a macro orb of the overlay.
        const juce::Component* sourceComponent = nullptr;
        juce::Point<float> sourcePoint;
        float sourceAlpha = 0.0f;
        // Source ids 16 to 23 are the macros 0 to 7: id 18 is the overlay's orb 2.
        if (s >= 16 && s <= 23)
        {
            if (const auto* macro = visibleMacroOrb (macroOverlay, s - 16))
            {
                sourceComponent = macroOverlay;
                sourcePoint = macroOrbPort (macro->getBounds());
                sourceAlpha = overlayAlpha;
            }
            else
            {
                // The bar has no macro orbs: eight fixed points spread along it.
                sourceComponent = sourceBar.get();
                // Leaves 120 px free at both ends. On a bar 1040 px wide, the points run from 170
                // for id 16 to 870 for id 23, 100 px apart.
                sourcePoint = {(float)((s - 16 + 0.5) * 0.125 * juce::jmax (0, sourceBar->getWidth() - 240) + 120.0),
                               (float)juce::jmax (0, sourceBar->getHeight() - 16) * 0.5f + 8.0f};
                sourceAlpha = 1.0f;
            }
        }
        else
        {
            for (const auto* orb : sourceBar->orbs)
                if (orb->sourceId == s)
                {
                    sourceComponent = sourceBar.get();
                    sourcePoint = orb->getBounds().toFloat().getCentre();
                    sourceAlpha = 1.0f;
                    break;
                }
        }
        // A source with no orb on the bar gives no cable.
        if (sourceComponent == nullptr)
            continue;

        // The destination end: the first visible footer orb of the (old) destination id, or
        // for a macro value the overlay's macro orb.
        const int legacy = OrluneModRouting::isZuzorudivDestination (d) ? OrluneModRouting::toLegacyDestination (d) : d;
        const juce::Component* destinationComponent = nullptr;
        juce::Point<float> destinationPoint;
        float destinationAlpha = 0.0f;
        for (const auto* cluster : footer->clusters)
        {
            const DestOrbComponent* match = nullptr;
            for (const auto* orb : cluster->orbs)
                if (orb->destId == legacy)
                {
                    match = orb;
                    break;
                }
            // A hidden match does not end the search: the loop goes on to the next cluster, which
            // may show an orb with the same id.
            if (match != nullptr && match->isVisible())
            {
                destinationComponent = footer.get();
                // The orb's bounds are relative to its cluster, so the cluster's position is added
                // to get footer coordinates.
                destinationPoint = match->getBounds().toFloat().getCentre() + cluster->getPosition().toFloat();
                destinationAlpha = match->getAlpha();
                break;
            }
        }
        // Destination ids 112 to 119 are the macro values 0 to 7: id 115 is orb 3. A visible macro
        // orb replaces a footer orb found above; otherwise that one stays.
        if (d >= 112 && d <= 119)
            if (const auto* macro = visibleMacroOrb (macroOverlay, d - 112))
            {
                destinationComponent = macroOverlay;
                destinationPoint = macroOrbPort (macro->getBounds());
                destinationAlpha = overlayAlpha;
            }
        if (destinationComponent == nullptr || sourceAlpha <= 0.001f || destinationAlpha <= 0.001f)
            continue;

        Cable cable;
        // A plain pointer to a row, valid only until the rows are next rebuilt, so a list of
        // cables must not be kept.
        cable.row = &row;
        // The three points lie in different components, so each is converted to the coordinates of
        // target, the component that is drawn on.
        cable.source = target.getLocalPoint (sourceComponent, sourcePoint).roundToInt();
        cable.destination = target.getLocalPoint (destinationComponent, destinationPoint).roundToInt();
        cable.middle = target.getLocalPoint (&row, row.getLocalBounds().getCentre());

        const auto* entry = OrluneModRouting::findSource (s);
        // Sources above 25 or without a table entry get magenta.
        const auto colour = s > 25 || entry == nullptr ? juce::Colours::magenta : juce::Colour (entry->colour);
        // Swings between 0.2 and 1 about every 1.6 seconds. The term with s shifts the phase by
        // half a radian per source id, so cables of neighbouring sources do not pulse together.
        const auto pulse = (float)(0.6 + 0.4 * std::sin (2.0 * t + 0.5 * s));
        const bool hovered = &row == hoveredSynapse;
        // With both ends fully opaque, the core has alpha 0.27, or 0.9 while its row is hovered.
        // Either end fading out takes the cable with it.
        const float alpha = destinationAlpha * sourceAlpha * (hovered ? 1.0f : 0.3f);
        // Moves a channel a third of the way to white: 0 becomes 255 - 510 / 3 = 85, and 255 stays
        // 255.
        const auto lighten = [] (juce::uint8 v) { return (juce::uint8)(255 - (255 - v) * 2 / 3); };
        cable.glow = colour.withAlpha (alpha * 0.4f * pulse);
        cable.core = juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()))
                         .withAlpha (alpha * 0.9f);
        cable.glowWidth = hovered ? 5.0f : 3.0f;
        cable.coreWidth = hovered ? 2.0f : 1.2f;
        cables.push_back (cable);
    }
    return cables;
}

// Draws in the coordinates of target, so the same code serves the panel itself and a host
// component that the cables are drawn on.
void LivingMatrixPanel::drawConnectionCurves (juce::Graphics& g, juce::Component& target)
{
    // Counts calls, including those that find no cable to draw.
    ++connectionCurveDrawings;
    for (const auto& cable : computeCables (target))
    {
        const auto s = cable.source.toFloat(), m = cable.middle.toFloat(), d = cable.destination.toFloat();
        // Source to row to destination as one stroke: half the outlines to build and fill, and
        // no doubled glow where the two legs meet. The flattened curve turns by tiny angles, so
        // mitred joints look the same as rounded ones at a fraction of their cost.
        juce::Path path;
        path.startNewSubPath (s);
        // Each control point takes x from the nearer end of its leg and y from the farther one, so
        // the curve runs vertically at source, row and destination. From (100, 400) to a row at
        // (300, 100), the controls are (100, 100) and (300, 400).
        path.cubicTo ({s.x, m.y}, {m.x, s.y}, m);
        path.cubicTo ({m.x, d.y}, {d.x, m.y}, d);
        g.setColour (cable.glow);
        g.strokePath (path, {cable.glowWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded});
        // The thin core goes on after the wide glow, which would otherwise tint it.
        g.setColour (cable.core);
        g.strokePath (path, {cable.coreWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded});
    }
}
