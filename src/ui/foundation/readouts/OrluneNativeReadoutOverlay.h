#pragma once

#include "ui/foundation/readouts/ReadoutPlacement.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The small floating box that shows a control's name, value and an optional note while the
// user hovers over, presses, drags or releases it. A control asks its overlay to show a
// request; the overlay decides whether and when the box shows, where it sits (beside the
// control, never over it) and when it hides.
//
// Many instances may exist, but only one is on screen at a time, and during a gesture only
// the control that owns the gesture shows a readout: four process-wide values shared by all
// instances enforce that. Owners and hosts are held as safe pointers: a control or host that
// is deleted while its request waits, while it holds the drag or while its box is locked
// counts as gone, and its requests are dropped.
//
// Times come from a replaceable clock (clockStorage), so tests step time by hand and call
// timerCallback themselves. Message thread only.
class OrluneNativeReadoutOverlay : public juce::Component,
                                   public juce::Timer
{
public:
    // Why a readout is requested. A hover shows after a 150 ms delay; the others show at once.
    // press, drag and dragOver make the owner the drag owner; release gives it back.
    enum class Trigger : int
    {
        hover = 0,    // the pointer moves over the control
        press = 1,    // mouse down or slider drag start
        drag = 2,     // mouse drag or a value change during a gesture
        dragOver = 3, // a dragged modulation source over a modulatable knob
        release = 4   // mouse up or slider drag end, usually followed by hideWithGrace
    };

    using PlacementSlot = OrluneReadoutPlacement::Slot;

    // The texts of one readout.
    struct Payload
    {
        juce::String title;  // line 1, the control's name; drawn upper-cased
        juce::String value;  // line 2
        juce::String note;   // line 3, optional; makes the box taller
        juce::String badge;  // a short tag in a framed badge at the top right
        juce::Colour accentColour {juce::Colours::white}; // outline, marker, badge frame, underline
        bool underlined = false; // muted outline and note, plus an accent underline
    };

    // Milliseconds; the default reads juce::Time::getMillisecondCounterHiRes.
    using Clock = double (*)();
    static Clock& clockStorage();
    static double nowMs();

    // The process-wide values: the instance on screen, the control holding the readout during
    // a gesture, the control whose readout is in its grace period and when that period ends.
    static OrluneNativeReadoutOverlay*& activeOverlayStorage();
    static juce::Component::SafePointer<juce::Component>& dragOwnerStorage();
    static juce::Component::SafePointer<juce::Component>& graceOwnerStorage();
    static double& graceUntilMsStorage();

    OrluneNativeReadoutOverlay();
    ~OrluneNativeReadoutOverlay() override;

    // Asks for a readout of `owner`, placed in `host` next to `anchor` and clear of `area`
    // (both in the owner's coordinates). Texts of the same owner and trigger class change at
    // most twelve times a second unless `forceRefresh` is set.
    void showFor (juce::Component& owner, juce::Component& host, juce::Point<float> anchor,
                  juce::Rectangle<float> area, juce::String title, juce::String value, juce::String note,
                  juce::String badge, juce::Colour accentColour, bool underlined, Trigger trigger,
                  bool forceRefresh);

    // Hides the box now and gives up every ownership this instance holds.
    void hideImmediately();

    // Ends the owner's gesture: the box stays fully visible for 150 ms, then hides; other
    // controls' hovers wait until then.
    void hideWithGrace (juce::Component& owner);

    // The line without the phrases that must never reach the user, trimmed.
    static juce::String sanitiseLine (juce::String line);

    bool isLockedBoundsStillValid (juce::Rectangle<float> box, PlacementSlot slot, juce::Rectangle<float> safeArea,
                                   juce::Rectangle<float> avoid, juce::Point<float> desiredSize) const;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // For the clients' tests and the benchmark: the texts on display, the slot of the box,
    // whether a hover waits, and how often texts were measured.
    const Payload& getPayload() const noexcept { return payload; }
    PlacementSlot getPlacementSlot() const noexcept { return placement.slot; }
    bool isHoverPending() const noexcept { return hoverPending; }
    int getTextMeasureCount() const noexcept { return textMeasureCount; }

private:
    using ComponentPointer = juce::Component::SafePointer<juce::Component>;

    // The owner of a committed request with its trigger class (hover 0; press, drag and
    // release 1; dragOver 2). A key whose owner is gone equals no key.
    struct RequestKey
    {
        ComponentPointer owner;
        int triggerClass = 0;

        bool operator== (const RequestKey& other) const noexcept
        {
            return owner != nullptr && owner == other.owner && triggerClass == other.triggerClass;
        }
    };

    // What the texts on display measure: taken only when the texts change. The lines are
    // kept as drawn (OrluneFonts::drawable), with the fonts that draw them (a macro's label
    // is the user's text: OrluneFonts::forText).
    struct TextLayout
    {
        juce::String upperTitle, value, note, badge;
        juce::Font drawnTitleFont, drawnValueFont, drawnNoteFont;
        juce::Point<float> desiredSize {164.0f, 44.0f};
        float badgeTextWidth = 0.0f;
    };

    void commitShow (juce::Component& owner, juce::Component& host, juce::Point<float> anchor,
                     juce::Rectangle<float> area, const Payload& request, Trigger trigger, bool forceRefresh);
    void placeBox (juce::Component& owner, juce::Component& host, juce::Point<float> anchor,
                   juce::Rectangle<float> area, Trigger trigger, const RequestKey& key, bool wasHidden);
    void setTexts (const Payload& request);
    void cancelPendingHover();
    void resetPlacement();
    void setShownAlpha (float newAlpha);

    // Fonts built once per overlay, not per paint.
    const juce::Font titleFont, valueFont, noteFont, badgeFont;

    Payload payload;
    TextLayout layout;
    int textMeasureCount = 0;
    ComponentPointer currentOwner, currentHost;
    RequestKey currentKey;

    bool hoverPending = false;
    ComponentPointer pendingOwner, pendingHost;
    juce::Point<float> pendingAnchor;
    juce::Rectangle<float> pendingArea;
    Payload pendingPayload;
    double pendingDueMs = 0.0;

    float alpha = 0.0f;
    double hideAtMs = 0.0;
    double lastTextMs = -100000.0;

    OrluneReadoutPlacement::State placement;
    ComponentPointer lockOwner, lockHost;
    RequestKey lockKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneNativeReadoutOverlay)
};
