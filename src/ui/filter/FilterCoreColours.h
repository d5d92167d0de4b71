#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The filter views' colours by the role they play, read from a theme's filter-core material.
// The dual filter page and its response graph paint only through these roles, so a theme
// reaches every filter surface through the one record. Message thread.
struct FilterCoreColours
{
    // The page.
    juce::Colour backgroundTop, backgroundBottom; // page and plot background gradient
    juce::Colour panelTop, panelBottom;           // section surfaces
    juce::Colour controlFill;                     // idle fill of selectors and segments (dark)
    juce::Colour controlOutline;                  // idle outlines of selectors and segments
    juce::Colour border;                          // section outlines and separators
    juce::Colour hoverFill;                       // behind the close cross while hovered
    juce::Colour valueText, labelText, mutedText;
    // Filter A, filter B and both together: the graph's three curves and every control of each.
    juce::Colour filterAAccent, filterBAccent, combinedAccent;

    // The response graph's own roles (its texts and accents are the page's above).
    juce::Colour gridMajor, gridMinor, zeroLine;
    juce::Colour buttonOutline, plotOutline;
    juce::Colour readoutText, readoutDetail;
};

// The roles of a filter-core material.
FilterCoreColours filterCoreColours (const OrluneUI::FilterCoreMaterial& material);

// The materials a filter view paints with: those of its look-and-feel when that is the themed
// one, else the first registered theme's, built once.
const OrluneUI::ThemeMaterials& filterViewMaterials (const juce::Component& component);
