// The envelope panel's layout in its two looks, its painting, the compact header's double
// click and re-theming.

#include "ui/envelopes/AdvancedEnvelopePanel.h"

#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"

#include <array>
#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;

// Red, green and blue times f, truncated; alpha kept.
juce::Colour scaled (juce::Colour colour, float f)
{
    // f has to lie between 0 and 1, because nothing clamps the product: 200 times 0.7142857 is
    // 142.857 and is stored as 142, but 200 times 1.5 would be 300 and wrap to 44 in the byte.
    return juce::Colour ((juce::uint8)(int)((float)colour.getRed() * f), (juce::uint8)(int)((float)colour.getGreen() * f),
                         (juce::uint8)(int)((float)colour.getBlue() * f), colour.getAlpha());
}

// The layouts subtract margins without checking for room first; this turns a negative remainder
// into an empty extent.
int nonNegative (int value)
{
    return juce::jmax (0, value);
}

// Null is skipped, so optional controls can be passed straight from their owning pointers. Only
// the size is floored at zero; x and y go through as given.
void place (juce::Component* component, int x, int y, int w, int h)
{
    if (component != nullptr)
        component->setBounds (x, y, nonNegative (w), nonNegative (h));
}

// The seven DAHDSR columns across `width`: six of width / 7 as far as they fit, the curve's
// taking the rest.
std::array<int, 7> dahdsrColumns (int width)
{
    std::array<int, 7> columns{};
    // A width of 100 gives k = 14, so six columns take 84 and the curve gets 16. Below 7 px k is 0
    // and the curve gets everything, so for a width of zero or more the columns add up to it
    // exactly.
    const int k = width / 7;
    int used = 0;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const int remaining = nonNegative (width - used);
        columns[i] = i < 6 ? juce::jmin (remaining, k) : remaining;
        used += columns[i];
    }
    return columns;
}

// A size x size box centred in the slice starting at x of width s.
void centreIn (juce::Component* component, int x, int s, int y, int size)
{
    // The box keeps its size when the slice is narrower: an 18 px box in a 10 px slice starts 4 px
    // before it.
    place (component, x + (s - size) / 2, y, size, size);
}
} // namespace

// setPage and updateControlStatesMseg also call this directly, because the layout depends on which
// knobs are current and which controls are visible, not only on the size.
void AdvancedEnvelopePanel::resized()
{
    if (displayMode == Compact)
        layoutCompact();
    else
        layoutFull();
}

