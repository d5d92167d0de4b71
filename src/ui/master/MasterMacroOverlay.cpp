/*
 * Builds the macro strip, lays out its orbs and keeps their names in step with the sound state.
 * Names flow one way: a change in the state tree reaches a listener callback, which posts a
 * message that ends in showLabel(), the place where an orb's text is replaced. The constructor
 * starts listening before it reads or seeds the names, and the destructor stops listening before
 * it frees the orbs. Menu choices and posted messages hold a SafePointer, since they can run after
 * the strip is gone.
 */
#include "ui/master/MasterMacroOverlay.h"

#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include <cstdlib>

namespace
{
// The macro index 0..7 of a name property, or -1 for any other property.
int macroIndexOfLabel (const juce::Identifier& property)
{
    for (int i = 0; i < 8; ++i)
        if (property.toString() == ParamIDs::getMacroLabelID (i))
            return i;
    return -1;
}

constexpr int headerHeight = 24;
} // namespace

MasterMacroOverlay::MasterMacroOverlay (MirewhelpAudioProcessor& owningProcessor)
    : processor (owningProcessor)
    , titleFont (OrluneFonts::bold (12.0f, 0.15f))
{
    setOpaque (false);
    // Listeners belong to the tree object they were added to: the sound state's own.
    auto& state = stateRoot();
    // Each default name written in the loop below comes straight back through
    // valueTreePropertyChanged(). That callback merely queues a message, so it is harmless that
    // some orbs do not exist yet.
    state.addListener (this);

    for (int i = 0; i < (int)macros.size(); ++i)
    {
        auto& macro = macros[(size_t)i];
        const juce::Identifier labelId (ParamIDs::getMacroLabelID (i));
        // A stored name wins even when it is empty; the default is written only when the property
        // is absent.
        if (state.hasProperty (labelId))
        {
            macro.label = state[labelId].toString();
        }
        else
        {
            macro.label = defaultMacroName (i);
            // The null undo manager keeps this seeding out of the undo history.
            state.setProperty (labelId, macro.label, nullptr);
        }
        // Parameter ids count from one, so index 0 reads "MACRO1". If there is no such parameter,
        // the value stays 0.
        if (auto* parameter = processor.getValueTreeState().getParameter ("MACRO" + juce::String (i + 1)))
            macro.value = parameter->getValue();

        // The orb keeps references to its Macro entry and to this strip, so both must outlive it.
        orbs[(size_t)i] = std::make_unique<MacroOrb> (macro, i, processor, *this);
        addAndMakeVisible (*orbs[(size_t)i]);
    }

    // Must exist before the first resized(), which uses it without a null check.
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.macro_bay", juce::String());
    addChildComponent (*helpHotspot);
}

MasterMacroOverlay::~MasterMacroOverlay()
{
    // The sound state outlives the strip: stop hearing from it before anything else goes.
    stateRoot().removeListener (this);
    helpHotspot.reset();
    for (int i = (int)orbs.size() - 1; i >= 0; --i)
        orbs[(size_t)i].reset();
}

juce::String MasterMacroOverlay::defaultMacroName (int index)
{
    return "MACRO " + juce::String (index + 1);
}

juce::Colour MasterMacroOverlay::getMacroColor (int index)
{
    static constexpr juce::uint32 palette[] = {0xff00e0ff, 0xff00ff88, 0xffff4422, 0xffcc00ff,
                                               0xffffcc00, 0xffff0066, 0xff2288ff, 0xffeeeeff};
    // The mask wraps the index into the eight entries: 10 gives entry 2 and -3 gives entry 3. A
    // palette of another length would need a different wrap.
    return juce::Colour (palette[std::abs (index) & 7]);
}

const OrluneUI::ThemeMaterials& MasterMacroOverlay::getActiveThemeMaterials() const
{
    return OrluneUI::nearestThemeMaterials (*this);
}

juce::ValueTree& MasterMacroOverlay::stateRoot() const
{
    // Returned by reference because a copied ValueTree does not carry the listeners, so adding and
    // removing must go through this one object.
    return processor.getValueTreeState().state;
}

void MasterMacroOverlay::toggleRingColors()
{
    showColoredRings = !showColoredRings;
    repaintWithOrbs();
}

void MasterMacroOverlay::toggleDynamicReadout()
{
    legacyDynamicValues = !legacyDynamicValues;
    repaintWithOrbs();
}

void MasterMacroOverlay::repaintWithOrbs()
{
    repaint();
    for (auto& orb : orbs)
        if (orb != nullptr)
            orb->repaint();
}

