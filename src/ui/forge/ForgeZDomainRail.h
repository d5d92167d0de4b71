#pragma once

#include "ui/forge/ForgePanel.h"

// The strip under the pad that picks the Z range baked across the table: a "Z DOMAIN"
// caption, the range's ends in percent, a track with the selected window between two
// brackets, a diamond at the preview position and the LINK WT switch. It keeps its own copy
// of the values, reports every user change through its callbacks and takes the panel's
// values back through the setters. Drags: a bracket moves its end (Shift: a fifth of the
// pointer travel), Alt inside the window moves the window, elsewhere on the track the press
// scrubs the preview; a double-click resets the range to 0..1. Message thread.
class ForgePanel::ForgeZDomainRail : public juce::Component, public juce::TooltipClient
{
public:
    // What a report of the rail comes from.
    enum ChangeGesture
    {
        PreviewBegin = 0, // a press that starts a scrub, with the preview before it
        PreviewMove = 1,  // the preview moved during the scrub
        PreviewEnd = 2,   // the scrub's release
        RangeDrag = 3,    // the range changed during a drag
        RangeCommit = 4,  // the release of a drag that changed the range; the double-click reset
    };

    // The part of the rail under the pointer or held by a drag.
    enum RailPart
    {
        None = 0,
        StartBracket = 1,
        EndBracket = 2,
        Window = 3,
        Preview = 4,
        LinkToggle = 5,
    };

    explicit ForgeZDomainRail (const OrluneUI::ForgeMaterial& initialMaterial);

    // Both limited to 0..1, the smaller as the start; repaints when an end moved. No report.
    void setRange (float start, float end);
    // Limited to 0..1; repaints when it moved. No report.
    void setPreview (float value);
    void setMaterial (const OrluneUI::ForgeMaterial& newMaterial);

    // The part at a point of the rail; `alt` lets a press inside the window take the window.
    int hitTestPart (juce::Point<float> position, bool alt) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    // Nothing below 120 x 20 px.
    void paint (juce::Graphics&) override;
    void resized() override;
    // The held part's text, else the hovered part's, else the rail's.
    juce::String getTooltip() override;
    // What the bubble over a held bracket or diamond reads ("Z 0.250", "Preview 50%"); empty
    // while neither is held.
    juce::String dragBubbleText() const;

    std::function<void (float start, float end, ChangeGesture)> onRangeChanged;
    std::function<void (float preview, ChangeGesture)> onPreviewChanged;
    std::function<void (bool enabled)> onLinkToggled;

    OrluneUI::ForgeMaterial material; // every colour the rail paints
    juce::Rectangle<float> labelBounds, startValueBounds, trackBounds, endValueBounds, linkBounds;
    float zStart = 0.0f, zEnd = 1.0f; // 0 <= zStart <= zEnd <= 1
    float zPreview = 0.5f;            // 0 at zStart, 1 at zEnd
    bool linkEnabled = true;          // LINK WT: the preview also moves the wavetable position
    int hoverPart = None;
    int dragPart = None;
    float dragStartPosition = 0.0f;                // track position of the press
    float dragStartValue = 0.0f;                   // the held bracket's value at the press
    std::pair<float, float> dragStartRange{0.0f, 1.0f};
    bool rangeMovedInDrag = false;

private:
    // One bracket at x; the start bracket opens to the right, the end bracket to the left.
    void drawHandle (juce::Graphics&, float x, bool active, bool isStart, juce::Colour fill, juce::Colour outline,
                     bool light) const;
    void updateCursor();
    // 0..1 along the track; 0 without a track.
    float trackPosition (float x) const;
    // Sets the preview from a track position; true when it moved.
    bool setPreviewFromTrack (float t);
    float bracketX (float z) const;

    const juce::Font captionFont, readoutFont, switchFont, bubbleFont;
};
