/*
 * Turns controls' requests into one floating readout box. showFor cleans the texts and checks who
 * holds the drag or the grace period; a hover is then parked until timerCallback finds it due,
 * while the other triggers go straight to commitShow, which refreshes the texts, places the box
 * and shows it. The box leaves through hideImmediately, called directly or by the timer once the
 * time set in hideWithGrace has passed. The drag owner, grace owner and active instance are
 * static, so what one overlay does decides what the next request to another may do.
 */
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include <cmath>

namespace
{
constexpr double hoverDelayMs = 150.0;
constexpr double graceMs = 150.0;
constexpr double textIntervalMs = 1000.0 / 12.0;
// The timers only poll; the due times decide. A hover due at 1150 ms shows on the first tick at or
// after that, so these intervals set how late a box may appear or hide.
constexpr int hoverTimerMs = 16;
constexpr int graceTimerMs = 33;

using Trigger = OrluneNativeReadoutOverlay::Trigger;

// Press, drag and release share a class so that the request key stays equal through a whole
// gesture: the placement lock and the text rate limit then carry over from one to the next.
int triggerClass (Trigger trigger) noexcept
{
    switch (trigger)
    {
        case Trigger::hover: return 0;
        case Trigger::dragOver: return 2;
        case Trigger::press:
        case Trigger::drag:
        case Trigger::release: break;
    }
    return 1;
}

bool takesDrag (Trigger trigger) noexcept
{
    return trigger == Trigger::press || trigger == Trigger::drag || trigger == Trigger::dragOver;
}

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
juce::Point<float> roundedHalfEven (juce::Point<float> p) noexcept
{
    return {std::nearbyint (p.x), std::nearbyint (p.y)};
}

// Rounded up so that the box is never a fraction of a pixel too narrow: 12.2 counts as 13.
float measuredWidth (const juce::Font& font, const juce::String& text)
{
    return text.isEmpty() ? 0.0f : std::ceil (font.getStringWidthFloat (text));
}
} // namespace

OrluneNativeReadoutOverlay::Clock& OrluneNativeReadoutOverlay::clockStorage()
{
    static Clock clock = &juce::Time::getMillisecondCounterHiRes;
    return clock;
}

double OrluneNativeReadoutOverlay::nowMs()
{
    return clockStorage()();
}

OrluneNativeReadoutOverlay*& OrluneNativeReadoutOverlay::activeOverlayStorage()
{
    // A raw pointer, unlike the owners below, so an instance must take itself out before it dies;
    // the destructor does so through hideImmediately.
    static OrluneNativeReadoutOverlay* active = nullptr;
    return active;
}

juce::Component::SafePointer<juce::Component>& OrluneNativeReadoutOverlay::dragOwnerStorage()
{
    static ComponentPointer owner;
    return owner;
}

juce::Component::SafePointer<juce::Component>& OrluneNativeReadoutOverlay::graceOwnerStorage()
{
    static ComponentPointer owner;
    return owner;
}

double& OrluneNativeReadoutOverlay::graceUntilMsStorage()
{
    // Read only after the grace owner was found non-null, so a time left over without an owner has
    // no effect.
    static double until = 0.0;
    return until;
}

