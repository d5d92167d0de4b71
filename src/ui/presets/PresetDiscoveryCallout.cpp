/*
 * Shows a floating card that summarises one preset's discovery report, placed near an anchor area
 * inside the top-level component. presentPresetDiscoveryCallout builds the report and hands the
 * heap-allocated callout to attachToBounds, which dismisses the open one, registers this one as
 * current and fixes its bounds. From then on the timer drives it: each tick eases opacity and
 * scale and advances the glyph phase. A press outside the card only marks it as closing, and the
 * timer later calls dismissNow, which detaches it at once and leaves the deletion to the message
 * loop.
 */
#include "ui/presets/PresetDiscoveryCallout.h"

#include "presets/PresetInfo.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/presets/BrowserPalette.h"

#include <algorithm>
#include <cmath>

namespace orlune
{
namespace
{
// Rajdhani, the browser's face.
juce::Font rajdhani (float height, bool bold, float extraKerning = 0.0f)
{
    return browserFont (height, bold, extraKerning);
}

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
               juce::Colour colour)
{
    g.setFont (font);
    g.setColour (colour);
    // The final true ends text that is too wide with an ellipsis.
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway (double v)
{
    return (int) (v < 0.0 ? std::ceil (v - 0.5) : std::floor (v + 0.5));
}
} // namespace

// The sorted copy is taken from report because r has already been moved from, so report must stay
// declared before sortedIngredients.
PresetDiscoveryCallout::PresetDiscoveryCallout (PresetDiscoveryReport r)
    : report (std::move (r))
    , sortedIngredients (report.ingredients)
{
    // Sorting by display place first brings the rows of a category together, which
    // paintIngredients needs because it draws a header whenever the category changes. Rows equal
    // in place and label keep their report order.
    std::stable_sort (sortedIngredients.begin(), sortedIngredients.end(),
                      [] (const PresetIngredient& a, const PresetIngredient& b)
                      {
                          const int pa = presetIngredientDisplayPlace (a.category);
                          const int pb = presetIngredientDisplayPlace (b.category);
                          if (pa != pb)
                              return pa < pb;
                          return a.label.compare (b.label) < 0; // code-point order
                      });
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (false);
    setVisible (false);
    startTimer (intervalMs);
}

PresetDiscoveryCallout::~PresetDiscoveryCallout()
{
    // Compared first, so that destroying an older callout does not clear a newer one. After
    // dismissNow there is no parent left here; the listener removal below serves a callout deleted
    // while still attached.
    if (activeCallout().getComponent() == this)
        activeCallout() = nullptr;
    if (auto* parent = getParentComponent())
        parent->removeMouseListener (this);
}

juce::Component::SafePointer<PresetDiscoveryCallout>& PresetDiscoveryCallout::activeCallout()
{
    // The SafePointer turns null when its component is deleted, so current() never returns a
    // dangling callout.
    static juce::Component::SafePointer<PresetDiscoveryCallout> active;
    return active;
}

PresetDiscoveryCallout* PresetDiscoveryCallout::current()
{
    return activeCallout().getComponent();
}

void PresetDiscoveryCallout::dismissCurrentNow()
{
    if (auto* open = current())
        open->dismissNow();
}

void PresetDiscoveryCallout::deleteCurrentNow()
{
    if (auto* open = current())
    {
        // The pointer is still valid after this call, since dismissNow defers its own deletion.
        open->dismissNow();
        delete open; // the posted deletion then finds nothing
    }
}

void PresetDiscoveryCallout::attachToBounds (juce::Rectangle<int> area, juce::Component* parent)
{
    if (parent == nullptr)
        return;

    // Must come before this callout is registered, or it would dismiss itself.
    dismissCurrentNow();
    activeCallout() = this;

    setVisible (true);
    parent->addChildComponent (this);
    // Passing true also delivers presses on the parent's nested children, which is how mouseDown
    // learns of clicks outside the card.
    parent->addMouseListener (this, true);

    const int pw = parent->getWidth(), ph = parent->getHeight();
    // An empty area falls back to an 8 by 8 square at the parent's centre: 396, 296 in an 800 by
    // 600 parent.
    anchorArea = (area.getWidth() <= 0 || area.getHeight() <= 0) ? juce::Rectangle<int> (pw / 2 - 4, ph / 2 - 4, 8, 8)
                                                                 : area;

    // The steps join without a jump: a 344 wide parent gives 320 and a 444 wide one gives 420.
    const int width = pw < 344 ? 320 : (pw <= 444 ? pw - 24 : 420);

    std::set<PresetIngredientCategory> groups;
    for (const auto& ingredient : report.ingredients)
        groups.insert (ingredient.category);
    // Height the content asks for, with a header per distinct category and at most nine rows
    // counted. Twelve ingredients in one category give 126 + 22 + 216 = 364; in a parent 600 high
    // the 62 percent share is 372, so 364 wins. The 180 minimum applies to that share, not to the
    // budget, so a short list can be lower.
    const int budget = 126 + 22 * (int) groups.size() + 24 * juce::jmin ((int) report.ingredients.size(), 9);
    const int height = juce::jmin (juce::jmax (180, roundHalfAway (0.62 * ph)), budget);

    const int wantedX = anchorArea.getX() + anchorArea.getWidth() / 2 - width / 2;
    int maxX = pw - width - 12;
    // When the parent is too narrow for both margins, the left one is kept.
    if (maxX < 13)
        maxX = 12;
    const int x = wantedX < 12 ? 12 : juce::jmin (wantedX, maxX);

    const int below = anchorArea.getBottom() + 10;
    // Below the anchor is preferred, above it is used if the bottom margin would be crossed. With
    // a parent 600 high, a card of 372 and an anchor from 500 to 520, below would end at 902, so
    // the card goes to 500 - 372 - 10 = 118.
    const int chosenY = below + height <= ph - 12 ? below : anchorArea.getY() - height - 10;
    int maxY = ph - 12 - height;
    if (maxY < 13)
        maxY = 12;
    const int y = chosenY < 12 ? 12 : juce::jmin (chosenY, maxY);

    setBounds (x, y, width, height);
}

void PresetDiscoveryCallout::dismissNow()
{
    // Makes repeated calls harmless; a second one would post another deletion.
    if (dismissed)
        return;
    closing = dismissed = true;
    opacity = 0.0f;
    scale = 0.96f;
    stopTimer();
    setVisible (false);
    if (activeCallout().getComponent() == this)
        activeCallout() = nullptr;
    if (auto* parent = getParentComponent())
    {
        // Done while the parent is still known, because the destructor can no longer reach it
        // after removal.
        parent->removeMouseListener (this);
        parent->removeChildComponent (this);
    }
    ++postedDeletions;
    juce::Component::SafePointer<PresetDiscoveryCallout> self (this);
    // Deletion waits for the message loop because the caller may be this object's own
    // timerCallback.
    juce::MessageManager::callAsync ([self]
    {
        if (auto* callout = self.getComponent())
            delete callout;
    });
}

void PresetDiscoveryCallout::mouseDown (const juce::MouseEvent& e)
{
    // Presses arrive both directly and through the parent listener, so those on the card or its
    // children are filtered out here.
    auto* pressed = e.originalComponent;
    if (pressed == this || isParentOf (pressed))
        return;
    closing = true;
}

void PresetDiscoveryCallout::timerCallback()
{
    const float opacityTarget = closing ? 0.0f : 1.0f, scaleTarget = closing ? 0.96f : 1.0f;
    const float opacityRate = closing ? 0.46f : 0.18f, scaleRate = closing ? 0.34f : 0.16f;
    // Each tick covers a fixed fraction of the remaining distance. Closing from 1.0 leaves 0.54,
    // 0.29, 0.16, 0.09 and then 0.046, which is under the threshold on the fifth tick.
    opacity += opacityRate * (opacityTarget - opacity);
    scale += scaleRate * (scaleTarget - scale);
    phase += 0.045f;
    if (closing && opacity < 0.05f)
    {
        dismissNow();
        return;
    }
    repaint();
}

//==============================================================================
void PresetDiscoveryCallout::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (scale, scale, (float) W / 2.0f, (float) H / 2.0f));
    g.setOpacity (opacity);

    juce::Path frame;
    // The half-pixel inset keeps the one-pixel stroke on whole pixels.
    frame.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, W - 1), (float) juce::jmax (0, H - 1), 10.0f);
    g.setColour (background.withAlpha ((juce::uint8) 0xf2));
    g.fillPath (frame);
    g.setColour (accent.withAlpha ((juce::uint8) 0x2e));
    g.drawRoundedRectangle (5.0f, 5.0f, (float) juce::jmax (0, W - 10), (float) juce::jmax (0, H - 10), 7.0f, 1.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x8c));
    g.strokePath (frame, juce::PathStrokeType (1.0f));

    // Each block below takes at most the height still left, so a small card yields empty areas,
    // not negative ones. At a height of 364, ch is 336 and the header, gaps and summary use 101,
    // leaving 235 for the ingredients.
    const int cw = juce::jmax (0, W - 32), ch = juce::jmax (0, H - 28);
    const int hh = juce::jmin (ch, 58), iw = juce::jmin (cw, 42);
    OrluneIconography::drawGlyph (g, juce::Rectangle<int> (21, 19, juce::jmax (0, iw - 10), juce::jmax (0, hh - 10)).toFloat(),
                                  OrluneIconography::GlyphArchetype::structure, accent, 0.92f, phase);
    const int headLine = juce::jmin (ch, 24);
    drawLine (g, "Zizav EDO", { iw + 16, 14, cw - iw, headLine }, rajdhani (17.0f, true, 0.08f),
              OrluneUI::whiteWithAlpha (0xf0));
    drawLine (g, report.title, { iw + 16, 14 + headLine, cw - iw, juce::jmin (hh - headLine, 20) },
              rajdhani (13.0f, false), OrluneUI::whiteWithAlpha (0x9e));

    const int g1 = juce::jmin (ch - hh, 5);
    const int sh = juce::jmin (ch - hh - g1, 28);
    const int st = 14 + hh + g1;
    drawLine (g, report.summary, { 16, st, cw, sh }, rajdhani (12.0f, false), OrluneUI::whiteWithAlpha (0x8c));

    const int r = ch - hh - g1 - sh;
    const int g2 = juce::jmin (r, 10);
    paintIngredients (g, { 16, st + sh + g2, cw, r - g2 });
}

