/*
 * Shows a floating help card for one record, with an overview and up to three further tabs.
 * `selectState` chooses the text and link, `layoutAtAnchor` derives the card's size from them, and
 * `resized` splits that size into the areas `paint` draws in. `attachTo` places the card near its
 * anchor, listens for presses in the parent and starts the fade-in. Closing runs through
 * `dismiss`, whose fade-out ends in `delete this`, so the card must be created with `new` and must
 * not be used afterwards. One timer drives both fades.
 */
#include "ui/editor/FeatureHelpCallout.h"

#include "ui/editor/FeatureHelpCatalog.h"
#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/drawing/OrluneIconography.h"

namespace
{
const juce::Colour kOrluneBlack (0xff12141a);
const juce::Colour kPanelBlack (0xff171b21);
const juce::Colour kStealthOrange (0xffff8c00);
const juce::Colour kSoftText (0xffb8bec8);
const juce::Colour kRule (0xff58616d);

constexpr int kMargin = 12;
constexpr int kInset = 17;        // content inset on every side
constexpr int kHeaderHeight = 64; // badge, title and headline
constexpr int kBulletRow = 32;
constexpr int kMaxBullets = 6;
constexpr int kMinBodyHeight = 58;
constexpr double kFadeInMs = 90.0;
constexpr double kFadeOutMs = 80.0;

juce::String fromUtf8 (const char* utf8)
{
    // Text fields of a record may be null; they then count as empty.
    return utf8 != nullptr ? juce::String::fromUTF8 (utf8) : juce::String();
}

juce::Colour withAlphaByte (juce::Colour colour, int alpha)
{
    // The cast selects the JUCE overload that takes 0..255 rather than the one that takes a 0..1
    // float.
    return colour.withAlpha ((juce::uint8)alpha);
}

// Measuring and drawing both go through this function, so wrapping and the extra line spacing are
// the same in each. A different font or width at one of them would make the reserved height wrong.
juce::TextLayout layoutText (const juce::String& content, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setLineSpacing (2.0f);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (content, font, colour);
    juce::TextLayout layout;
    layout.createLayout (attributed, width);
    return layout;
}

// Height of a paragraph wrapped at `width` in the body font, at least 58 px.
int helpBodyHeight (const juce::String& content, int width)
{
    // There is nothing to wrap, so the minimum height stands in.
    if (width <= 0 || content.isEmpty())
        return kMinBodyHeight;
    const auto layout = layoutText (content, OrluneFonts::regular (13.5f), juce::Colours::white, (float)width);
    // Rounded up with 4 px to spare, so that the last line fits in the whole-pixel area.
    return juce::jmax (kMinBodyHeight, (int)std::ceil (layout.getHeight()) + 4);
}

// Wraps the text at the area's width from its top-left corner; lines below the area are
// drawn too.
void drawWrappedText (juce::Graphics& g, const juce::String& content, juce::Rectangle<int> area, const juce::Font& font,
                      juce::Colour colour)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0 || content.isEmpty())
        return;
    const auto layout = layoutText (content, font, colour, (float)area.getWidth());
    layout.draw (g, juce::Rectangle<float> ((float)area.getX(), (float)area.getY(), (float)area.getWidth(),
                                            juce::jmax ((float)area.getHeight(), layout.getHeight())));
}

int tabCountOf (const orlune::help::FeatureHelpRecord& record)
{
    // Limits the loops and array accesses to three record tabs, which with the overview makes at
    // most four buttons.
    return juce::jlimit (0, 3, (int)record.tabCount);
}
} // namespace

// ---- Buttons --------------------------------------------------------------------------

FeatureHelpCallout::TabButton::TabButton (const juce::String& caption)
    : juce::Button ("Help section")
    , label (caption)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FeatureHelpCallout::TabButton::setLabel (const juce::String& caption)
{
    label = caption;
    repaint();
}

void FeatureHelpCallout::TabButton::setActive (bool shouldBeActive)
{
    // `selectState` calls this on every tab, so the ones that keep their state skip the repaint.
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    repaint();
}

