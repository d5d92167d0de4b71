#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/header/HeaderHeroGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The header bar's drawing of its hero row: the machined hexagonal housings and the icons
// and glyphs inside them, drawn from the header's materials and a button's state. Used by
// the header's paint only. Message thread.
namespace HeaderHeroPainting
{
// What the drawing reads of one button.
struct ButtonLook
{
    juce::Rectangle<float> bounds;
    bool hover = false;   // the mouse is over the button itself
    bool pressed = false; // the button is down
    bool enabled = true;  // the button and all its parents are enabled

    static ButtonLook of (const juce::Button& button);
};

// Two-stop gradients over a rectangle: top to bottom, and top-left to bottom-right.
juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area);
juce::ColourGradient diagonalGradient (juce::Colour topLeft, juce::Colour bottomRight, juce::Rectangle<float> area);

// Draws one housing (glowing in `tint` while active, with a status light when asked) and
// returns its inner rectangle for the icon; draws nothing and returns an empty rectangle
// for a button too small for a housing.
juce::Rectangle<float> drawHeroSystemHousing (juce::Graphics&, const ButtonLook&, const OrluneUI::ThemeMaterials&,
                                              juce::Colour tint, bool active, bool showStatusLight);

// The icons of the three hero buttons in the inner rectangle `r` of their housings.
void drawGenomeIcon (juce::Graphics&, juce::Rectangle<float> r, const ButtonLook&, bool genomeActive);
void drawVelmiraIcon (juce::Graphics&, juce::Rectangle<float> r, const ButtonLook&, bool velmiraActive);
void drawKeysealWriteIcon (juce::Graphics&, juce::Rectangle<float> r, const ButtonLook&,
                           HeaderHeroGeometry::WriteState);

// The undo or redo arrow, centred in `area`; dimmed, without hover or press, when disabled.
void drawUndoRedoGlyph (juce::Graphics&, juce::Rectangle<float> area, const ButtonLook&, bool isRedo,
                        const OrluneUI::ThemeMaterials&);

// The help button's question mark in `r`, in `signalAccent` while help mode is on.
void drawHelpGlyph (juce::Graphics&, juce::Rectangle<float> r, const ButtonLook&, bool helpModeActive,
                    juce::Colour signalAccent, const OrluneUI::ThemeMaterials&);
} // namespace HeaderHeroPainting