void PresetDiscoveryCallout::paintIngredients (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (sortedIngredients.empty())
    {
        g.setFont (rajdhani (13.0f, false));
        g.setColour (OrluneUI::whiteWithAlpha (0x80));
        g.drawFittedText ("No detailed Zizav EDO metadata available yet.", area, juce::Justification::topLeft, 2);
        return;
    }

    // Holds back two rows' worth of height for headers and the closing line, but allows at least
    // three rows. A height of 235 gives 9 - 2 = 7.
    const int limit = juce::jmax (3, area.getHeight() / 24 - 2);
    int y = area.getY();
    int remaining = area.getHeight();
    // Hands out the next strip from the top, shortened to what remains, so nothing extends past
    // the area's bottom.
    const auto take = [&remaining, &y] (int n)
    {
        const int got = juce::jmax (0, juce::jmin (remaining, n));
        const int top = y;
        remaining -= got;
        y += got;
        return std::pair<int, int> { top, got };
    };

    int drawn = 0;
    const PresetIngredient* previous = nullptr;
    for (const auto& ingredient : sortedIngredients)
    {
        if (drawn >= limit)
            break;
        if (previous == nullptr || previous->category != ingredient.category)
        {
            const auto [top, h] = take (20);
            paintGroupHeader (g, { area.getX(), top, area.getWidth(), h }, ingredient.category);
        }
        const auto [top, h] = take (24);
        paintIngredientRow (g, { area.getX(), top, area.getWidth(), h }, ingredient);
        previous = &ingredient;
        ++drawn;
    }

    const int notShown = (int) sortedIngredients.size() - drawn;
    // Needs a full 20 pixels. Twelve ingredients in one category at height 235 use 20 + 7 * 24 =
    // 188, leaving 47 for "+ 5 more".
    if (notShown > 0 && remaining >= 20)
        drawLine (g, "+ " + juce::String (notShown) + " more", { 16, y, area.getWidth(), 20 }, rajdhani (12.0f, false),
                  OrluneUI::whiteWithAlpha (0x6b));
}