OrluneNativeReadoutOverlay::OrluneNativeReadoutOverlay()
    : titleFont (OrluneFonts::bold (11.5f)),
      valueFont (OrluneFonts::bold (13.0f)),
      noteFont (OrluneFonts::regular (10.8f)),
      // The badge's capitals at 11 px rather than 9.5: smaller, an S blurs into a B and
      // "BASE" reads "BABE".
      badgeFont (OrluneFonts::bold (11.0f))
{
    setAlwaysOnTop (true);
    // The pointer must keep reaching the control underneath even where the box lies in its way.
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

OrluneNativeReadoutOverlay::~OrluneNativeReadoutOverlay()
{
    hideImmediately();
}

juce::String OrluneNativeReadoutOverlay::sanitiseLine (juce::String line)
{
    // The match is case-sensitive and also hits inside longer words. A line made up of these
    // phrases alone comes out empty, which showFor treats as a missing text.
    for (const auto* phrase : {"target-domain truth", "Native value drag", "base normalized", "contract"})
        line = line.replace (phrase, "");
    return line.trim();
}

void OrluneNativeReadoutOverlay::showFor (juce::Component& owner, juce::Component& host, juce::Point<float> anchor,
                                          juce::Rectangle<float> area, juce::String title, juce::String value,
                                          juce::String note, juce::String badge, juce::Colour accentColour,
                                          bool underlined, Trigger trigger, bool forceRefresh)
{
    if (OrluneReadouts::modeStorage() != OrluneReadouts::native)
    {
        hideImmediately();
        return;
    }

    Payload request;
    request.title = sanitiseLine (std::move (title));
    request.value = sanitiseLine (std::move (value));
    request.note = sanitiseLine (std::move (note));
    request.badge = sanitiseLine (std::move (badge));
    request.accentColour = accentColour.getAlpha() == 0 ? juce::Colours::white : accentColour;
    request.underlined = underlined;

    // A badge alone is not worth a box. A request without the three lines also takes down a box
    // that is already up.
    if (request.title.isEmpty() && request.value.isEmpty() && request.note.isEmpty())
    {
        hideImmediately();
        return;
    }

    const auto now = nowMs();
    auto& dragOwner = dragOwnerStorage();
    // Applies to every trigger, presses included. The pointer turns null when its component is
    // deleted, so a control that dies in mid-drag does not block the others.
    if (dragOwner != nullptr && dragOwner != &owner)
        return;

    if (trigger == Trigger::hover)
    {
        auto& graceOwner = graceOwnerStorage();
        if (graceOwner != nullptr && graceOwner != &owner && now < graceUntilMsStorage())
            return;

        // Further moves over the same control update the anchor and the texts but keep the due
        // time. With a first hover at 1000 ms the box is due at 1150, and a move at 1100 leaves it
        // there; starting over each time would hold the box back for as long as the pointer moves.
        const bool repeat = hoverPending && pendingOwner == &owner && pendingHost == &host;
        pendingOwner = &owner;
        pendingHost = &host;
        pendingAnchor = anchor;
        pendingArea = area;
        pendingPayload = std::move (request);
        hoverPending = true;
        if (!repeat)
            pendingDueMs = now + hoverDelayMs;
        startTimer (hoverTimerMs);
        return;
    }

    // A gesture also ends a grace period, whoever owns it. Only hovers are refused during grace,
    // so a press on another control gets here at once.
    if (takesDrag (trigger))
    {
        dragOwner = &owner;
        graceOwnerStorage() = nullptr;
        graceUntilMsStorage() = 0.0;
    }
    else if (dragOwner == &owner)
    {
        dragOwner = nullptr;
    }

    // A hover parked before the press would otherwise come due during the gesture and replace the
    // box with its older texts.
    cancelPendingHover();
    if (!isVisible())
        resetPlacement();
    commitShow (owner, host, anchor, area, request, trigger, forceRefresh || !isVisible());
}

void OrluneNativeReadoutOverlay::commitShow (juce::Component& owner, juce::Component& host,
                                             juce::Point<float> anchor, juce::Rectangle<float> area,
                                             const Payload& request, Trigger trigger, bool forceRefresh)
{
    const auto now = nowMs();
    auto& active = activeOverlayStorage();
    // This has to come before the state below is set: the other instance gives up the shared
    // values tied to its own owner as it hides.
    if (active != nullptr && active != this)
        active->hideImmediately();

    if (getParentComponent() != &host)
        host.addChildComponent (this);

    const RequestKey key {&owner, triggerClass (trigger)};
    const bool wasHidden = !isVisible() || alpha <= 0.001f || active != this;

    // Within 83.3 ms of the last change the old texts stay, together with their accent and
    // underline, but the box is still placed anew below. A change from hover to press alters the
    // key and so refreshes at once.
    const bool keepTexts = !wasHidden && !forceRefresh && key == currentKey && now - lastTextMs < textIntervalMs;
    if (!keepTexts)
    {
        setTexts (request);
        lastTextMs = now;
    }

    // Runs after setTexts, whose measured size it needs, and before currentKey and currentHost
    // change, because it compares them with the new request.
    placeBox (owner, host, anchor, area, trigger, key, wasHidden);

    currentOwner = &owner;
    currentHost = &host;
    currentKey = key;
    active = this;
    // Drops a hide still due from an earlier grace period; otherwise the timer would take down the
    // box just shown.
    hideAtMs = 0.0;
    if (graceOwnerStorage() == &owner)
    {
        graceOwnerStorage() = nullptr;
        graceUntilMsStorage() = 0.0;
    }

    toFront (false);
    setShownAlpha (1.0f);
    setVisible (true);
    repaint();
}

void OrluneNativeReadoutOverlay::setTexts (const Payload& request)
{
    // Compared before the payload is overwritten. The payload is copied even when the texts match,
    // since the accent or underline may differ and neither needs measuring.
    const bool sameTexts = request.title == payload.title && request.value == payload.value
                           && request.note == payload.note && request.badge == payload.badge;
    payload = request;
    if (sameTexts)
        return;

    // The title is measured as given; the upper-cased form is only drawn.
    layout.value = OrluneFonts::drawable (payload.value);
    layout.note = OrluneFonts::drawable (payload.note);
    layout.badge = OrluneFonts::drawable (payload.badge);
    layout.upperTitle = OrluneFonts::drawable (payload.title.toUpperCase());
    layout.drawnTitleFont = OrluneFonts::forText (titleFont, layout.upperTitle);
    layout.drawnValueFont = OrluneFonts::forText (valueFont, layout.value);
    layout.drawnNoteFont = OrluneFonts::forText (noteFont, layout.note);
    const auto title = OrluneFonts::drawable (payload.title);
    const auto titleWidth = measuredWidth (OrluneFonts::forText (titleFont, title), title);
    const auto valueWidth = measuredWidth (layout.drawnValueFont, layout.value);
    const auto noteWidth = measuredWidth (layout.drawnNoteFont, layout.note);
    layout.badgeTextWidth = measuredWidth (badgeFont, layout.badge);

    // For a title 80 wide, a value 60 wide and no note, the content is 106; a badge text of 30
    // adds 58, and the margins of 30 make the box 194 wide. Without the badge it would be 136 and
    // is raised to 164.
    auto content = juce::jmax (titleWidth + 26.0f, valueWidth, noteWidth, 0.0f);
    if (payload.badge.isNotEmpty())
        content += layout.badgeTextWidth + 28.0f;
    layout.desiredSize = {juce::jlimit (164.0f, 316.0f, content + 30.0f), payload.note.isEmpty() ? 44.0f : 58.0f};
    ++textMeasureCount;
}

void OrluneNativeReadoutOverlay::placeBox (juce::Component& owner, juce::Component& host,
                                           juce::Point<float> anchor, juce::Rectangle<float> area, Trigger trigger,
                                           const RequestKey& key, bool wasHidden)
{
    // Rounding happens in the owner's coordinates, before the conversion. The converted corners
    // may change sides under a transform, hence the minima and maxima below.
    const auto toHost = [&] (juce::Point<float> p) { return host.getLocalPoint (&owner, roundedHalfEven (p)); };
    const auto a = toHost (area.getTopLeft());
    const auto b = toHost (area.getBottomRight());
    const auto control = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (a.x, b.x), juce::jmin (a.y, b.y),
                                                                      juce::jmax (a.x, b.x), juce::jmax (a.y, b.y));

    // A lock belongs to one owner, trigger class and host, and to one continuous showing. If any
    // of these changes, the box is placed afresh.
    if (!(key == currentKey) || wasHidden || currentHost != &host)
        resetPlacement();

    OrluneReadoutPlacement::Request request;
    request.anchor = toHost (anchor);
    request.avoid = OrluneReadoutPlacement::avoidRectangle (control);
    request.safe = OrluneReadoutPlacement::safeArea ((float)host.getWidth(), (float)host.getHeight());
    request.size = layout.desiredSize;
    request.locking = trigger != Trigger::hover;
    // Evaluated after the reset above, so a lock that was just cleared cannot match.
    request.lockMatches = placement.lockArmed && lockOwner == &owner && lockHost == &host && lockKey == key;

    OrluneReadoutPlacement::place (placement, request);

    if (request.locking && placement.placed)
    {
        lockOwner = &owner;
        lockHost = &host;
        lockKey = key;
    }

    // Without a valid placement the component keeps its previous bounds.
    if (placement.placed)
    {
        const auto& box = placement.targetBounds;
        const juce::Rectangle<int> bounds (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                                           juce::roundToInt (box.getWidth()), juce::roundToInt (box.getHeight()));
        if (getBounds() != bounds)
            setBounds (bounds);
    }
}

