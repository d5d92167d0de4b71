// The editor's contextual help: presenting and dismissing help cards, and help mode.

#include "ui/editor/PluginEditor.h"

#include "ui/arp/ArpPanel.h"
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
#include "ui/synth/SynthPanel.h"

#include <iostream>

namespace
{
// A page's share of help mode: its flag, and its hotspot (if any) shown in front or hidden.
void showHotspot (FeatureHelpHotspot* hotspot, bool active)
{
    if (hotspot == nullptr)
        return;
    hotspot->setVisible (active);
    // Passing false raises the hotspot above its siblings without taking the keyboard focus from
    // the control that has it.
    if (active)
        hotspot->toFront (false);
}

// Works for a page type with an assignable helpModeActive and a helpHotspot whose get() yields a
// FeatureHelpHotspot pointer. A null page is skipped; a page without a hotspot still gets its
// flag.
template <typename Page> void applyToPage (Page* page, bool active)
{
    if (page == nullptr)
        return;
    page->helpModeActive = active;
    showHotspot (page->helpHotspot.get(), active);
}
} // namespace

void MirewhelpAudioProcessorEditor::presentFeatureHelp (const juce::String& helpId, juce::Component& anchor,
                                                        const juce::String& stateKey)
{
    const auto* record = orlune::help::FeatureHelpCatalog::find (helpId);
    // The lookup comes before the open card is closed, so an unknown id leaves that card on
    // screen.
    if (record == nullptr)
    {
        std::cerr << "ORLUNE Help: missing record " << helpId.toStdString() << std::endl;
        return;
    }

    closeHelpCalloutImmediately();
    auto* callout = new FeatureHelpCallout (*record, stateKey); // deletes itself once dismissed
    // The editor holds no ownership: this SafePointer turns null when the card deletes itself, so
    // later dismissals find nothing instead of a dangling pointer.
    activeHelpCallout = callout;
    callout->attachTo (contentRoot, anchor);
}

void MirewhelpAudioProcessorEditor::dismissFeatureHelp()
{
    // The pointer stays set here, so a card that is still fading can be closed at once when
    // another topic opens.
    if (auto* callout = activeHelpCallout.getComponent())
        callout->dismiss();
}

void MirewhelpAudioProcessorEditor::closeHelpCalloutImmediately()
{
    if (auto* callout = activeHelpCallout.getComponent())
    {
        // Cleared first, so code reached from the dismissal already sees no active card; the local
        // pointer still serves the call.
        activeHelpCallout = nullptr;
        callout->dismissImmediately();
    }
}

void MirewhelpAudioProcessorEditor::onHelpModeChanged (bool active)
{
    // The header has switched its own button already.
    helpModeActive = active;
    applyHelpModeToPages();
    if (!active)
        dismissFeatureHelp();
}

// Pushes the stored flag outward, header included. Unlike onHelpModeChanged, it neither changes
// the flag nor dismisses an open card.
void MirewhelpAudioProcessorEditor::applyHelpModeState()
{
    if (headerPanel != nullptr)
        headerPanel->setHelpModeState (helpModeActive);
    applyHelpModeToPages();
}

void MirewhelpAudioProcessorEditor::applyHelpModeToPages()
{
    const bool active = helpModeActive;
    if (synthPanel != nullptr)
        synthPanel->setHelpModeActive (active);
    applyToPage (forgePanel.get(), active);
    applyToPage (sampleEditorPanel.get(), active);
    // The filter view's hotspot gets its bounds here, before applyToPage can show it.
    if (advancedFilterPanel != nullptr && advancedFilterPanel->helpHotspot != nullptr)
        advancedFilterPanel->helpHotspot->setBounds (AdvancedFilterPanel::helpHotspotBounds());
    applyToPage (advancedFilterPanel.get(), active);
    applyToPage (livingMatrixPanel.get(), active);
    applyToPage (arpPanel.get(), active);
    if (rdPanel2 != nullptr)
        applyToPage (rdPanel2->rackPanel.get(), active);
    if (globalPanel != nullptr)
    {
        // This panel's flag is helpHotspotVisible, not the helpModeActive that applyToPage writes,
        // so both steps are spelled out.
        globalPanel->helpHotspotVisible = active;
        showHotspot (globalPanel->helpHotspot.get(), active);
    }
    applyToPage (masterMacroOverlay.get(), active);
}