void AdvancedEnvelopePanel::layoutCompact()
{
    const int w = getWidth();
    const int h = getHeight();
    // The header takes its 20 px first and b is what remains. A panel 12 px high is all header,
    // with b = 0, and the heights below then floor at zero in place.
    const int H = juce::jmin (h, 20);
    const int b = h - H;

    if (isPaired)
    {
        // Four pixels stay free at each side. Each slice is cut from what is left, so the slices
        // cannot add up to more than the width: at w = 200 there are 192 px, three slices of 22
        // leave R = 126, and the view lock's slice runs from 174 to 196.
        int remaining = nonNegative (w - 8);
        const auto slice = [&remaining] (int s)
        {
            const int taken = juce::jmin (s, remaining);
            remaining -= taken;
            return taken;
        };
        const int y18 = (H - 18) / 2;
        const int s1 = slice (22);
        centreIn (&pageToggle, 4, s1, y18, 18);
        const int s2 = slice (22);
        centreIn (&labelsToggle, 4 + s1, s2, y18, 18);
        const int s3 = slice (22);
        const int R = remaining;
        centreIn (viewLockButton.get(), 4 + s1 + s2 + R, s3, y18, 18);

        // The mode buttons in the rightmost 40 px of what lies between.
        const int modes = juce::jmin (R, 40);
        const int modesX = 4 + s1 + s2 + R - modes;
        const int msegSlice = juce::jmin (modes, 16);
        const int y16 = (H - 16) / 2;
        centreIn (&msegModeButton, modesX + modes - msegSlice, msegSlice, y16, 16);
        const int dahdsrSlice = juce::jmin (modes - msegSlice, 16);
        centreIn (&dahdsrModeButton, modesX + modes - msegSlice - dahdsrSlice, dahdsrSlice, y16, 16);

        // In the same example the title runs from 52 to 130, ending 4 px before the mode block. It
        // has to give up the same 40 px as the block above, or the two would overlap.
        place (&pageTitleLabel, s1 + s2 + 8, 0, R - juce::jmin (R, 40) - 8, H);
    }
    else
    {
        // Unpaired, there is no page to switch or title to show: the labels toggle gets the first
        // 25 px and the two mode buttons share up to 80 px on the right.
        place (&labelsToggle, 2, 2, juce::jmin (w, 25) - 4, H - 4);
        const int c = juce::jmin (w - juce::jmin (w, 25), 80);
        // The odd pixel goes to the MSEG button: c = 75 gives d = 35 and leaves 36 for the other.
        const int d = (c - 4) / 2;
        place (&dahdsrModeButton, w - c + 2, 2, d, H - 4);
        place (&msegModeButton, w - c + 2 + d, 2, c - 4 - d, H - 4);
    }

    // The source chip stands in a column right of the display, clear of its points (the last
    // one sits in the display's top right corner).
    const int B = juce::jmin (b, 35);
    // On a panel of 200 x 120 the display takes x 2 to 180 and y 24 to 81, the chip x 182 to 196,
    // and the control row starts at y 85.
    const int chipColumn = juce::jmin (nonNegative (w - 4), 18);
    place (display.get(), 2, H + 4, w - 4 - chipColumn, b - B - 8);
    // The chip is positioned from the display's new bounds, so the display must be placed first.
    if (display != nullptr)
        place (modSourceChip.get(), display->getRight() + 2, display->getY() + 4, 14, 14);
    // Both rows get the same rectangle, since applyModeVisibility shows only one of them at a
    // time.
    dahdsrControls.setBounds (0, H + b - B, nonNegative (w), nonNegative (B));
    msegControls.setBounds (0, H + b - B, nonNegative (w), nonNegative (B));

    // DAHDSR row: seven columns of w / 7, the curve taking the rest.
    {
        const int cw = dahdsrControls.getWidth();
        const int ch = dahdsrControls.getHeight();
        // Captions take their height from the knobs and leave the bottom margin as it is: in a 35
        // px row the knob spans y 15 to 32 with captions and 3 to 32 without.
        const int L = showControlLabels ? juce::jmin (ch, 12) : 0;
        const int T = showControlLabels ? L + 3 : 3;
        const int A = ch - L;
        const auto controls = dahdsrColumnControls();
        const auto columns = dahdsrColumns (cw);
        int x = 0;
        for (size_t i = 0; i < columns.size(); ++i)
        {
            // Captions that are switched off get empty bounds instead of being hidden, because
            // applyModeVisibility sets their visibility by mode and would show them again.
            if (showControlLabels)
                place (controls[i].caption, x, 0, columns[i], L);
            else
                controls[i].caption->setBounds ({});
            place (controls[i].knob, x + 3, T, columns[i] - 6, A - 6);
            x += columns[i];
        }
    }

    // MSEG row: time, release, loop, then play mode and rate sharing what is left.
    {
        const int cw = msegControls.getWidth();
        const int ch = msegControls.getHeight();
        const int L = showControlLabels ? juce::jmin (ch, 12) : 0;
        // Each item takes its share of what those before it left, so a narrow row starves the
        // combos first. At cw = 200 the shares are 35, 35 and 20, and K = 110 gives each combo 55
        // px before margins.
        const int v = juce::jmin (cw, 35);
        const int r = juce::jmin (cw - v, 35);
        if (showControlLabels)
        {
            place (&msegTimeLabel, 0, 0, v, L);
            place (&msegReleaseLabel, v, 0, r, L);
        }
        else
        {
            msegTimeLabel.setBounds ({});
            msegReleaseLabel.setBounds ({});
        }
        const int A = ch - L;
        place (msegTimeKnob, 2, L + 2, v - 4, A - 4);
        place (msegReleaseKnob, v + 2, L + 2, r - 4, A - 4);
        const int s = juce::jmin (cw - v - r, 20);
        place (loopToggle.get(), v + r + (s - 16) / 2, L + (A - 16) / 2, 16, 16);
        const int K = nonNegative (cw - v - r - s);
        // The play mode combo gets the smaller half when K is odd: 111 splits into 55 and 56.
        const int a = juce::jmin (K, K / 2);
        place (playModeCombo.get(), v + r + s + 2, L + 2, a - 4, A - 4);
        place (rateSyncCombo.get(), v + r + s + a + 2, L + 2, K - a - 4, A - 4);
    }
}

