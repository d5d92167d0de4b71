// The oscillator panel's theme: the engine chrome, the menus and the visualizers recoloured.

#include "ui/panels/OscillatorPanel.h"

#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/panels/OscillatorChromeColours.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/sample/SampleHexWaveformComponent.h"

namespace
{
using orlune::ui::oscillator::disabledTickOf;
using orlune::ui::oscillator::isLight;
using orlune::ui::oscillator::toggleAccentOf;
} // namespace

const ThemeDescriptor& OscillatorPanel::themeRowFor (const juce::String& key)
{
    // An unknown key gets the first registered theme, so callers always receive a row. This relies
    // on the registry not being empty.
    if (const auto* row = ThemeManager::findThemeByKey (key))
        return *row;
    return registry().front();
}

// ---- Theme -----------------------------------------------------------------------------

void OscillatorPanel::applyEngineChromeMaterials (const OrluneUI::ThemeMaterials& materials)
{
    // The engine bay's look and feel may not exist; the toggles and the strip are coloured either
    // way.
    if (engineBayLookAndFeel != nullptr)
        engineBayLookAndFeel->applyMaterials (materials);
    // A light theme derives the four engine colours from its materials, any other uses the
    // palette's defaults.
    const auto engines = isLight (materials) ? EngineChromePalette::pearlLight (materials) : EngineChromePalette{};
    const std::pair<juce::ToggleButton*, juce::Colour> toggles[] = {
        {&vaToggle, engines.va}, {&wtToggle, engines.wt}, {&forgeToggle, engines.forge}, {&smpToggle, engines.smp}};
    // Alpha 235 of 255 leaves the ticks at about 92 percent opacity.
    for (auto [toggle, colour] : toggles)
        toggle->setColour (juce::ToggleButton::tickColourId, colour.withAlpha ((juce::uint8)235));
    unisonModeStripLookAndFeel.applyMaterials (materials);
    if (isLight (materials))
    {
        const auto brand = materials.brand.accent;
        // Entry 4 is only a placeholder that the brand colour replaces after the loop. The table
        // has seven entries, so modeColours must not have more.
        const juce::uint32 light[] = {0xFF567386u, 0xFFD84A3Au, 0xFFB46F4Cu, 0xFF5F7D65u, 0u, 0xFF6B638Cu, 0xFFA9893Fu};
        for (size_t i = 0; i < unisonModeStrip.modeColours.size(); ++i)
            unisonModeStrip.modeColours[i] = juce::Colour (light[i]);
        // A fully transparent brand accent counts as unset and gives way to the fixed red.
        unisonModeStrip.modeColours[4] = brand.getAlpha() != 0 ? brand : juce::Colour (0xFFC92F2Fu);
    }
    else
        unisonModeStrip.applyLegacyModeColours();
    unisonModeStrip.repaint();

    const auto accent = toggleAccentOf (materials);
    // The two display toggles are fainter than the engine ticks: 209 is about 82 percent and 184
    // about 72 percent.
    advancedVisToggle.setColour (juce::ToggleButton::tickColourId, accent.withAlpha ((juce::uint8)209));
    knobLabelsToggle.setColour (juce::ToggleButton::tickColourId, accent.withAlpha ((juce::uint8)184));
    for (juce::Component* c : {(juce::Component*)&vaToggle, (juce::Component*)&wtToggle, (juce::Component*)&forgeToggle,
                               (juce::Component*)&smpToggle, (juce::Component*)&advancedVisToggle,
                               (juce::Component*)&knobLabelsToggle})
        c->repaint();
}

void OscillatorPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    // The menu's look is loaded first because the boxes are then told that their look has changed
    // and read the new colours at that point.
    wavetableMenuLookAndFeel.loadTheme (descriptor);
    for (juce::Component* box : {(juce::Component*)&wavetableSelector, (juce::Component*)sampleSlotDropdown.get(),
                                 (juce::Component*)&forgeRecipeSelector})
    {
        box->sendLookAndFeelChange();
        box->repaint();
    }
    // Stored before the steps below, which all read their colours from this member. The displays
    // are used without a null test, so they must have been created before a theme is applied.
    currentMaterials = buildMaterialsForDescriptor (descriptor);
    for (auto [control, label] : captionedControls())
        label->setFont (captionFont());
    applyEngineChromeMaterials (currentMaterials);
    vaWaveformDisplay->applyThemeMaterials (currentMaterials);
    sampleWaveform->applyThemeMaterials (currentMaterials);
    alienCompass->applyThemeMaterials (currentMaterials);
    hyperCore->applyThemeMaterials (currentMaterials);

    // Set apart from the tick colours in applyEngineChromeMaterials, because it is one shared
    // colour for all six toggles.
    const auto disabledTick = disabledTickOf (currentMaterials);
    for (auto* toggle : {&vaToggle, &wtToggle, &forgeToggle, &smpToggle, (juce::ToggleButton*)&advancedVisToggle,
                         &knobLabelsToggle})
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, disabledTick);

    const bool light = isLight (currentMaterials);
    // These are plain fields that trigger no redraw when assigned, hence the explicit repaint
    // after them.
    wavetableVisualizer->display = currentMaterials.display;
    wavetableVisualizer->themed = true;
    if (light)
    {
        wavetableVisualizer->primaryColour = currentMaterials.oscillatorVisuals.atlasTrace;
        wavetableVisualizer->secondaryColour = currentMaterials.oscillatorVisuals.atlasTraceAlt;
    }
    wavetableVisualizer->repaint();

    // Both branches set the two colours, so going from a light theme to another one replaces the
    // light traces with the fixed blue and orange.
    if (light)
        forgeMandala->setThemeColours (currentMaterials.oscillatorVisuals.forgeTrace,
                                       currentMaterials.oscillatorVisuals.forgeTraceAlt);
    else
        forgeMandala->setThemeColours (juce::Colour (0xFF20A0E0u), juce::Colour (0xFFD05C00u));
    forgeMandala->repaint();
    orreryHost->applyThemeMaterials (currentMaterials);
}