void FeatureHelpCallout::TabButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    // The half-pixel inset puts a 1 px outline on whole pixels, keeping it sharp and inside the
    // bounds.
    const juce::Rectangle<float> plate (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    // Hover and press adjust the active or inactive base colour one after the other, so a pressed
    // tab under the mouse gets both.
    auto fill = active ? kPanelBlack.brighter (0.045f) : kPanelBlack.darker (0.05f);
    if (highlighted)
        fill = fill.brighter (0.05f);
    if (down)
        fill = fill.darker (0.08f);
    g.setColour (withAlphaByte (fill, active ? 0xfa : 0xd6));
    g.fillRoundedRectangle (plate, 4.0f);

    if (active)
    {
        g.setColour (withAlphaByte (kStealthOrange, 0x7a));
        g.drawRoundedRectangle (plate, 4.0f, 1.0f);
        g.setColour (withAlphaByte (kStealthOrange, 0xe0));
        // A thin orange line along the bottom edge marks the active tab in addition to its
        // outline.
        g.fillRoundedRectangle (6.5f, h - 2.5f, juce::jmax (1.0f, w - 13.0f), 1.0f, 0.5f);
    }
    else
    {
        g.setColour (withAlphaByte (juce::Colours::white, highlighted ? 0x2e : 0x14));
        g.drawRoundedRectangle (plate, 4.0f, 0.8f);
    }

    g.setColour (withAlphaByte (juce::Colours::white, active ? 0xf0 : 0xa8));
    g.setFont (OrluneFonts::make (11.5f, active));
    // The caption stays on one line and may be squeezed to 86 % of its width before it is
    // shortened.
    g.drawFittedText (label, juce::Rectangle<int> (5, 0, getWidth() - 10, getHeight()), juce::Justification::centred, 1,
                      0.86f);
}

FeatureHelpCallout::CloseButton::CloseButton()
    : juce::Button ("Close help")
{
    setTooltip ("Close");
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FeatureHelpCallout::CloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    g.setColour (withAlphaByte (juce::Colours::white, down ? 0xf2 : (highlighted ? 0xe0 : 0x9e)));
    const float thickness = highlighted ? 1.8f : 1.4f;
    // `resized` makes the button 24 px square, so the cross runs from 6 to 18 while the whole
    // square takes clicks.
    g.drawLine (6.0f, 6.0f, w - 6.0f, h - 6.0f, thickness);
    g.drawLine (w - 6.0f, 6.0f, 6.0f, h - 6.0f, thickness);
}

FeatureHelpCallout::LearnMoreButton::LearnMoreButton()
    : juce::Button ("Open help destination")
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FeatureHelpCallout::LearnMoreButton::setLabel (const juce::String& caption)
{
    label = caption;
    // The component name follows the visible caption, which `paintButton` takes from `label`.
    setName (caption);
    repaint();
}

void FeatureHelpCallout::LearnMoreButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const juce::Rectangle<float> plate (0.5f, 0.5f, (float)getWidth() - 1.0f, (float)getHeight() - 1.0f);
    auto fill = down ? kStealthOrange.darker (0.12f) : (highlighted ? kStealthOrange.brighter (0.08f) : kStealthOrange);
    g.setColour (withAlphaByte (fill, 0xf5));
    g.fillRoundedRectangle (plate, 6.0f);
    g.setColour (withAlphaByte (juce::Colours::white, 0x73));
    g.drawRoundedRectangle (plate, 6.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (OrluneFonts::bold (15.0f));
    g.drawText (label, juce::Rectangle<int> (12, 0, getWidth() - 24, getHeight()), juce::Justification::centred, false);
}

// ---- The card -------------------------------------------------------------------------

FeatureHelpCallout::FeatureHelpCallout (const orlune::help::FeatureHelpRecord& helpRecord,
                                        const juce::String& initialStateKey)
    : record (helpRecord)
{
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { dismiss(); };

    // Added without being shown; `selectState` makes it visible once it has found a usable link.
    addChildComponent (learnMoreButton);
    learnMoreButton.onClick = [this]
    {
        if (learnMoreUrl.isNotEmpty())
            orlune::ui::openUrlInBrowser (learnMoreUrl);
    };

    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    // Keeps Tab key traversal among the card's own buttons.
    setFocusContainerType (FocusContainerType::focusContainer);
    // Invisible until the timer raises the alpha, so the card does not flash at full strength when
    // it is added to the parent.
    setAlpha (0.0f);

    const int tabCount = tabCountOf (record);
    // Slot 0 is the overview and slot k shows `record.tabs[k - 1]`, hence the `<=`. The same
    // offset by one returns in `selectState`.
    for (int slot = 0; slot <= tabCount; ++slot)
    {
        tabs[(size_t)slot] = std::make_unique<TabButton> (slot == 0 ? juce::String ("Overview")
                                                                    : fromUtf8 (record.tabs[(size_t)slot - 1].label));
        addAndMakeVisible (*tabs[(size_t)slot]);
        tabs[(size_t)slot]->onClick = [this, slot] { selectState (slot); };
    }

    // The first tab with a matching key wins. An empty or unknown key leaves 0, the overview.
    int initial = 0;
    if (initialStateKey.isNotEmpty())
        for (int k = 0; k < tabCount && initial == 0; ++k)
            if (initialStateKey == fromUtf8 (record.tabs[(size_t)k].key))
                initial = k + 1;
    // Without a parent there is no layout yet, so this call settles text, link and active tab;
    // `attachTo` supplies the position and size.
    selectState (initial);
}