// Besides the size, this reads the display's sync mode, the shapes toggle and the visibility of
// the steps combo and loop toggle. updateControlStatesMseg sets the sync mode and visibility
// before it asks for a new layout.
void AdvancedEnvelopePanel::layoutFull()
{
    const int w = getWidth();
    const int h = getHeight();
    const int H = juce::jmin (h, 25);
    const int b = h - H;

    // Header: the right block of 100 px holds, from the right, the view lock, the shapes
    // toggle and the LFO label; the two mode buttons share what lies left of it.
    int x = w;
    // The order of the calls is the order from right to left. At w = 400 the lock's slice starts
    // at 376, the shapes toggle's at 331 and the LFO label's at 301; without a lock button the
    // other two move 24 px to the right.
    int block = juce::jmin (w, 100);
    const auto takeRight = [&x, &block] (int s)
    {
        const int taken = juce::jmin (s, block);
        block -= taken;
        x -= taken;
        return taken;
    };
    if (viewLockButton != nullptr)
    {
        const int s = takeRight (24);
        centreIn (viewLockButton.get(), x, s, (H - 20) / 2, 20);
    }
    {
        const int s = takeRight (45);
        place (&shapesToggle, x + 2, 2, s - 4, H - 4);
    }
    {
        const int s = takeRight (30);
        place (&lfoLabel, x + (s - 28) / 2, (H - 16) / 2, 28, 16);
    }
    // The mode buttons' share is measured against the whole block, even where its slices leave a
    // pixel over. At w = 400 they split 300 px, each 146 wide after margins.
    const int Lw = w - juce::jmin (w, 100);
    const int e = Lw / 2;
    place (&dahdsrModeButton, 2, 2, e - 4, H - 4);
    place (&msegModeButton, e + 2, 2, Lw - e - 4, H - 4);

    const int B = juce::jmin (b, 70);
    dahdsrControls.setBounds (0, H + b - B, nonNegative (w), nonNegative (B));
    msegControls.setBounds (0, H + b - B, nonNegative (w), nonNegative (B));

    // With h = 300 the area runs from y 30 to 225 and the control rows begin at 230, so there are
    // 5 px above and below the display.
    Rect area (5, H + 5, nonNegative (w - 10), nonNegative (b - B - 10));
    const bool showShapes = display != nullptr && display->syncMode == 1 && shapesToggle.getToggleState();
    if (showShapes)
    {
        // The row and its gap are both capped by the area's height, so trimming them off below
        // cannot ask for more than there is.
        const int q = juce::jmin (area.getHeight(), 24);
        const int g = juce::jmin (area.getHeight() - q, 4);
        // The buttons are 36 px wide and start every 40. The first one's place depends only on the
        // width, not on how many there are: w = 400 gives c = 195 and starts at 34, 74 and so on.
        const int c = (w - 10) / 2;
        for (size_t i = 0; i < shapeButtons.size(); ++i)
        {
            shapeButtons[i].setBounds (c - 161 + 40 * (int)i, H + 5, 36, q);
            shapeButtons[i].setVisible (true);
        }
        area = area.withTrimmedTop (q + g);
    }
    else
    {
        for (auto& button : shapeButtons)
            button.setVisible (false);
    }
    if (display != nullptr)
    {
        // The source chip in a column right of the display, clear of its points.
        const int chipColumn = juce::jmin (area.getWidth(), 22);
        display->setBounds (area.withTrimmedRight (chipColumn));
        place (modSourceChip.get(), display->getRight() + 4, display->getY() + 6, 16, 16);
    }

    // DAHDSR row: captions over seven knob columns.
    {
        // Two pixels are kept free on each side. At w = 400 the inner width is 396, so the first
        // six columns are 56 px and the curve's is 60; each knob then sits 2 px inside its column.
        const int innerW = nonNegative (dahdsrControls.getWidth() - 4);
        const int innerH = nonNegative (dahdsrControls.getHeight() - 4);
        const int L = juce::jmin (innerH, 15);
        const auto controls = dahdsrColumnControls();
        const auto columns = dahdsrColumns (innerW);
        int columnX = 0;
        for (size_t i = 0; i < columns.size(); ++i)
        {
            place (controls[i].caption, 2 + columnX, 2, columns[i], L);
            place (controls[i].knob, columnX + 4, L + 4, columns[i] - 4, innerH - L - 4);
            columnX += columns[i];
        }
    }

    // MSEG row: a strip of items at their preferred widths, giving up their slack in
    // proportion when the row is short.
    {
        // The items may use the width less 6 px at each side. In a 70 px row captions take 15, the
        // gap 3, and the controls 44 from y 22, ending 4 px above the bottom.
        const int cw = msegControls.getWidth();
        const int ch = msegControls.getHeight();
        const int U = nonNegative (cw - 12);
        const int L = nonNegative (juce::jmin (ch - 8, 15));
        const int g = nonNegative (juce::jmin (ch - 8 - L, 3));
        const int T = L + g + 4;
        const int Hc = nonNegative (ch - 8 - L - g);

        enum Kind
        {
            knob,
            combo,
            toggle
        };
        // One entry of the strip, pointing at controls the panel owns and used only during this
        // call. The widths include the margins taken off when the control is placed; caption is
        // null for a control without one.
        struct Item
        {
            juce::Label* caption;
            juce::Component* control;
            int preferred, minimum;
            Kind kind;
        };
        // The order of the pushes is the order from left to right. A control that is missing or
        // hidden gets no entry, so it leaves no gap either.
        std::vector<Item> items;
        items.reserve (6);
        if (msegTimeKnob != nullptr)
            items.push_back ({&msegTimeLabel, msegTimeKnob, 82, 76, knob});
        if (msegReleaseKnob != nullptr)
            items.push_back ({&msegReleaseLabel, msegReleaseKnob, 90, 84, knob});
        if (playModeCombo != nullptr)
            items.push_back ({nullptr, playModeCombo.get(), 112, 104, combo});
        if (rateSyncCombo != nullptr)
            items.push_back ({nullptr, rateSyncCombo.get(), 112, 104, combo});
        if (stepsCombo != nullptr && stepsCombo->isVisible())
            items.push_back ({&stepsLabel, stepsCombo.get(), 78, 70, combo});
        if (loopToggle != nullptr && loopToggle->isVisible())
            items.push_back ({nullptr, loopToggle.get(), 58, 52, toggle});

        const int n = (int)items.size();
        int slack = 0, preferredSum = 0;
        for (const auto& item : items)
        {
            slack += item.preferred - item.minimum;
            preferredSum += item.preferred;
        }
        // With time, release, play mode, rate and loop the preferred widths sum to 454, the gaps
        // to 32 and the slack to 34. If U is 469, 17 px are missing and each item gives up half
        // its slack: 79, 87, 108, 108 and 55.
        const int overflow = juce::jmax (preferredSum + 8 * (n - 1) - U, 0);
        const int shrink = juce::jmin (slack, overflow);

        int captionX = 6, controlX = 6;
        for (int i = 0; i < n; ++i)
        {
            const auto& item = items[(size_t)i];
            int width = item.preferred;
            // The test on slack also guards the division below; with no overflow the items keep
            // their preferred widths.
            if (slack > 0 && shrink > 0)
                width = juce::jmax (item.minimum,
                                    item.preferred
                                        - juce::roundToInt ((float)(item.preferred - item.minimum) / (float)slack
                                                            * (float)shrink));
            // If even the minimums do not fit, the items are cut at the right margin, the last
            // ones first. At U = 440 the five items above need 452, so the loop toggle's slot
            // shrinks from 52 to 40.
            const int captionRoom = nonNegative (6 + U - captionX);
            const int controlRoom = nonNegative (6 + U - controlX);
            const int captionWidth = juce::jmin (captionRoom, width);
            const int z = juce::jmin (controlRoom, width);
            if (item.caption != nullptr)
                place (item.caption, captionX, 4, captionWidth, L);
            if (item.kind == knob)
                place (item.control, controlX + 2, T + 2, z - 4, Hc - 4);
            else if (item.kind == combo)
                place (item.control, controlX + 2, T + 1, z - 4, Hc - 2);
            else
            {
                // The toggle is at most 56 px wide and always 20 high, centred in its slot, where
                // knobs and combos fill theirs.
                const int t = juce::jmin (width, 56);
                place (item.control, controlX + (z - t) / 2, T + (Hc - 20) / 2, t, 20);
            }
            captionX += captionWidth;
            controlX += z;
            if (i < n - 1)
            {
                // The gap is capped as well, so neither cursor can pass the right margin.
                captionX += juce::jmin (nonNegative (6 + U - captionX), 8);
                controlX += juce::jmin (nonNegative (6 + U - controlX), 8);
            }
        }
    }
}