void OrluneNativeReadoutOverlay::timerCallback()
{
    const auto now = nowMs();

    if (hoverPending && now >= pendingDueMs)
    {
        // Copied out first, because cancelPendingHover clears the pointers.
        juce::Component* owner = pendingOwner;
        juce::Component* host = pendingHost;
        const auto anchor = pendingAnchor;
        const auto area = pendingArea;
        const auto request = pendingPayload;
        cancelPendingHover();
        if (!isVisible())
            resetPlacement();

        if (owner != nullptr && host != nullptr)
        {
            // Checked again although showFor did so: another control may have started a gesture or
            // a grace period during the delay.
            const auto& dragOwner = dragOwnerStorage();
            const auto& graceOwner = graceOwnerStorage();
            const bool refusedByDrag = dragOwner != nullptr && dragOwner != owner;
            const bool refusedByGrace = graceOwner != nullptr && graceOwner != owner && now < graceUntilMsStorage();
            if (!refusedByDrag && !refusedByGrace)
                commitShow (*owner, *host, anchor, area, request, Trigger::hover, true);
        }
    }

    // Comes after the hover step, since a hover shown on this same tick has set hideAtMs back to
    // zero and must stay up.
    if (hideAtMs > 0.0 && now >= hideAtMs)
    {
        hideImmediately();
        return;
    }

    if (!hoverPending && hideAtMs <= 0.0)
        stopTimer();
}

