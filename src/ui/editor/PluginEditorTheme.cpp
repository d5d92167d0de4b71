// The editor's theme: resolving the requested theme and handing it to every panel.

#include "ui/editor/PluginEditor.h"

#include "core/GlobalUiProps.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/synth/SynthPanel.h"

#include <algorithm>
#include <iostream>

namespace
{
// Gives the text already in every text editor below `root` that takes its text colour from
// its look-and-feel (none of its own) that colour as it is now.
void recolourThemedText (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child);
            editor != nullptr && !editor->isColourSpecified (juce::TextEditor::textColourId))
            editor->applyColourToAllText (editor->findColour (juce::TextEditor::textColourId), false); // not pinned
        recolourThemedText (*child);
    }
}
} // namespace

void MirewhelpAudioProcessorEditor::applyThemeByKey (const juce::String& key, ThemeApplyReason reason, bool persist)
{
    const auto& defaultRow = registry().front();
    auto trimmed = key.trim();
    if (trimmed.isEmpty())
        trimmed = defaultRow.key;

    const auto* row = ThemeManager::findThemeByKey (trimmed);
    const bool resolved = row != nullptr && !row->overlaySkin;
    if (resolved)
    {
        requestedThemeKey = row->key;
    }
    else
    {
        // A menu choice that fails keeps the last good request; start-up starts over.
        if (reason == ThemeApplyReason::StartUp || trimmed == defaultRow.key)
            requestedThemeKey = defaultRow.key;
        std::cerr << "Theme key is unknown or not a base theme; using the default theme without persisting the "
                     "fallback: "
                  << trimmed.toStdString() << std::endl;
        row = &defaultRow;
    }

    activeThemeKey = row->key;
    rethemePanels (*row);
    // The overlay keeps its picture until it is told to draw again.
    if (masterMacroOverlay != nullptr)
        masterMacroOverlay->repaint();

    if (persist)
    {
        if (resolved)
        {
            auto& settings = orlune::ui::getGlobalUiProps();
            settings.setValue ("uiThemeKey", requestedThemeKey);
            settings.saveIfNeeded();
        }
        else
        {
            std::cerr << "Skipped persisting unavailable theme selection: " << trimmed.toStdString() << std::endl;
        }
    }

    // The editor and the synth page fill themselves with the background colour: while it is
    // opaque, what lies under them is not painted.
    if (lookAndFeel != nullptr)
        setOpaque (lookAndFeel->theme.background.isOpaque());
    if (synthPanel != nullptr)
        synthPanel->followBackgroundColour();
    repaint();
}

void MirewhelpAudioProcessorEditor::applyThemeByLegacyId (ThemeID id, ThemeApplyReason reason, bool persist)
{
    const auto& rows = registry();
    const auto found = std::find_if (rows.begin(), rows.end(),
                                     [id] (const ThemeDescriptor& row) { return row.id == id && !row.overlaySkin; });
    applyThemeByKey (found != rows.end() ? found->key : rows.front().key, reason, persist);
}

void MirewhelpAudioProcessorEditor::rethemePanels (const ThemeDescriptor& row)
{
    // In this order, each only when it exists (the first start-up call comes before the
    // panels). The materials are built once, by the editor's look-and-feel, and handed on.
    OrluneUI::ThemeMaterials materials;
    if (lookAndFeel != nullptr)
    {
        lookAndFeel->loadTheme (row);
        materials = lookAndFeel->materials;
    }
    else
    {
        materials = buildMaterialsForDescriptor (row);
    }

    OrluneUI::rethemeCanonicalMenuLnF (row, materials);

    if (globalPanel != nullptr)
        globalPanel->applyThemeDescriptor (row);

    if (synthPanel != nullptr)
    {
        // The Prism core editors take palette and materials of their own once they exist.
        for (auto& core : synthPanel->prismCores)
            if (core != nullptr)
                core->applyThemeDescriptor (row);
        for (auto& oscillator : synthPanel->oscillatorPanels)
            if (oscillator != nullptr)
                oscillator->applyThemeDescriptor (row);
        for (auto& envelope : synthPanel->envelopePanels)
            if (envelope != nullptr)
                envelope->applyThemeDescriptor (row);
    }

    if (rdPanel2 != nullptr && rdPanel2->rackPanel != nullptr)
        rdPanel2->rackPanel->applyThemeDescriptor (row);

    if (headerPanel != nullptr)
        headerPanel->applyThemeDescriptor (row);

    if (envelopePage != nullptr)
    {
        for (auto& envelope : envelopePage->envelopePanels)
            envelope->applyThemeDescriptor (row);
        envelopePage->repaint();
    }

    if (forgePanel != nullptr)
        forgePanel->applyThemeMaterials (materials);

    if (keysealPanel != nullptr)
        keysealPanel->applyThemeDescriptor (row);

    if (masterReactorPanel != nullptr)
        masterReactorPanel->setCurrentThemeKey (activeThemeKey);

    if (presetBrowserOverlay != nullptr)
        presetBrowserOverlay->applyBrowserTheme();

    // Text already typed keeps the colour it was typed in; the themed editors take the new
    // one. A surface floating as its own window is not among the children.
    recolourThemedText (*this);
    for (juce::Component* surface :
         {static_cast<juce::Component*> (intentPanel.get()), static_cast<juce::Component*> (intentMediumPanel.get())})
        if (surface != nullptr)
        {
            if (surface->isOnDesktop())
                recolourThemedText (*surface);
            // A floating surface is outside the editor's own repaint.
            surface->repaint();
        }
}
