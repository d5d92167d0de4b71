#pragma once

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/SourceDetailRequest.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

// A small round control standing for one modulation source (an LFO, an envelope, velocity,
// note, arpeggiator position, the mod wheel). Its centre is the source's drag handle: a left
// press there moved more than 3 px starts a drag from the nearest DragAndDropContainer whose
// description is the source id as a bare int var. Its ring shows and edits the orb's value
// (a drag, 180 px for the whole range, or the wheel), which the subclass maps onto one of its
// source's parameters; orbs without a value ignore the ring. Each ring drag (press to release)
// and each wheel step is one edit of the sound, one undo step when the value moved; what the
// subclass writes or locks during it belongs to that step. A right click (or a Ctrl-click)
// opens the menu the subclass fills; a left double click asks the owner to open the source's
// editor when the orb has a handler.
//
// Hit tests and painting share three squares of the orb's size: the circle square (the
// largest centred square, inset 3 px), the centre square (inset 22 % of the circle) and the
// ring zone between them. An orb under 6 px has an empty circle and takes no gesture.
//
// Two styles: the standard one with a preview picture and a label below, and a compact one
// with a short caption in the centre. No timer: the orb repaints on mouse activity and when
// its value changes. The base does not watch parameters: a subclass with a value follows its
// own and shows what they hold through showParameterValue, so after an undo, a preset load or
// a change from the host the ring draws what plays and the next drag starts there. Message
// thread only.
class SourceOrb : public juce::Component
{
public:
    using DetailHandler = std::function<void (const SourceDetailRequest&)>;

    // The squares the hit tests and the painting use, in the orb's coordinates.
    struct Geometry
    {
        juce::Rectangle<float> circle, centre;
    };

    // The orb's size is 32 x 32 until its owner lays it out.
    SourceOrb (juce::AudioProcessorValueTreeState& parameters, int sourceId, juce::Colour colour, juce::String label,
               SourceDetailRequest::Kind detailKind, int detailIndex, DetailHandler onDetailRequest);
    ~SourceOrb() override;

    // The value changed during a gesture (0..1).
    virtual void onMacroChanged (float newValue) = 0;
    // A value gesture (a ring drag, or one wheel step) begins or ends; both run inside the
    // gesture's edit.
    virtual void onMacroGestureBegin() {}
    virtual void onMacroGestureEnd() {}
    // The centre picture of the standard style.
    virtual void paintPreview (juce::Graphics&, juce::Rectangle<float> area) = 0;
    // The context menu and its chosen item.
    virtual void buildContextMenu (juce::PopupMenu&) {}
    virtual void handleContextMenuResult (int) {}

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    // Both repaint the orb (the style only when it changes).
    void setCompactStyle (bool compact);
    void setCompactCaption (const juce::String& caption);

    Geometry getGeometry() const noexcept;
    // The circle square holds the point (the centre included), and the centre square does.
    bool isInCircle (juce::Point<float> position) const noexcept;
    bool isInCentre (juce::Point<float> position) const noexcept;

    // The colour the orb paints on: its own look's background in the standard style, the
    // nearest themed ancestor's in the compact one.
    juce::Colour getBaseColour() const;

    juce::AudioProcessorValueTreeState& valueTreeState;
    const std::int32_t sourceId;
    const juce::Colour colour;
    const juce::String label;
    const SourceDetailRequest::Kind detailKind;
    const std::int32_t detailIndex; // -1 without an editor
    DetailHandler onDetailRequest;  // may be empty
    float value = 0.5f;
    bool macroEnabled = true;
    bool hovered = false;
    bool valueGestureActive = false;
    bool dragArmed = false;
    bool compactStyle = false;
    juce::String compactCaption;
    float gestureStartValue = 0.5f;
    juce::Point<float> mouseDownPosition;
    // The ring drag's edit, open from the press to the release (or the orb's end).
    std::optional<orlune::ui::SoundEdit> valueEdit;

protected:
    // Shows the value the orb's parameters hold now (0..1): repaints when it moved. A ring drag
    // in progress keeps the value it follows the pointer with.
    void showParameterValue (float newValue);

private:
    // Pixels of ring travel that span the whole value range, and the value one wheel unit moves.
    static constexpr float dragPixelsPerRange = 180.0f;
    static constexpr float wheelStep = 0.08f;

    void showContextMenu();
    void setValueFromGesture (float newValue);
    // Ends a ring drag still open: the subclass's gesture end, then the edit.
    void endValueGesture();
    void paintStandard (juce::Graphics&, const Geometry&, juce::Colour base);
    void paintCompact (juce::Graphics&, const Geometry&, juce::Colour base);
    void strokeValueArc (juce::Graphics&, const Geometry&, float thickness, juce::Colour) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceOrb)
};