void MasterMacroOverlay::addVisualSettingsItems (juce::PopupMenu& menu, juce::Component& toRepaint)
{
    OrluneReadouts::addReadoutModeItems (menu, &toRepaint);
    menu.addSectionHeader ("VISUAL SETTINGS");
    const juce::Component::SafePointer<MasterMacroOverlay> safeThis (this);
    menu.addItem ("Show Colored Rings", true, showColoredRings,
                  [safeThis]
                  {
                      if (safeThis != nullptr)
                          safeThis->toggleRingColors();
                  });
    // The item can be chosen only in the Legacy readout mode, yet its tick shows the stored switch
    // in any mode.
    menu.addItem ("Legacy Dynamic Values", OrluneReadouts::modeStorage() == OrluneReadouts::legacy,
                  legacyDynamicValues,
                  [safeThis]
                  {
                      if (safeThis != nullptr)
                          safeThis->toggleDynamicReadout();
                  });
}

void MasterMacroOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        return;
    juce::PopupMenu menu;
    addVisualSettingsItems (menu, *this);
    orlune::ui::showMenu (std::move (menu), *this);
}

void MasterMacroOverlay::setPerformanceRuntimeSuspended (bool suspended)
{
    performanceRuntimeSuspended = suspended;
    for (auto& orb : orbs)
    {
        if (orb == nullptr)
            continue;
        if (suspended)
        {
            // Hidden before the timer stops, because no later tick would refresh the readout.
            if (orb->readout != nullptr)
                orb->readout->hideImmediately();
            orb->stopTimer();
        }
        else if (!orb->isTimerRunning())
        {
            orb->startTimer (MacroOrb::timerIntervalMs);
        }
    }
    if (suspended)
        repaint();
}

void MasterMacroOverlay::resized()
{
    // This box starts 2 px below the header and overlaps the top right orb, hence the move to the
    // front in help mode; false leaves the keyboard focus where it is.
    helpHotspot->setBounds (getWidth() - 24, 26, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);

    // Two columns, four rows below the header, with an 8 px margin at the bottom.
    const double columnWidth = getWidth() / 2.0;
    // A height of 232 gives (232 - 24 - 8) / 4 = 50 px a row, so index 5 (column 1, row 2) starts
    // at y = 124. At 32 px or less the rows become 0 high, never negative.
    const double rowHeight = (juce::jmax (getHeight() - headerHeight, 8) - 8) / 4.0;
    for (int i = 0; i < (int)orbs.size(); ++i)
    {
        const int column = i % 2, row = i / 2;
        orbs[(size_t)i]->setBounds (juce::roundToInt (column * columnWidth),
                                    juce::roundToInt (headerHeight + row * rowHeight), juce::roundToInt (columnWidth),
                                    juce::roundToInt (rowHeight));
    }
}

void MasterMacroOverlay::showLabel (int index, const juce::String& text)
{
    auto& orb = orbs[(size_t)index];
    if (orb == nullptr)
        return;
    macros[(size_t)index].label = text;
    orb->nameLabel.setText (text, juce::dontSendNotification);
    orb->repaint();
}

void MasterMacroOverlay::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A listener on the root also hears changes in its child trees; those are dropped here.
    if (tree != stateRoot())
        return;
    const int index = macroIndexOfLabel (property);
    if (index < 0)
        return;

    juce::Component::SafePointer<MasterMacroOverlay> safeThis (this);
    // The text is taken now and travels with the message, so each queued change shows its own
    // value.
    const auto text = tree[property].toString();
    juce::MessageManager::callAsync (
        [safeThis, index, text]
        {
            if (safeThis != nullptr)
                safeThis->showLabel (index, text);
        });
}

void MasterMacroOverlay::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree != stateRoot())
        return;

    juce::Component::SafePointer<MasterMacroOverlay> safeThis (this);
    juce::MessageManager::callAsync (
        [safeThis]
        {
            if (safeThis == nullptr)
                return;
            // Read when the message runs, so after several quick redirects the names of the latest
            // tree are shown. A missing name is displayed as the default but, unlike in the
            // constructor, not written to the state.
            const auto& state = safeThis->stateRoot();
            for (int i = 0; i < (int)safeThis->orbs.size(); ++i)
            {
                const juce::Identifier labelId (ParamIDs::getMacroLabelID (i));
                safeThis->showLabel (i, state.hasProperty (labelId) ? state[labelId].toString() : defaultMacroName (i));
            }
        });
}
