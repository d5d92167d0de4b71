#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
struct ThemeMaterials;
}

// The mutation page's colours. Every dark theme gets one fixed dark set with an orange
// accent; the light theme derives them from its materials (from its Dedav material's shell
// and control when that material is the light one). A plain value, rebuilt wherever needed.
struct RDLocalPalette
{
    juce::Colour pageGradientTop, pageBackground, pageGridLine;
    juce::Colour laneGradientTop, laneGradientBottom, laneOutline, laneShadow;
    juce::Colour displayGradientTop, displayGradientBottom, displayOutline;
    juce::Colour controlStripFill, controlStripOutline, controlStripDivider;
    juce::Colour laneTitleText, captionText, secondaryText;
    juce::Colour buttonOff, buttonOn, buttonPulse, buttonDormant, buttonTextOff, buttonTextOn;
    juce::Colour actionButton, actionButtonText, buttonTextDormant, zozActiveText;
    juce::Colour comboBackground, comboOutline, comboDivider, comboText, comboArrow, comboArrowZone;
    juce::Colour menuBackground, menuText, menuTextInactive, menuHighlight, menuHighlightText, menuOutline,
        menuAccent;
    juce::Colour knobTrack, knobValue, knobHalo, knobFaceTop, knobFaceBottom, knobRim, knobInnerRing, knobPointer;
};

// A button's fill and text colour, for both toggle states (JUCE fills a toggled-on button
// with its on colour). Changed colours repaint the button; equal ones do nothing.
void setRDButtonColours (juce::TextButton&, juce::Colour fill, juce::Colour text);

// Either the theme's or its Dedav material's shell is the light one.
bool isRDLightTheme (const OrluneUI::ThemeMaterials&) noexcept;
RDLocalPalette makeRDLocalPalette (const OrluneUI::ThemeMaterials&) noexcept;
// The materials of the nearest themed look-and-feel on the component or up its parents, or the
// first registry theme's when there is none. Message thread.
const OrluneUI::ThemeMaterials& resolveRDThemeMaterials (const juce::Component&);