FeatureHelpCallout::~FeatureHelpCallout()
{
    // Also covers a card deleted without `dismissImmediately`: the parent must not keep a listener
    // that no longer exists.
    stopTimer();
    detachFromParentMouse();
}

const char* FeatureHelpCallout::shownBody() const
{
    // A null `activeState` means the overview, whose texts are in the record itself.
    return activeState != nullptr ? activeState->body : record.body;
}

int FeatureHelpCallout::shownBulletCount() const
{
    // Sets the number of rows for layout and painting alike and bounds the index given to
    // `shownBullet`.
    return juce::jlimit (0, kMaxBullets,
                         activeState != nullptr ? (int)activeState->bulletCount : (int)record.bulletCount);
}

// Does not check `index`; callers keep it below `shownBulletCount`.
const char* FeatureHelpCallout::shownBullet (int index) const
{
    return activeState != nullptr ? activeState->bullets[(size_t)index] : record.bullets[(size_t)index];
}

// The order matters: the state and link must be settled before the layout, since body, bullets and
// link button all affect the card's height.
void FeatureHelpCallout::selectState (int index)
{
    const int tabCount = tabCountOf (record);
    stateIndex = juce::jlimit (0, tabCount, index);
    activeState = stateIndex >= 1 ? &record.tabs[(size_t)stateIndex - 1] : nullptr;

    for (size_t slot = 0; slot < tabs.size(); ++slot)
        if (tabs[slot] != nullptr)
            tabs[slot]->setActive ((int)slot == stateIndex);

    juce::String url;
    // Hiding the link takes precedence over a tab's own address, and that over the record's. A tab
    // without an address therefore falls back to the record's link.
    if (activeState != nullptr && activeState->hideLearnMore)
        url = {};
    else if (activeState != nullptr && fromUtf8 (activeState->learnMoreUrl).isNotEmpty())
        url = fromUtf8 (activeState->learnMoreUrl);
    else
        url = fromUtf8 (record.learnMoreUrl);
    // Only an "https:" address is offered; anything else counts as no link.
    learnMoreUrl = orlune::ui::isBrowsableUrl (url) ? url : juce::String();

    // The caption comes from the record even when the link belongs to a tab.
    learnMoreButton.setLabel (record.learnMoreLabel != nullptr ? fromUtf8 (record.learnMoreLabel)
                                                               : juce::String ("Open Manual"));
    learnMoreButton.setVisible (learnMoreUrl.isNotEmpty());

    layoutAtAnchor (true);
    // `setBounds` calls `resized` only when the size changes. Two tabs can need the same card size
    // but different body and bullet areas, so the areas are recomputed here in any case.
    resized();
    repaint();
}

void FeatureHelpCallout::attachTo (juce::Component& parent, juce::Component& anchor)
{
    parent.addAndMakeVisible (this);
    // Drops an earlier registration first, so attaching again does not leave a listener on the
    // previous parent.
    detachFromParentMouse();
    // `true` includes presses on components nested inside the parent, not just on its own surface.
    parent.addMouseListener (this, true);
    mouseSource = &parent;
    // Going through screen coordinates lets the anchor sit at any depth. The result is a snapshot:
    // later moves of the anchor are not followed.
    anchorBounds = parent.getLocalArea (nullptr, anchor.getScreenBounds());
    layoutAtAnchor (false);
    toFront (false);

    // The press that opened the card is still being handled: outside presses count from the
    // next turn of the message loop.
    juce::Component::SafePointer<FeatureHelpCallout> safeThis (this);
    // The safe pointer becomes null if the card is deleted before the message arrives.
    juce::MessageManager::callAsync (
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->outsideClickArmed = true;
        });

    alpha = 0.0f;
    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    // Cleared along with the alpha and start time, so the timer runs a fresh fade-in.
    dismissing = false;
    setAlpha (0.0f);
    startTimer (16);
    // Lets the card receive the Escape key without a click on it first.
    grabKeyboardFocus();
}

