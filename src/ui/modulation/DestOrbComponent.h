#pragma once

#include "ui/foundation/drawing/OrluneIconography.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// One round destination orb of the matrix page's footer, standing for one destination id. A
// source dropped on it (an int source id) asks the processor for a route from that source to
// the destination; dragged more than 3 px it starts a drag of {"kind": "destination",
// "destId": id}, which a route row takes as its destination. It paints a gem whose brightness
// tells whether routes reach it (the page writes `routeCount`) with either a glyph chosen
// from its name or its two-letter code. No timer: the cluster and the page repaint it.
// Message thread.
class DestOrbComponent : public juce::Component, public juce::DragAndDropTarget
{
public:
    enum class VisualState
    {
        Idle,     // no routes, not highlighted
        Hover,    // highlighted, no routes
        Routed,   // at least one route
        Dragging, // the orb is being dragged
    };

    // What a paint draws for the current state, at one moment.
    struct Look
    {
        VisualState state = VisualState::Idle;
        float bodyAlpha = 0.0f;
        float ringAlpha = 0.0f, ringThickness = 0.0f;
        float glyphIntensity = 0.0f;
        bool spokes = false;
        float spokeThickness = 0.0f;
        juce::uint8 spokeAlpha = 0;
    };

    DestOrbComponent (MirewhelpAudioProcessor&, int destId, const juce::String& code, const juce::String& label,
                      juce::Colour colour);
    ~DestOrbComponent() override;

    // Under the mouse (or dragging it) or under a dragged source.
    bool isHighlighted() const;
    // Routed with routes; else Hover while highlighted; else Idle. A started drag keeps
    // Dragging until the press ends.
    void updateVisualState();
    // The two pulses at `seconds`: q = sin(0.75 s) drives body and gloss, u = sin(1.4 s) / 2 + 1/2
    // the glyph's backdrop and a routed glyph.
    struct Pulse
    {
        float q = 0.0f, u = 0.0f;
    };
    static Pulse pulseAt (double seconds) noexcept;
    // The look at `seconds` (the pulse's clock) for the current state.
    Look computeLook (double seconds) const { return computeLook (pulseAt (seconds)); }
    Look computeLook (Pulse) const;
    // The glyph for the code and label: the first of the name rules that matches.
    static OrluneIconography::GlyphArchetype chooseGlyph (const juce::String& code, const juce::String& label);

    // The gem's area, the glyph's and the code's in a w x h orb.
    static juce::Rectangle<float> gemArea (int w, int h) noexcept;
    static juce::Rectangle<float> glyphArea (juce::Rectangle<float> gem) noexcept;
    static juce::Rectangle<int> codeArea (juce::Rectangle<float> gem) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    MirewhelpAudioProcessor& processor;
    const int destId;
    const juce::String code;  // drawn while labels show
    const juce::String label; // the glyph's key and the footer's tooltip
    const juce::Colour colour;
    const OrluneIconography::GlyphArchetype glyph;
    bool isDragOver = false;
    int routeCount = 0; // written by the matrix page every tick
    VisualState visualState = VisualState::Idle;
    bool showLabel = false; // the code instead of the glyph
    bool dragStarted = false;

private:
    void paintOrb (juce::Graphics&, Pulse, double seconds) const;
    void paintGem (juce::Graphics&, juce::Rectangle<float> area, const Look&, Pulse, double seconds) const;
    // The gem's layers: under the spokes (shadow and body), the spokes, and over them (rim and
    // gloss).
    void paintGemBase (juce::Graphics&, juce::Rectangle<float> area, const Look&) const;
    void paintSpokes (juce::Graphics&, juce::Rectangle<float> area, const Look&, double seconds) const;
    void paintGemTop (juce::Graphics&, juce::Rectangle<float> area, const Look&, Pulse) const;
    void paintZOZIcon (juce::Graphics&, juce::Rectangle<float> area, const Look&, Pulse) const;
    void paintLabel (juce::Graphics&, juce::Rectangle<float> area) const;

    const juce::Font codeFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestOrbComponent)
};