void AdvancedEnvelopePanel::paint (juce::Graphics& g)
{
    const auto& descriptor = currentTheme();
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    if (displayMode == Full)
    {
        const auto& theme = descriptor.theme;
        // The body comes first, then the two bands over it, and the line and border last so that
        // no fill covers them. The band heights of 24 and 72 are fixed here, not read from
        // layoutFull, so a change to one has to be matched in the other by hand.
        g.setColour (theme[2]);
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
        g.setColour (scaled (theme[1], 0.7142857f));
        g.fillRect (0.0f, 0.0f, w, 24.0f);
        g.setColour (scaled (theme[1], 0.6451613f));
        g.fillRect (0.0f, h - 72.0f, w, 72.0f);
        g.setColour (theme[7].withAlpha ((juce::uint8)0x73));
        g.drawLine (0.0f, h - 72.0f, w, h - 72.0f, 1.0f);
        g.setColour (theme[7].withAlpha ((juce::uint8)0xCC));
        // The half pixel inset puts the 1 px stroke wholly inside the component, where it is not
        // clipped.
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);
        return;
    }

    // No theme sets its shell palette by hand, so the fill is always the shell background
    // darkened.
    const auto materials = buildMaterialsForDescriptor (descriptor);
    g.fillAll (scaled (materials.shell.background, 0.9090909f));
    if (isPaired)
    {
        // The title's band: on the light face a lighter shade, under which the dark title reads.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (materials.shell.tone == 1 ? 0x33 : 0x66)));
        // The band is as high as the compact header in layoutCompact, and shrinks with a panel
        // lower than 20 px.
        g.fillRect (0.0f, 0.0f, w, juce::jmin (h, 20.0f));
    }
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x1A));
    g.drawRect (getLocalBounds(), 1);
}