void FeatureHelpCallout::dismiss()
{
    // A second request leaves the running fade-out alone; restarting it would delay the close.
    if (dismissing)
        return;
    outsideClickArmed = false;
    dismissing = true;
    // The fade-out starts from the current alpha. Closing 45 ms into the 90 ms fade-in starts at
    // about 0.5 instead of jumping to 1.
    fadeFromAlpha = alpha;
    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    // The timer has stopped if the fade-in was complete, so it is started again.
    startTimer (16);
}

void FeatureHelpCallout::dismissImmediately()
{
    stopTimer();
    detachFromParentMouse();
    // No member may be touched after this, here or in the caller; `timerCallback` makes it its
    // last step.
    delete this;
}

void FeatureHelpCallout::detachFromParentMouse()
{
    if (mouseSource != nullptr)
        mouseSource->removeMouseListener (this);
    // Makes repeated calls harmless: `dismissImmediately` detaches, and the destructor it triggers
    // does so again.
    mouseSource = nullptr;
}

// With `keepCentre`, a card that already has a size grows or shrinks around its centre, so
// switching tabs does not send it back to the anchor. Otherwise it is placed beside the anchor.
void FeatureHelpCallout::layoutAtAnchor (bool keepCentre)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const int parentWidth = parent->getWidth();
    const int parentHeight = parent->getHeight();
    // A parent of 24 px or less in either direction has no room for margins, so they are dropped.
    const int m = parentWidth > 2 * kMargin && parentHeight > 2 * kMargin ? kMargin : 0;
    const int availW = parentWidth - 2 * m;
    const int availH = parentHeight - 2 * m;

    const int width = juce::jmax (1, juce::jmin (440, availW));
    // The floor of 35 leaves at least 1 px of text width. At the full 440 px it gives 406, the
    // width `resized` also measures with.
    const int textWidth = juce::jmax (width, 35) - 2 * kInset;
    const int bodyHeight = helpBodyHeight (fromUtf8 (shownBody()), textWidth);
    // The constants mirror the spacing in `resized` and must change with it: the tab row adds 10 +
    // 28 + 10 = 48 and the link 12 + 38 + 24 = 74. A 58 px body with three bullets, tabs and a
    // link needs 58 + 96 + 175 + 74 = 403.
    const int desired = bodyHeight + kBulletRow * shownBulletCount() + (tabCountOf (record) > 0 ? 175 : 127) +
                        (learnMoreUrl.isNotEmpty() ? 74 : 0);
    const int height = juce::jmin (desired, juce::jmax (1, availH));

    int x = 0, y = 0;
    if (keepCentre && !getBounds().isEmpty())
    {
        x = getX() + (getWidth() - width) / 2;
        // A card 300 px high at y = 100 that grows to 400 moves to y = 50.
        y = getY() + (getHeight() - height) / 2;
    }
    else
    {
        const int ax = anchorBounds.getX(), ay = anchorBounds.getY();
        const int aw = anchorBounds.getWidth(), ah = anchorBounds.getHeight();
        const int centredX = ax + aw / 2 - width / 2;
        const int besideY = ay + ah / 2 - height / 2;
        // Listed by preference; the first position that fits wholly inside the margins is taken.
        const juce::Point<int> candidates[] = {
            {centredX, ay + ah + 10},     // below
            {centredX, ay - height - 10}, // above
            {ax + aw + 10, besideY},      // right
            {ax - width - 10, besideY},   // left
        };
        // Used when no side fits. In an 800 x 600 parent, a 440 x 300 card for an 80 x 30 anchor
        // at (100, 500) starts from (-80, 540), and the limits below move it to (12, 288).
        x = candidates[0].x;
        y = candidates[0].y;
        for (const auto& candidate : candidates)
        {
            if (candidate.x >= m && candidate.y >= m && candidate.x + width <= m + availW &&
                candidate.y + height <= m + availH)
            {
                x = candidate.x;
                y = candidate.y;
                break;
            }
        }
    }

    // The inner `jmax` keeps the upper limit from falling below the lower one when the card is
    // wider than the space. Recentred cards are limited here too.
    x = juce::jlimit (m, m + juce::jmax (0, availW - width), x);
    y = juce::jlimit (m, m + juce::jmax (0, availH - height), y);
    setBounds (x, y, juce::jmin (width, availW), juce::jmin (height, availH));
}

