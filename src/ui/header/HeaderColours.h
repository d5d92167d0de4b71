#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

// The header bar's own colours beside the theme's materials: page captions, the accent
// lines and two popup-menu colours. The dark themes share fixed values; the light theme
// (shell.tone 1) takes its ink from its materials, so the captions read on its light bar.
// Pure values; any thread.
struct HeaderColours
{
    juce::Colour navTextOn{0xF2F5F7FAu};    // caption of the lit page button
    juce::Colour navTextOff{0xE6B4B9C4u};   // caption of the other page buttons
    juce::Colour navAccent{0xFF145077u};    // accent line in the dark tone
    juce::Colour signalAccent{0xFF20A0E0u}; // accent line in the light tone, help mode
    juce::Colour menuText{0xFFD3D3D3u};
    juce::Colour menuHighlightBackground{0xFF145077u};

    bool operator== (const HeaderColours&) const = default;
};

// The header's colours for a theme's materials.
HeaderColours makeHeaderColours (const OrluneUI::ThemeMaterials& materials) noexcept;
