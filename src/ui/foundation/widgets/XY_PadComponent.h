#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A two-dimensional control: a pad holding one position (x, y each 0..1, x = 0 at the left,
// y = 0 at the top) that a press or drag anywhere on it sets. A mandala puck marks the
// position, coloured by the blend of four corner colours there and its complementary hue.
// A press with Ctrl (Command) or the middle button is a gesture of its own: it calls
// `onCommandClick` and flashes the pad. The pad draws a plain look from the look-and-feel
// or, with `PadStyle::styled`, a look from its owner's colours. Message thread.
class XY_PadComponent : public juce::Component, public juce::Timer
{
public:
    // The colours of the styled look and of the themed puck.
    struct PadStyle
    {
        juce::Colour backgroundStart{0xFF12141Au}; // gradient at the top-left corner
        juce::Colour backgroundEnd{0xFF0F1117u};   // gradient at the bottom-right corner
        juce::Colour outline{0x1AFFFFFFu};         // drawn at 0.84 of its alpha
        juce::Colour topHighlight{0x0DFFFFFFu};    // drawn at 0.86 of its alpha
        juce::Colour insetOutline{0xDBFFFFFFu};    // only its red, green and blue are used
        juce::Colour crosshair{0x24D05C00u};
        juce::Colour flash{0xFFFF8C00u};
        juce::Colour puckGlow{0x5C000000u};
        juce::Colour puckGlowMix{0x70000000u};
        float puckFactorA = 1.0f; // the puck appearance's line alpha, / 1.32
        float puckFactorB = 1.0f; // the puck appearance's glow alpha, / 0.44
        bool styled = false;

        bool operator== (const PadStyle&) const = default;
    };

    XY_PadComponent();
    ~XY_PadComponent() override;

    // Called after every press or drag step that sets the position.
    std::function<void()> onPositionChanged;
    // Called on a press with Ctrl (Command) or the middle button.
    std::function<void()> onCommandClick;
    // Called on the release of a drag that moved the position.
    std::function<void()> onDragFinished;

    // Stores the position clamped to 0..1 and moves the puck; calls no callback.
    void setPadPosition (float newX, float newY);
    float getPadX() const noexcept { return x; }
    float getPadY() const noexcept { return y; }

    void setCornerColours (juce::Colour topLeft, juce::Colour topRight, juce::Colour bottomLeft,
                           juce::Colour bottomRight);
    // Stores the style and recolours the puck; repaints when the style changed. A styled look
    // with an opaque background makes the pad opaque: what lies under it is not painted again
    // when the puck turns.
    void setPadStyle (const PadStyle& newStyle);
    const PadStyle& getPadStyle() const noexcept { return style; }

    MandalaVisualizer& getPuck() noexcept { return puck; }

    // Recolours the puck from the corner colours at the current position.
    void updateVisuals();
    // Hidden while dragging, a copying cursor with Ctrl or the middle button, else the arrow.
    void updateCursorState (juce::ModifierKeys modifiers);

    // 1 right after a command click, falling by 0.08 per 16 ms tick.
    float getFlashAmount() const noexcept { return flashAmount; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    // Places the puck: a square of half the pad's smaller side, its travel the pad less that.
    void resized() override;
    // One step of the flash's fade.
    void timerCallback() override;

private:
    static bool isCommandGesture (const juce::ModifierKeys&);
    // Sets the position from a pointer position (pad coordinates) and reports it.
    void moveTo (juce::Point<int> pointer);
    // Shows the drag's cursor and moves to the pointer, unless the pad is under 2 px.
    void followPointer (const juce::MouseEvent&);
    void paintPlain (juce::Graphics&);
    void paintStyled (juce::Graphics&);
    void paintStyledBackground (juce::Graphics&);

    MandalaVisualizer puck;
    OrluneUI::LayerImageCache backgroundCache; // the styled look but the flash
    // The same look of an opaque pad, as an image copied row by row where the pad draws one to
    // one, and the key it was drawn for.
    juce::Image backgroundPixels;
    OrluneUI::LayerKey backgroundPixelsKey;
    PadStyle style;
    float x = 0.5f, y = 0.5f;
    juce::Colour topLeft = juce::Colours::grey, topRight = juce::Colours::grey;
    juce::Colour bottomLeft = juce::Colours::grey, bottomRight = juce::Colours::grey;
    float flashAmount = 0.0f;
    bool dragging = false;
    bool movedDuringDrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XY_PadComponent)
};