void FeatureHelpCallout::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    closeButton.setBounds (w - 41, 15, 24, 24);

    const int cw = juce::jmax (0, w - 2 * kInset);
    juce::Rectangle<int> content (kInset, kInset, cw, juce::jmax (0, h - 2 * kInset));

    // The bottom strip is taken first, so in a card cut to the parent's height the body and
    // bullets lose room before the link does.
    if (learnMoreUrl.isNotEmpty())
    {
        content.removeFromBottom (24); // the hint line
        learnMoreButton.setBounds (content.removeFromBottom (38));
        content.removeFromBottom (12);
    }
    else
    {
        learnMoreButton.setBounds ({});
    }

    content.removeFromTop (kHeaderHeight);

    const int tabCount = tabCountOf (record);
    if (tabCount > 0)
    {
        content.removeFromTop (10);
        auto row = content.removeFromTop (28);
        content.removeFromTop (10);
        // A 406 px row with three record tabs gives (406 - 12) / 4 = 98 for each button but the
        // last.
        const int tabWidth = juce::jmax (1, (cw - 4 * tabCount) / (tabCount + 1));
        for (int slot = 0; slot < tabCount; ++slot)
        {
            tabs[(size_t)slot]->setBounds (row.removeFromLeft (tabWidth));
            row.removeFromLeft (4);
        }
        // The last button takes the remainder, 100 px in that example, so the row ends flush with
        // the content.
        tabs[(size_t)tabCount]->setBounds (row);
    }

    content.removeFromTop (10);
    // Must measure the same text at the same width as `layoutAtAnchor`, or the bullets would not
    // fit the height set there.
    bodyArea = content.removeFromTop (helpBodyHeight (fromUtf8 (shownBody()), cw));
    // 9 px of space, the 1 px rule and 4 px below it; `paint` finds the rule 5 px above the
    // bullets.
    content.removeFromTop (9 + 1 + 4);
    bulletsArea = content.removeFromTop (kBulletRow * shownBulletCount());
}

