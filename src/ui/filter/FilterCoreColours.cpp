/*
 * Translates a theme's filter-core material into the colours the filter views paint with, and
 * finds the theme materials that apply to a component. Several roles share one source colour, so a
 * change to that source moves them together.
 */
#include "ui/filter/FilterCoreColours.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

FilterCoreColours filterCoreColours (const OrluneUI::FilterCoreMaterial& m)
{
    FilterCoreColours c;
    c.backgroundTop = m.screenTop;
    c.backgroundBottom = m.screenBottom;
    c.panelTop = m.panelTop;
    c.panelBottom = m.panelBottom;
    c.controlFill = m.screenWell;
    c.controlOutline = m.gridLine;
    c.border = m.lineStrong;
    c.hoverFill = m.hoverFill;
    c.valueText = m.textPrimary;
    c.labelText = m.textSecondary;
    c.mutedText = m.textMuted;
    c.filterAAccent = m.semanticCyan;
    c.filterBAccent = m.semanticViolet;
    c.combinedAccent = m.semanticAmber;

    c.gridMajor = m.tickLine;
    c.gridMinor = m.lineFaint;
    c.zeroLine = m.textPrimary;
    c.buttonOutline = m.gridLine;
    c.plotOutline = m.lineStrong;
    c.readoutText = m.textPrimary;
    c.readoutDetail = m.textMuted;
    return c;
}

const OrluneUI::ThemeMaterials& filterViewMaterials (const juce::Component& component)
{
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&component.getLookAndFeel()))
        return themed->materials;

    // Built on the first call that needs it and shared by later ones, so the returned reference
    // stays valid. It takes the first registry entry, so the registry must not be empty.
    static const auto fallback = buildMaterialsForDescriptor (registry().front());
    return fallback;
}