void AdvancedEnvelopePanel::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Only the header strip reacts, with the same 20 px limit as the compact layout, so y = 19
    // counts and y = 20 does not. Without a callback the click does nothing.
    const auto at = event.getPosition();
    if (displayMode == Compact && at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < juce::jmin (getHeight(), 20)
        && onOpenFullEditor)
        onOpenFullEditor();
}

// In both looks this stores the theme and rebuilds the display's materials. The full look goes on
// to write text and combo colours into the child controls, which keep them until the next call.
void AdvancedEnvelopePanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeOverride = descriptor.theme;
    if (display != nullptr)
    {
        display->materials = buildMaterialsForDescriptor (descriptor);
        display->repaint();
    }
    if (displayMode == Compact)
        return;

    const auto& theme = descriptor.theme;
    const auto text = theme[5];
    if (viewLockButton != nullptr)
        viewLockButton->setColour (juce::ToggleButton::textColourId, text);
    shapesToggle.setColour (juce::ToggleButton::textColourId, text);
    // The captions are listed by hand, so a new label has to be added here to follow the theme.
    for (auto* label : {&lfoLabel, &dahdsrLabels[0], &dahdsrLabels[1], &dahdsrLabels[2], &dahdsrLabels[3],
                        &dahdsrLabels[4], &dahdsrLabels[5], &curveLabel, &msegTimeLabel, &msegReleaseLabel, &stepsLabel})
        label->setColour (juce::Label::textColourId, text);
    styleComboBoxes (theme);
    // This goes out after the colours are set, so that children answering the change see the new
    // ones.
    sendLookAndFeelChange();
    repaint();
}

void AdvancedEnvelopePanel::styleComboBoxes (const Theme& theme)
{
    // The cast gives the three pointers one type, which the braced list needs for its element type
    // to be deduced.
    for (auto* combo : {stepsCombo.get(), playModeCombo.get(), static_cast<juce::ComboBox*> (rateSyncCombo.get())})
    {
        if (combo == nullptr)
            continue;
        combo->setColour (juce::ComboBox::backgroundColourId, theme[4]);
        combo->setColour (juce::ComboBox::outlineColourId, theme[7].withAlpha ((juce::uint8)0x59));
        combo->setColour (juce::ComboBox::textColourId, theme[5]);
        combo->setColour (juce::ComboBox::arrowColourId, theme[0]);
    }
}