// Leaves no hover, timer or deadline behind, so nothing can bring the box back until the next
// showFor.
void OrluneNativeReadoutOverlay::hideImmediately()
{
    cancelPendingHover();
    stopTimer();
    hideAtMs = 0.0;
    setShownAlpha (0.0f);
    setVisible (false);

    auto& active = activeOverlayStorage();
    if (active == this)
        active = nullptr;

    // Shared ownership is given up only where it belongs to the control on display; another
    // control's drag or grace stays. It has to be done before currentOwner is cleared.
    if (currentOwner != nullptr)
    {
        if (graceOwnerStorage() == currentOwner)
        {
            graceOwnerStorage() = nullptr;
            graceUntilMsStorage() = 0.0;
        }
        if (dragOwnerStorage() == currentOwner)
            dragOwnerStorage() = nullptr;
    }

    resetPlacement();
    currentOwner = nullptr;
    currentHost = nullptr;
    currentKey = {};
}

// The drag ends at once, but the box lingers: called at 1000 ms, it hides on the first tick from
// 1150 on. If the same owner shows again before that, commitShow cancels the hide.
void OrluneNativeReadoutOverlay::hideWithGrace (juce::Component& owner)
{
    cancelPendingHover();
    if (dragOwnerStorage() == &owner)
        dragOwnerStorage() = nullptr;
    // Frees the lock without moving the box, so the next request chooses its place anew.
    resetPlacement();

    if (isVisible() || alpha > 0.0f)
    {
        const auto now = nowMs();
        setShownAlpha (1.0f);
        repaint();
        graceOwnerStorage() = &owner;
        graceUntilMsStorage() = now + graceMs;
        hideAtMs = now + graceMs;
        startTimer (graceTimerMs);
    }
    else if (activeOverlayStorage() == this)
    {
        activeOverlayStorage() = nullptr;
    }
}

bool OrluneNativeReadoutOverlay::isLockedBoundsStillValid (juce::Rectangle<float> box, PlacementSlot slot,
                                                           juce::Rectangle<float> safeArea,
                                                           juce::Rectangle<float> avoid,
                                                           juce::Point<float> desiredSize) const
{
    return OrluneReadoutPlacement::isLockedBoundsStillValid (box, slot, safeArea, avoid, desiredSize);
}

void OrluneNativeReadoutOverlay::cancelPendingHover()
{
    hoverPending = false;
    pendingDueMs = 0.0;
    pendingOwner = nullptr;
    pendingHost = nullptr;
}

// The lock's owner, host and key go with the placement state; a lock is valid only when all of
// them agree.
void OrluneNativeReadoutOverlay::resetPlacement()
{
    placement.reset();
    lockOwner = nullptr;
    lockHost = nullptr;
    lockKey = {};
}

void OrluneNativeReadoutOverlay::setShownAlpha (float newAlpha)
{
    alpha = newAlpha;
    setAlpha (newAlpha);
}