void FeatureHelpCallout::paint (juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const int cw = juce::jmax (0, getWidth() - 2 * kInset);

    // A translucent black plate, shifted 2 px down and drawn before the card, serves as its
    // shadow.
    g.setColour (withAlphaByte (juce::Colours::black, 0x3d));
    g.fillRoundedRectangle (0.5f, 2.5f, w - 1.0f, h - 1.0f, 6.0f);

    const juce::Rectangle<float> card (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    g.setColour (withAlphaByte (kOrluneBlack, 0xf7));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (withAlphaByte (kStealthOrange, 0x94));
    g.drawRoundedRectangle (card, 6.0f, 1.0f);

    const juce::Rectangle<float> badge (18.5f, 18.5f, 61.0f, 61.0f);
    g.setColour (withAlphaByte (kPanelBlack, 0xfa));
    g.fillRoundedRectangle (badge, 8.0f);
    g.setColour (withAlphaByte (kStealthOrange, 0x80));
    g.drawRoundedRectangle (badge, 8.0f, 1.0f);
    OrluneIconography::drawGlyph (g, {31.0f, 31.0f, 36.0f, 36.0f}, OrluneIconography::GlyphArchetype::guide,
                                  kStealthOrange, 0.94f, 0.0f);

    const int textLeft = kInset + kHeaderHeight + 14;
    // Leaves 28 px for the close button: in a 440 px card the text runs from 95 to 395 and the
    // button starts at 399.
    const int textWidth = cw - kHeaderHeight - 14 - 28;
    g.setColour (juce::Colours::white);
    g.setFont (OrluneFonts::bold (19.0f));
    g.drawFittedText (fromUtf8 (record.title), textLeft, 17, textWidth, 30, juce::Justification::centredLeft, 1, 0.88f);
    g.setColour (withAlphaByte (juce::Colours::white, 0xd6));
    g.setFont (OrluneFonts::regular (14.0f));
    g.drawFittedText (fromUtf8 (record.headline), textLeft, 47, textWidth, 23, juce::Justification::centredLeft, 1,
                      0.92f);

    drawWrappedText (g, fromUtf8 (shownBody()), bodyArea, OrluneFonts::regular (13.5f),
                     withAlphaByte (juce::Colours::white, 0xc2));

    // Empty when there are no bullets or no height left for them; the rule is then left out as
    // well.
    if (!bulletsArea.isEmpty())
    {
        g.setColour (withAlphaByte (kRule, 0x8c));
        g.fillRect (kInset, bulletsArea.getY() - 5, juce::jmax (getWidth(), 2 * kInset) - 2 * kInset, 1);

        const auto marker = withAlphaByte (kStealthOrange, 0xe6);
        const auto bulletFont = OrluneFonts::regular (13.0f);
        const auto bulletColour = withAlphaByte (juce::Colours::white, 0xd1);
        const int count = shownBulletCount();
        int y = bulletsArea.getY();
        // Also stops at the area's bottom, since a shortened card may have room for fewer rows
        // than there are bullets.
        for (int i = 0; i < count && y < bulletsArea.getBottom(); ++i, y += kBulletRow)
        {
            // The last row may be only partly available.
            const int rowHeight = juce::jmin (kBulletRow, bulletsArea.getBottom() - y);
            const float cx = (float)bulletsArea.getX() + 12.0f;
            const float cy = (float)y + 9.0f;
            g.setColour (marker);
            g.drawEllipse (cx - 4.0f, (float)y + 5.0f, 8.0f, 8.0f, 1.2f);
            g.drawLine (cx - 2.0f, cy, cx + 2.0f, cy, 1.0f);
            g.drawLine (cx, cy - 2.0f, cx, cy + 2.0f, 1.0f);
            drawWrappedText (g, fromUtf8 (shownBullet (i)),
                             {bulletsArea.getX() + 25, y + 1, juce::jmax (0, bulletsArea.getWidth() - 25),
                              juce::jmax (0, rowHeight - 2)},
                             bulletFont, bulletColour);
        }
    }

    if (learnMoreUrl.isNotEmpty())
    {
        g.setColour (withAlphaByte (kSoftText, 0xb8));
        g.setFont (OrluneFonts::regular (11.0f));
        // The text sits in the lower 16 px of the 24 px strip that `resized` keeps free below the
        // button.
        g.drawText ("Opens the Plinkhaus manual", kInset, getHeight() - 33, getWidth() - 2 * kInset, 16,
                    juce::Justification::centred, false);
    }
}

bool FeatureHelpCallout::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only Escape without modifiers closes the card; returning false lets other keys travel on to
    // the parents.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() ||
        mods.isCommandDown())
        return false;
    dismiss();
    return true;
}

void FeatureHelpCallout::mouseDown (const juce::MouseEvent& event)
{
    // Ignores the press that opened the card and any press during the fade-out.
    if (!outsideClickArmed || dismissing)
        return;
    auto* pressed = event.originalComponent;
    // The parent listener also reports presses on the card and its buttons, which must not close
    // it.
    if (pressed == this || isParentOf (pressed))
        return;
    dismiss();
}

void FeatureHelpCallout::timerCallback()
{
    // Progress follows the clock and not the number of ticks, so late timer calls skip ahead and
    // do not lengthen the fade.
    const double elapsed = juce::jmax (0.0, juce::Time::getMillisecondCounterHiRes() - fadeStartMs);
    if (!dismissing)
    {
        const float t = (float)juce::jmin (1.0, elapsed / kFadeInMs);
        alpha = t;
        setAlpha (alpha);
        if (t >= 1.0f)
        {
            alpha = 1.0f;
            setAlpha (1.0f);
            stopTimer();
        }
        return;
    }

    const float t = (float)juce::jmin (1.0, elapsed / kFadeOutMs);
    // Scaled by the starting alpha: from 0.5, half of the 80 ms leaves 0.25.
    alpha = (1.0f - t) * fadeFromAlpha;
    setAlpha (alpha);
    // The alpha test ends a fade that began near 0 on its first tick, without waiting the full
    // time.
    if (t >= 1.0f || alpha <= 0.001f)
        dismissImmediately();
}
