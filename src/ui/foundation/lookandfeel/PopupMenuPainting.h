#pragma once

#include <juce_graphics/juce_graphics.h>

// The parts of a popup menu that the menu looks draw alike: the panel with its frame and
// accent stripe, separators, the section header and the sub-menu arrow. Message thread.
namespace OrluneUI
{
// The text of a row that cannot be chosen: the active row's ink at 0x99 of its alpha. Every
// menu look draws inactive rows so, and never highlights them.
inline juce::Colour inactiveRowInk (juce::Colour activeInk) noexcept
{
    return activeInk.withMultipliedAlpha ((float)0x99 / 255.0f);
}

// The text of a highlighted row: `ink` as it is where it reads on the highlight laid over the
// menu's (opaque) background, else moved just far enough away from that plate, as inkReaching
// moves it for text in `font`. A theme's highlighted text colour is often its accent over a tint
// of the same accent, which reads poorly on its own.
juce::Colour highlightedRowInk (juce::Colour ink, juce::Colour highlight, juce::Colour background,
                                const juce::Font& font) noexcept;

// Fills width x height with the background, frames it with a 1 px line and paints a 2 px
// stripe along the left edge.
void paintPopupMenuPanel (juce::Graphics&, int width, int height, juce::Colour background, juce::Colour frame,
                          juce::Colour stripe);

// A separator row: a 1 px line along the top of its area, 5 px in from either side.
void paintPopupMenuSeparator (juce::Graphics&, const juce::Rectangle<int>& area, juce::Colour colour);

// An item row's text in `ink` and `font`: left-aligned from 10 px in, within the row less 10 px
// at either side and 2 px at the top and bottom, squeezed onto one line.
void paintPopupMenuRowText (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& text,
                            juce::Colour ink, const juce::Font&);

// The section name in capitals, centred-left 8 px in from the sides, over a 1 px underline
// along the area's bottom row, both in `colour`; the name's ink made to read on the menu's
// `background` where the colour falls short.
void paintPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName,
                                  juce::Colour colour, const juce::Font&, juce::Colour background);

// How a row of the accent-strip menus (the oscillator panel's, the master section's) draws.
struct AccentMenuRowStyle
{
    juce::Colour highlight; // the rounded plate under a highlighted, active row
    juce::Colour text;      // also the sub-menu arrow's
    juce::Colour tick;      // the bar left of a ticked row
    juce::Font font;
    bool ellipsis = false; // a text too long for its room ends in an ellipsis, else it is squeezed
};

// One item row of an accent-strip menu in `area`: the highlight plate inside a 2 px inset, the
// text left-aligned from 10 px in (the sub-menu arrow takes the inset row's right
// min(24, width) px), the tick bar and the arrow.
void paintAccentMenuRow (juce::Graphics&, const juce::Rectangle<int>& area, bool highlighted, bool ticked,
                         bool hasSubMenu, const juce::String& text, const AccentMenuRowStyle&);

// A row's size as JUCE's menus size one: a separator 50 wide and half the standard height (10
// without one); any other row its text's width plus twice its height, which is the standard
// height or 1.3 times the font's. The text is measured as the rows draw it, in the font at its
// own height and in the face that draws it (OrluneFonts::forText), so a name in letters the font
// lacks gets the room its fallback letters take.
void popupMenuRowSize (const juce::Font&, const juce::String& text, bool isSeparator, int standardHeight, int& width,
                       int& height);

// A row's size in an accent-strip menu: a separator 50 wide and half the standard height,
// at least 4; any other row its text's width (in the face that draws it) plus 54, within
// 88 .. 360, and at least 20 high.
void accentMenuRowSize (const juce::Font&, const juce::String& text, bool isSeparator, int standardHeight,
                        int& width, int& height);

// The arrow of a row that opens a sub-menu: a small right-pointing triangle centred in the
// rightmost min(width, 18) px of the row's inner rectangle.
juce::Path makeSubMenuArrow (const juce::Rectangle<int>& innerRow);
} // namespace OrluneUI