void PresetDiscoveryCallout::paintGroupHeader (juce::Graphics& g, juce::Rectangle<int> area,
                                               PresetIngredientCategory category)
{
    drawLine (g, presetIngredientHeader (category).toUpperCase(), area, rajdhani (11.0f, true, 0.14f),
              accent.withAlpha ((juce::uint8) 0x8f));
}

void PresetDiscoveryCallout::paintIngredientRow (juce::Graphics& g, juce::Rectangle<int> area,
                                                 const PresetIngredient& ingredient)
{
    // A full 24 pixel row gives a 14 by 16 glyph, with the label starting 24 pixels in.
    const int gw = juce::jmin (area.getWidth(), 22);
    OrluneIconography::drawGlyph (g,
                                  juce::Rectangle<int> (area.getX() + 4, area.getY() + 4, juce::jmax (0, gw - 8),
                                                        juce::jmax (0, area.getHeight() - 8))
                                      .toFloat(),
                                  ingredient.glyph, accent, 0.62f, phase);
    drawLine (g, ingredient.label,
              { area.getX() + gw + 2, area.getY(), juce::jmax (0, area.getWidth() - gw - 2), area.getHeight() },
              rajdhani (13.0f, false), OrluneUI::whiteWithAlpha (0xb8));
}

//==============================================================================
bool presentPresetDiscoveryCallout (juce::Component* anchor, juce::Rectangle<int> anchorArea, const PresetInfo& preset)
{
    if (anchor == nullptr)
        return false;

    // Climbs to the outermost component, so the card is not confined to the anchor's bounds and
    // hears presses across the whole hierarchy.
    auto* top = anchor;
    while (auto* parent = top->getParentComponent())
        top = parent;

    auto callout = std::make_unique<PresetDiscoveryCallout> (makePresetDiscoveryReport (preset));
    // An empty anchorArea means the anchor's whole bounds, converted from screen coordinates;
    // otherwise the area is relative to the anchor.
    const auto area = (anchorArea.getWidth() <= 0 || anchorArea.getHeight() <= 0)
                          ? top->getLocalArea (nullptr, anchor->getScreenBounds())
                          : top->getLocalArea (anchor, anchorArea);
    // The callout owns itself from here: its dismissal deletes it.
    callout.release()->attachToBounds (area, top);
    return true;
}
} // namespace orlune
