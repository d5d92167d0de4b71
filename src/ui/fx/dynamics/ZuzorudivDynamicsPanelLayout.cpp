/*
 * Lays out and paints the dynamics card in two forms, a compact one for the rack and an expanded
 * one, chosen by expandedView. layoutControls runs first: it shows, hides and places the controls
 * and records the plates' rectangles in controlGroupAreas, compactDeckArea and systemStripArea.
 * paint then draws the body, and its helpers draw plates and captions from those rectangles, so a
 * change of size or view needs a new layout before the paint is right. The header plate is
 * computed apart in paintRirarIdentityChrome, and its numbers have to match the button band in
 * layoutControls. The paint methods share one path, scratch, which each shape has to refill before
 * use.
 */
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>
#include <utility>

namespace Zuzorudiv
{
namespace
{
juce::Font displayFont (float height)
{
    return juce::Font (OrluneFonts::getDisplayBoldTypeface()).withHeight (height);
}

// Sets a caption's text, its display font at `height` and the squeeze it may take, repainting
// only what changes.
void setCaption (juce::Label& label, const char* text, float height)
{
    label.setText (text, juce::dontSendNotification);
    const auto font = displayFont (height);
    // displayFont builds a new Font on each call, but fonts compare by value, so a label that
    // already has this typeface and height is left alone on a relayout.
    if (label.getFont() != font)
        label.setFont (font);
    // The exact float comparison works because the value stored is this same constant. A different
    // literal in one of the two places would make the test true on every layout.
    if (label.getMinimumHorizontalScale() != 0.48f)
        label.setMinimumHorizontalScale (0.48f);
}

// A row laid out from the left: each take claims up to `width` of what is left and returns
// where the claim starts and how wide it is.
struct LeftToRightRow
{
    // x is where the next claim starts and free is what remains to its right. Their sum, the row's
    // right edge, stays the same through every take, so a claim cannot run past it.
    int x, free;

    // With 50 px free, take (74) returns a width of 50, and later takes return 0 at the same x.
    // Controls at the end of a narrow row therefore shrink to nothing instead of overlapping. A
    // call whose result is ignored leaves a gap.
    std::pair<int, int> take (int width)
    {
        const int taken = juce::jmax (0, juce::jmin (free, width));
        const int at = x;
        x += taken;
        free -= taken;
        return {at, taken};
    }
};

void drawDisplayText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
                      juce::Colour colour, float minimumScale)
{
    g.setColour (colour);
    g.setFont (displayFont (height));
    // The text stays on one line and is squeezed down to minimumScale before it is cut short with
    // an ellipsis. Rounding the area to whole pixels can move it by up to half a pixel.
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centredLeft, 1, minimumScale);
}

// A row of flat-topped hexagons' outline: corners at +-c/4 and +-c/2 across, +-hh/2 up and down.
void addHexagon (juce::Path& path, float cx, float cy, float width, float halfHeight)
{
    // Each call adds one closed sub-path and clears nothing, so callers can collect a whole
    // pattern and stroke it in one go. They have to clear the path before the first hexagon.
    path.startNewSubPath (cx - width / 4.0f, cy - halfHeight);
    path.lineTo (cx + width / 4.0f, cy - halfHeight);
    path.lineTo (cx + width / 2.0f, cy);
    path.lineTo (cx + width / 4.0f, cy + halfHeight);
    path.lineTo (cx - width / 4.0f, cy + halfHeight);
    path.lineTo (cx - width / 2.0f, cy);
    path.closeSubPath();
}
} // namespace

// Height is handed out in order of importance: up to 12 px for the caption, up to 11 for the
// readout, a pixel of air at each, and the rest to the knob. Each share is capped by what is left,
// so a low cell loses the knob first. A 60 x 80 cell with a readout leaves 80 - 12 - 11 - 2 = 55
// px, and the knob becomes a 55 px square.
void ZuzorudivDynamicsPanel::placeKnob (juce::Component& knob, juce::Label& caption, juce::Label* readout,
                                        juce::Rectangle<int> cell, int largest)
{
    const int x = cell.getX(), y = cell.getY(), w = cell.getWidth(), h = cell.getHeight();
    // An empty cell clears the bounds of all its parts, so none of them stays where an earlier,
    // larger layout put it.
    if (w <= 0 || h <= 0)
    {
        knob.setBounds ({});
        caption.setBounds ({});
        if (readout != nullptr)
            readout->setBounds ({});
        return;
    }
    const int capH = juce::jmin (h, 12);
    caption.setBounds (x, y, w, capH);
    int left = h - capH;
    if (readout != nullptr)
    {
        const int rdH = juce::jmin (left, 11);
        readout->setBounds (x, y + h - rdH, w, rdH);
        left -= rdH;
    }
    const int topGap = juce::jmin (left, 1);
    left -= topGap;
    if (readout != nullptr)
        left -= juce::jmin (left, 1);
    const int kh = juce::jmax (left, 0), kt = y + capH + topGap;
    const int kw = w >= 5 ? w - 4 : 0;
    const int size = juce::jmin (kh, kw, largest);
    // The size is zero when the cell is under 5 px wide or has no height left, and the knob then
    // gets an empty rectangle. Otherwise the square is centred across the cell and sits slightly
    // below the middle of its spare height: 32 px to spare puts it round (16.64) = 17 px down.
    if (size <= 0)
        knob.setBounds (x + 2, kt, kw, kh);
    else
        knob.setBounds (x + 2 + kw / 2 - size / 2, kt + juce::roundToInt (0.52f * (float)juce::jmax (kh - size, 0)),
                        size, size);
}

// Works from the top down in whole pixels, subtracting each part from the height that remains and
// clamping at zero. Both views share the header and visibility steps; the compact view then
// returns early, and the code after that serves the expanded view alone.
void ZuzorudivDynamicsPanel::layoutControls()
{
    const int W = getWidth(), H = getHeight();
    const int hdr = juce::jmin (H, 28), contentW = W - 16;
    int availH = H - hdr - 12;
    if (contentW < 1 || availH < 1)
        return;

    const bool E = expandedView;
    // bandTop and bandH repeat the top and height of the plate in paintRirarIdentityChrome: 10 and
    // 50 expanded, 7 and 40 compact, or 36 below a width of 340. Change them together, or the
    // buttons leave the middle of the plate. Expanded, buttonY is 10 + (50 - 25) / 2 = 22 in
    // integer arithmetic.
    const int gap = E ? 7 : (W < 340 ? 4 : 5), side = E ? 25 : (W < 340 ? 17 : 19);
    const int rightMargin = E ? 24 : (W < 340 ? 16 : 15), bandH = E ? 50 : (W < 340 ? 36 : 40), bandTop = E ? 10 : 7;
    const int buttonY = bandTop + (bandH - side) / 2;
    removeButton.setVisible (true);
    // The buttons are placed from the right edge inwards, each from the left edge of the one
    // before, so remove, focus and bypass have to be set in this order.
    removeButton.setBounds (W - rightMargin - side, buttonY, side, side);
    focusButton.setBounds (removeButton.getX() - gap - side, buttonY, side, side);
    bypassButton.setBounds (focusButton.getX() - gap - side, buttonY, side, side);
    // The title is painted by paintRirarIdentityChrome, so the label stays hidden to avoid showing
    // it twice.
    titleLabel.setVisible (false);

    // The display is told of the view only when it changes. Its layoutValid flag is cleared at the
    // same time, because what it laid out for the other view no longer fits.
    if (visualizer != nullptr && visualizer->viewMode != (E ? 1 : 0))
    {
        visualizer->viewMode = E ? 1 : 0;
        visualizer->layoutValid = false;
        visualizer->repaint();
    }
    refreshSystemChipTexts();
    refreshSegmentedSelectors();
    // Both views' rectangles are emptied and each branch fills in only its own. The paint code
    // skips empty areas, so nothing is drawn where the other view had its plates.
    controlGroupAreas = {};
    compactDeckArea = systemStripArea = {};

    int y = hdr + 6;
    int topMargin = E ? 30 : 20;
    // The margin normally carries the content past the header plate: expanded it starts at 34 + 30
    // = 64, with the plate ending at 60. On a short card the margin is given up for the controls,
    // expanded at an availH of 150 or less and compact at 140 or less.
    if (availH <= topMargin + 120)
        topMargin = 0;
    y += topMargin;
    availH -= topMargin;

    juce::Component* const expandedOnly[] = {
        driveKnob.get(),   ratioKnob.get(),     attackKnob.get(),    releaseKnob.get(),   outputKnob.get(),
        kneeKnob.get(),    sidechainHpfKnob.get(), ceilingKnob.get(), makeupKnob.get(),   &driveLabel,
        &ratioLabel,       &attackLabel,        &releaseLabel,       &outputLabel,        &kneeLabel,
        &sidechainHpfLabel, &ceilingLabel,      &makeupLabel,        &thresholdReadout,   &amountReadout,
        &mixReadout,       &driveReadout,       &ratioReadout,       &attackReadout,      &releaseReadout,
        &outputReadout,    &kneeReadout,        &sidechainHpfReadout, &ceilingReadout,    &makeupReadout,
        &detectorLabel,    &detectorSelector,   &bandModeLabel,      &bandModeSelector,   &clipLabel,
        &clipSelector,     &qualityLabel,       &qualitySelector,    &autoMakeupButton};
    // One list serves both directions: the same loop hides these in the compact view and shows
    // them again in the expanded one. A new control for the expanded view has to be added here, or
    // it stays visible in the compact one.
    for (auto* c : expandedOnly)
        c->setVisible (E);
    for (juce::Component* c : {(juce::Component*)&modeLabel, (juce::Component*)&modeSelector,
                               (juce::Component*)thresholdKnob.get(), (juce::Component*)amountKnob.get(),
                               (juce::Component*)mixKnob.get(), (juce::Component*)&thresholdLabel,
                               (juce::Component*)&amountLabel, (juce::Component*)&mixLabel})
        c->setVisible (true);
    // These stay hidden in both views. The combo boxes still matter while unseen, since the
    // segmented strips write their choices through them.
    for (juce::Component* c :
         {(juce::Component*)upDownBalanceKnob.get(), (juce::Component*)&lowCrossoverSlider,
          (juce::Component*)&highCrossoverSlider, (juce::Component*)&lowTrimSlider, (juce::Component*)&midTrimSlider,
          (juce::Component*)&highTrimSlider, (juce::Component*)&upDownBalanceLabel,
          (juce::Component*)&lowCrossoverLabel, (juce::Component*)&highCrossoverLabel, (juce::Component*)&lowTrimLabel,
          (juce::Component*)&midTrimLabel, (juce::Component*)&highTrimLabel, (juce::Component*)&modeCombo,
          (juce::Component*)&detectorCombo, (juce::Component*)&bandModeCombo, (juce::Component*)&clipCombo,
          (juce::Component*)&qualityCombo})
        c->setVisible (false);

    if (!E)
    {
        const int a = juce::jmax (contentW - 10, 0);
        const int rowH = juce::jmin (availH, 21), lw = juce::jmin (a, 39), rh = juce::jmax (rowH, 2) - 2;
        modeLabel.setBounds (13, y + 2, lw, rh);
        modeSelector.setBounds (13 + lw, y + 1, juce::jmax (a - lw, 0), rh);

        int r = availH - rowH;
        const int g = juce::jmin (r, 2);
        r -= g;
        // The knob deck takes 23.5% of the height, held between 88 and 102 px but never more than
        // there is; the display gets the rest. At r = 400 the deck is 94 px and the display's
        // share 306; at r = 300, 23.5% would be about 71, so the deck is raised to 88.
        const int deckH = juce::jmin (juce::jmax (juce::jmin (juce::roundToInt (0.235f * (float)r), 102), 88), r);
        const int vizH = r - deckH, vizTop = y + rowH + g;
        visualizer->setBounds (14, vizTop + 2, juce::jmax (contentW - 12, 0), juce::jmax (vizH - 4, 0));
        compactDeckArea = {15, vizTop + vizH + 1, juce::jmax (a - 4, 0), juce::jmax (deckH - 2, 0)};

        setCaption (thresholdLabel, "THRESH", 8.7f);
        setCaption (amountLabel, "AMOUNT", 8.7f);
        setCaption (mixLabel, "MIX", 8.7f);
        // The three columns share U, and the last takes what integer division leaves over. A card
        // 320 wide has a = 294 and U = 266, so the columns are 88, 88 and 90 px, each less 4 px of
        // spacing.
        const int U = juce::jmax (a, 28) - 28, inner = juce::jmax (deckH - 12, 0), titleH = juce::jmin (inner, 17);
        const int t = vizTop + vizH + titleH + 6, rH = inner - titleH, c = U / 3, c2 = juce::jmin (c, U - c);
        placeKnob (*thresholdKnob, thresholdLabel, nullptr, {29, t, juce::jmax (c - 4, 0), rH}, 66);
        placeKnob (*amountKnob, amountLabel, nullptr, {29 + c, t, juce::jmax (c2 - 4, 0), rH}, 66);
        placeKnob (*mixKnob, mixLabel, nullptr, {29 + c + c2, t, juce::jmax (U - c - c2 - 4, 0), rH}, 66);
        return;
    }

    const int a = juce::jmax (contentW - 20, 0);
    int rest = juce::jmax (availH - 8, 0);
    const int rowH = juce::jmin (rest, 32);
    rest -= rowH;
    const int lh = juce::jmax (rowH - 6, 0), sh = juce::jmax (rowH - 8, 0);
    // The wide strips and their gaps add up to 962 px and are used from a contentW of 1060, where
    // the row has 1040, so they fit in full. The narrow set needs 814 px; with less room the band
    // strip at the end shrinks first.
    const bool narrow = contentW < 1060;
    LeftToRightRow row {18, a};
    const auto placeRow = [&] (juce::Component& c, int width, int dy, int height)
    {
        const auto [at, taken] = row.take (width);
        c.setBounds (at, y + dy, taken, height);
    };
    placeRow (modeLabel, 48, 13, lh);
    placeRow (modeSelector, narrow ? 230 : 292, 8, sh);
    row.take (14);
    placeRow (detectorLabel, 74, 13, lh);
    placeRow (detectorSelector, narrow ? 176 : 218, 8, sh);
    row.take (14);
    placeRow (bandModeLabel, 88, 13, lh);
    placeRow (bandModeSelector, narrow ? 170 : 214, 8, sh);

    int r = rest;
    const int g = juce::jmin (r, 6);
    r -= g;
    // The system strip is 32 px high until a sixteenth of the height exceeds that, and stops at
    // 40. The switch at 512 is smooth, because 512 / 16 is also 32.
    int bottomH = r < 512 ? 32 : juce::jmin (r / 16, 40);
    int deckH = juce::jmax (juce::jmin (juce::roundToInt (0.182f * (float)r), 132), 112);
    const int vizMin = juce::jmax (juce::jmin (juce::roundToInt (0.47f * (float)r), 360), 242);
    // When the display would fall below its minimum, the knob deck gives up height, but not below
    // 108 px. At r = 380 the strip is 32, the deck 112 and the display's minimum 242; 380 - 32 -
    // 112 = 236 is too little, and since 380 - 242 - 32 = 106, the deck stops at 108.
    if (r - bottomH - deckH < vizMin)
        deckH = juce::jmax (r - vizMin - bottomH, 108);
    const int vizTop = y + rowH + g + 4;
    // From here the heights are cut to what really remains: the strip first, from the bottom, then
    // a 4 px gap, then the deck. The display takes the rest, so on a very low card it is the first
    // to vanish.
    bottomH = juce::jmin (bottomH, r);
    r -= bottomH;
    systemStripArea = {18, vizTop + r + 1, a, juce::jmax (bottomH - 2, 0)};
    r -= juce::jmin (r, 4);
    deckH = juce::jmin (deckH, r);
    const int vizH = r - deckH;
    const int deckW = juce::jmax (contentW - 24, 0);
    visualizer->setBounds (20, vizTop + 1, deckW, juce::jmax (vizH - 6, 0));

    setCaption (thresholdLabel, "THRESH", 8.2f);
    setCaption (ratioLabel, "RATIO", 8.2f);
    setCaption (amountLabel, "AMOUNT", 8.2f);
    setCaption (mixLabel, "MIX", 8.2f);
    setCaption (ceilingLabel, "CEILING", 7.8f);
    setCaption (attackLabel, "ATTACK", 8.0f);
    setCaption (releaseLabel, "RELEASE", 7.0f);
    setCaption (kneeLabel, "KNEE", 8.0f);
    setCaption (driveLabel, "DRIVE", 8.2f);
    setCaption (sidechainHpfLabel, "SC HPF", 8.0f);
    setCaption (outputLabel, "OUTPUT", 8.2f);
    setCaption (makeupLabel, "MAKEUP", 8.2f);

    // The 30 px are the three 10 px gaps between the four plates. With deckW = 930, fW is 900 and
    // the plates are 360, 198, 171 and 171 px wide, the last being what the other three leave.
    const int fW = deckW - 30;
    const int widths[4] = {juce::roundToInt (0.4f * (float)fW), juce::roundToInt (0.22f * (float)fW),
                           juce::roundToInt (0.19f * (float)fW), 0};
    const int plateWidths[4] = {widths[0], widths[1], widths[2],
                                juce::jmax (fW - widths[0] - widths[1] - widths[2], 120)};
    const int plateY = vizTop + vizH + 2, plateH = deckH < 5 ? 0 : deckH - 4;
    int plateX = 20, plateFree = deckW;
    for (int i = 0; i < 4; ++i)
    {
        // plateFree caps each plate and each gap, so rounding or a narrow card cannot push the row
        // past the right edge of the display above it.
        const int w = juce::jmax (0, juce::jmin (plateWidths[i], plateFree));
        controlGroupAreas[(size_t)i] = {plateX, plateY, w, plateH};
        plateX += w;
        plateFree -= w;
        if (i < 3)
        {
            const int gapW = juce::jmin (plateFree, 10);
            plateX += gapW;
            plateFree -= gapW;
        }
    }

    struct Column
    {
        juce::Component* knob;
        juce::Label* caption;
        juce::Label* readout;
    };
    // The order here is the order on screen, and each group's index matches its plate in
    // controlGroupAreas and its title in paintRirarControlDeck. Reorder all three together.
    const std::vector<Column> groups[4] = {
        {{thresholdKnob.get(), &thresholdLabel, &thresholdReadout},
         {ratioKnob.get(), &ratioLabel, &ratioReadout},
         {amountKnob.get(), &amountLabel, &amountReadout},
         {mixKnob.get(), &mixLabel, &mixReadout},
         {ceilingKnob.get(), &ceilingLabel, &ceilingReadout}},
        {{attackKnob.get(), &attackLabel, &attackReadout},
         {releaseKnob.get(), &releaseLabel, &releaseReadout},
         {kneeKnob.get(), &kneeLabel, &kneeReadout}},
        {{driveKnob.get(), &driveLabel, &driveReadout}, {sidechainHpfKnob.get(), &sidechainHpfLabel, &sidechainHpfReadout}},
        {{outputKnob.get(), &outputLabel, &outputReadout}, {makeupKnob.get(), &makeupLabel, &makeupReadout}}};
    for (int i = 0; i < 4; ++i)
    {
        const auto area = controlGroupAreas[(size_t)i];
        const int n = (int)groups[i].size();
        const int U = area.getWidth() - 28, inner = juce::jmax (area.getHeight() - 12, 0);
        // titleH keeps the knobs clear of the title that paintRirarControlGroup draws in the top
        // 17 px of the plate. The cells start 25 px down when there is room.
        const int titleH = juce::jmin (inner, 19), t = area.getY() + titleH + 6, rH = inner - titleH;
        if (U <= 0 || rH <= 0)
            continue;
        const int c = U / n;
        int columnX = area.getX() + 15, left = U;
        for (int k = 0; k < n; ++k)
        {
            // The last column takes the pixels lost in the division. A 360 px plate with five
            // knobs has U = 332 and c = 66, giving four columns of 66 and one of 68.
            const int width = k == 0 ? c : (k == n - 1 ? left : juce::jmin (c, left));
            const auto& column = groups[i][(size_t)k];
            placeKnob (*column.knob, *column.caption, column.readout, {columnX, t, juce::jmax (width - 2, 0), rH}, 68);
            columnX += width;
            left -= width;
        }
    }

    const auto strip = systemStripArea;
    const int stripW = juce::jmax (strip.getWidth() - 24, 0);
    const int stripLabelH = juce::jmax (strip.getHeight() - 12, 0), chipH = juce::jmax (strip.getHeight() - 14, 0);
    // Keeps up to 70 px free at the left for the SYSTEM caption, which is painted by
    // paintRirarControlDeck and is not a component. Its width there is capped at 70 as well.
    const int k = juce::jmin (stripW, 70);
    LeftToRightRow stripRow {strip.getX() + 12 + k, stripW - k};
    {
        const auto [at, w] = stripRow.take (40);
        clipLabel.setBounds (at, strip.getY() + 10, w, stripLabelH);
    }
    {
        const auto [at, w] = stripRow.take (178);
        clipSelector.setBounds (at, strip.getY() + 7, w, chipH);
    }
    stripRow.take (12);
    {
        const auto [at, w] = stripRow.take (142);
        autoMakeupButton.setBounds (at, strip.getY() + 7, w, chipH);
    }
    // Quality needs a 12 px gap and a 56 px label before its selector begins at 68, so 71 free
    // pixels is the least that leaves it any useful width, namely 3 px. From 218 upwards it has
    // its full 150. With less than 71, both parts get empty bounds.
    if (stripRow.free >= 71)
    {
        const int right = autoMakeupButton.getRight();
        qualityLabel.setBounds (right + 12, strip.getY() + 10, 56, stripLabelH);
        qualitySelector.setBounds (right + 68, strip.getY() + 7, juce::jmin (stripRow.free, 218) - 68, chipH);
    }
    else
    {
        qualityLabel.setBounds ({});
        qualitySelector.setBounds ({});
    }
}

// Draws from back to front: body, hexagon pattern, borders, control plates, header and the
// hairline under it. The body fills are nearly opaque, so they have to come first. Child
// components are painted after this method and so land on top of the plates.
void ZuzorudivDynamicsPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);
    const int W = getWidth(), H = getHeight();
    const float w = (float)juce::jmax (W - 2, 0), h = (float)juce::jmax (H - 2, 0);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto& m = getActiveThemeMaterials();
    const bool light = m.shell.tone == 1;
    for (auto* selector : {&modeSelector, &detectorSelector, &bandModeSelector, &clipSelector, &qualitySelector})
        selector->setLightThemeState (light, m);
    // Colours set on a component stay until they are replaced, so both themes write theirs on each
    // paint. That is how a combo box follows a change of theme without being told.
    for (auto* combo : {&modeCombo, &detectorCombo, &bandModeCombo, &clipCombo, &qualityCombo})
    {
        if (!light)
        {
            styleRirarInventoryCombo (*combo);
            continue;
        }
        combo->setColour (juce::ComboBox::backgroundColourId, m.shell.background.withAlpha ((juce::uint8)0xeb));
        combo->setColour (juce::ComboBox::outlineColourId, m.shell.highlightStrong.withAlpha ((juce::uint8)0x73));
        combo->setColour (juce::ComboBox::focusedOutlineColourId, m.control.accent.withAlpha ((juce::uint8)0xc7));
        combo->setColour (juce::ComboBox::textColourId, m.control.valueText.withAlpha ((juce::uint8)0xeb));
        combo->setColour (juce::ComboBox::arrowColourId, m.control.accent.withAlpha ((juce::uint8)0xe6));
        combo->setColour (juce::PopupMenu::backgroundColourId, m.menu.popupBackground);
        combo->setColour (juce::PopupMenu::textColourId, m.menu.popupText);
        combo->setColour (juce::PopupMenu::highlightedBackgroundColourId, m.control.accent.withAlpha ((juce::uint8)0x29));
        combo->setColour (juce::PopupMenu::highlightedTextColourId, m.control.valueText);
    }
    refreshSystemChipTexts();

    const auto captionColour = light ? m.shell.textPrimary.withAlpha ((juce::uint8)0xdb)
                                     : juce::Colours::white.withAlpha ((juce::uint8)0xcc);
    // Setting colours during a paint does not start an endless round of repaints, because JUCE
    // reports a colour change, and the label repaints, only when the new value differs from the
    // stored one.
    for (auto* label : {&modeLabel, &thresholdLabel, &amountLabel, &mixLabel, &driveLabel, &ratioLabel, &attackLabel,
                        &releaseLabel, &outputLabel, &kneeLabel, &sidechainHpfLabel})
        label->setColour (juce::Label::textColourId, captionColour);
    const auto smallColour = light ? m.shell.textSecondary.withAlpha ((juce::uint8)0xd1)
                                   : juce::Colours::white.withAlpha ((juce::uint8)0x9e);
    for (auto* label : {&detectorLabel, &bandModeLabel, &clipLabel, &qualityLabel, &ceilingLabel, &makeupLabel})
        label->setColour (juce::Label::textColourId, smallColour);
    const auto readoutColour = light ? m.control.valueText.withAlpha ((juce::uint8)0xe0) : juce::Colour (0xc7c8e8f8);
    for (auto* label : {&thresholdReadout, &amountReadout, &mixReadout, &driveReadout, &ratioReadout, &attackReadout,
                        &releaseReadout, &outputReadout, &kneeReadout, &sidechainHpfReadout})
        label->setColour (juce::Label::textColourId, readoutColour);
    const auto accentReadout = light ? m.control.valueTextDim.withAlpha ((juce::uint8)0xdb) : juce::Colour (0xc2ffb03a);
    for (auto* label : {&ceilingReadout, &makeupReadout})
        label->setColour (juce::Label::textColourId, accentReadout);

    const auto accent = modeAccentFor (readChoice (modeParam));
    const juce::Rectangle<float> outer (1.0f, 1.0f, w, h);
    // The inset is 1.6 px on all four sides: outer runs from 1 to w + 1, inner from 2.6 to w -
    // 0.6. What shows between them forms the rim.
    const juce::Rectangle<float> inner (2.6f, 2.6f, juce::jmax (w - 3.2f, 0.0f), juce::jmax (h - 3.2f, 0.0f));
    if (light)
    {
        g.setGradientFill (juce::ColourGradient (m.shell.surface.brighter (0.025f), 1.0f, 1.0f, m.shell.background,
                                                 w + 1.0f, h + 1.0f, false));
        g.fillRoundedRectangle (outer, 9.0f);
        g.setColour (m.shell.background.withAlpha ((juce::uint8)0xe0));
        g.fillRoundedRectangle (inner, 8.0f);
    }
    else
    {
        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xff070d13), 1.0f, 1.0f, juce::Colour (0xff03060b), w + 1.0f, h + 1.0f, false));
        g.fillRoundedRectangle (outer, 9.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfb081018), inner.getTopLeft(),
                                                 juce::Colour (0xfc03060b), inner.getBottomRight(), false));
        g.fillRoundedRectangle (inner, 8.0f);
    }

    if (W - 1 > 25 && H - 1 > 47)
    {
        const float c = expandedView ? 82.0f : 54.0f;
        scratch.clear();
        // Hexagons in a row touch tip to tip, as the step equals their width, while rows leave a
        // gap. Expanded, c is 82: rows are 59.04 px apart and the hexagons 47.56 px high.
        // Collecting them all in one path means a single stroke call.
        for (float x = 25.0f; x < (float)(W - 1); x += c)
            for (float y = 47.0f; y < (float)(H - 1); y += 0.72f * c)
                addHexagon (scratch, x, y, c, 0.29f * c);
        g.setColour (light ? m.shell.highlightStrong.withAlpha ((juce::uint8)(expandedView ? 0x0e : 0x09))
                           : juce::Colours::white.withAlpha ((juce::uint8)(expandedView ? 0x05 : 0x03)));
        g.strokePath (scratch, juce::PathStrokeType (0.55f));
    }

    if (light)
    {
        g.setColour (m.shell.accentRail.withAlpha ((juce::uint8)0x7a));
        g.drawRoundedRectangle (outer, 9.0f, 1.1f);
        g.setColour (m.shell.highlightStrong.withAlpha ((juce::uint8)0x52));
        g.drawRoundedRectangle ({3.0f, 3.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f)}, 8.0f, 0.8f);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0a));
        g.drawRoundedRectangle (outer, 9.0f, 1.0f);
        g.setColour (juce::Colour (0xc71a2735));
        g.drawRoundedRectangle ({3.0f, 3.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f)}, 8.0f, 1.0f);
    }

    paintRirarControlDeck (g);
    paintRirarIdentityChrome (g, getLocalBounds().toFloat());

    const float x0 = expandedView ? 24.0f : 18.0f, y0 = expandedView ? 63.0f : 49.0f;
    const float L = juce::jmax ((float)W - 2.0f * x0, 0.0f);
    if (L > 0.0f)
    {
        // The gradient is radial, centred on the line's left end with a radius of half its length.
        // The accent therefore rises from nothing at the left to full strength in the middle and
        // holds it to the right end.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ffffff), x0, y0,
                                                 accent.withAlpha ((juce::uint8)(light ? 0x42 : 0x29)), x0 + L / 2.0f,
                                                 y0, true));
        g.fillRect (juce::Rectangle<float> (x0, y0, L, 1.0f));
    }
}

void ZuzorudivDynamicsPanel::paintRirarControlDeck (juce::Graphics& g)
{
    static const juce::String titles[] = {"PRIMARY DYNAMICS", "TIMING", "CHARACTER", "OUTPUT"};
    if (!expandedView)
    {
        if (!compactDeckArea.isEmpty())
            paintRirarControlGroup (g, compactDeckArea, "PRIMARY", true);
        return;
    }
    // Only the first plate follows the mode's accent; the other three keep a fixed cyan. Plates
    // without a width or height are skipped inside paintRirarControlGroup.
    for (size_t i = 0; i < 4; ++i)
        paintRirarControlGroup (g, controlGroupAreas[i], titles[i], i == 0);
    if (systemStripArea.isEmpty())
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = m.shell.tone == 1;
    const auto area = systemStripArea.toFloat();
    DynamicsVisualizer::makeChamferedRect (scratch, area, 8.0f);
    g.setGradientFill (juce::ColourGradient (
        light ? m.shell.surface.withAlpha ((juce::uint8)0xc2) : juce::Colour (0xf003060b), area.getTopLeft(),
        light ? m.shell.background.withAlpha ((juce::uint8)0xdb) : juce::Colour (0xc7081018), area.getBottomRight(), false));
    g.fillPath (scratch);
    g.setColour (light ? m.shell.highlightStrong.withAlpha ((juce::uint8)0x61) : juce::Colour (0x851a2735));
    g.strokePath (scratch, juce::PathStrokeType (0.85f));
    drawDisplayText (g, "SYSTEM",
                     {area.getX() + 14.0f, area.getY(), juce::jmin (juce::jmax (area.getWidth() - 28.0f, 0.0f), 70.0f),
                      area.getHeight()},
                     8.2f, light ? m.shell.textSecondary.withAlpha ((juce::uint8)0xb8) : juce::Colour (0x99c8e8f8), 0.7f);
}

void ZuzorudivDynamicsPanel::paintRirarControlGroup (juce::Graphics& g, juce::Rectangle<int> area,
                                                     const juce::String& title, bool useModeAccent)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = m.shell.tone == 1;
    const auto r = area.toFloat();
    // The mode is read again on each paint, so the plate takes its new accent at the next repaint
    // without any stored colour to keep in step.
    const auto accent = useModeAccent ? modeAccentFor (readChoice (modeParam)) : juce::Colour (0xff35e7ff);
    DynamicsVisualizer::makeChamferedRect (scratch, r, expandedView ? 9.0f : 7.0f);
    g.setGradientFill (juce::ColourGradient (
        light ? m.shell.surface.withAlpha ((juce::uint8)0xd1) : juce::Colour (0xdb081018), r.getTopLeft(),
        light ? m.shell.background.withAlpha ((juce::uint8)0xeb) : juce::Colour (0xf203060b), r.getBottomRight(), false));
    g.fillPath (scratch);
    g.setColour (light ? m.shell.highlightStrong.withAlpha ((juce::uint8)0x6b) : juce::Colour (0xa81a2735));
    g.strokePath (scratch, juce::PathStrokeType (0.9f));

    const juce::Rectangle<float> bar (r.getX() + 1.0f, r.getY() + 2.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f), 2.0f);
    g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8)(light ? 0x52 : 0x3d)), bar.getX(),
                                             bar.getY(), juce::Colour (0x00ffffff), bar.getRight(), bar.getY(), false));
    g.fillRect (bar);
    // Accent text on the light body at half brightness, so it reads.
    const float e = expandedView ? 1.0f : 0.0f;
    // Expanded, the title begins 10 px in and is 20 px narrower than the plate; compact, 9 and 18.
    // It ends 17 px below the plate's top, so titleH in layoutControls has to grow if this does.
    drawDisplayText (g, title,
                     {r.getX() + 9.0f + e, r.getY() + 4.0f, juce::jmax (r.getWidth() - 18.0f - 2.0f * e, 0.0f), 13.0f},
                     8.0f, light ? accent.darker (1.0f).withAlpha ((juce::uint8)0xf5) : accent.withAlpha ((juce::uint8)0xeb),
                     0.62f);
}

void ZuzorudivDynamicsPanel::paintRirarIdentityChrome (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const float W = bounds.getWidth();
    const bool E = expandedView, narrow = W < 340.0f;
    const auto plate = E ? juce::Rectangle<float> (18.0f, 10.0f, W - 36.0f, 50.0f)
                         : juce::Rectangle<float> (10.0f, 7.0f, W - 20.0f, narrow ? 36.0f : 40.0f);
    // The plate's height is 36, 40 or 50, so in practice the width decides: the header needs a
    // card at least 200 px wide in the compact view and 216 in the expanded one.
    if (plate.getWidth() < 180.0f || plate.getHeight() < 34.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = m.shell.tone == 1;
    const int mode = readChoice (modeParam);
    const auto a1 = modeAccentFor (mode);
    const auto a2 = juce::Colour (mode == 4 ? 0xffff4a3a : 0xffffb03a);
    const float x = plate.getX(), y = plate.getY(), w = plate.getWidth(), h = plate.getHeight();

    DynamicsVisualizer::makeChamferedRect (scratch, plate, E ? 14.0f : 11.0f);
    // The plate stays dark in the light theme too. That is why its texts keep light colours and
    // the title's accent is brightened there, while titles on the light control plates are
    // darkened.
    g.setGradientFill (juce::ColourGradient (juce::Colour (light ? 0xf6081018 : 0xf0081018), plate.getTopLeft(),
                                             juce::Colour (light ? 0xfb03060b : 0xf703060b), plate.getBottomRight(),
                                             false));
    g.fillPath (scratch);
    g.setColour (light ? a1.withAlpha ((juce::uint8)0x4c) : juce::Colours::white.withAlpha ((juce::uint8)0x09));
    g.strokePath (scratch, juce::PathStrokeType (light ? 1.05f : 1.0f));
    DynamicsVisualizer::makeChamferedRect (scratch, plate.reduced (2.0f), E ? 11.0f : 8.5f);
    g.setColour (light ? m.shell.accentRail.withAlpha ((juce::uint8)0x6b) : juce::Colour (0x991a2735));
    g.strokePath (scratch, juce::PathStrokeType (0.8f));

    const float inset = E ? 30.0f : 24.0f, S = juce::jmax (w - 2.0f * inset, 0.0f), x1 = x + inset;
    if (S > 0.0f)
    {
        // Two strips make up the glow along the bottom edge. With S = 600 the first covers 0 to
        // 372 and reaches full strength at 285; the second covers 360 to 600 on a ramp that began
        // at 300, so it enters at a fifth of its final alpha and the colours overlap for 12 px.
        g.setGradientFill (juce::ColourGradient (a1.withAlpha ((juce::uint8)0), x1, y + h - 2.0f,
                                                 a1.withAlpha ((juce::uint8)0x57),
                                                 x1 + juce::jmax (0.5f * S - 15.0f, 1.0f), y + h - 2.0f, true));
        g.fillRect (juce::Rectangle<float> (x1, y + h - 2.0f, 0.62f * S, 2.0f));
        g.setGradientFill (juce::ColourGradient (a2.withAlpha ((juce::uint8)0), x1 + 0.5f * S, y,
                                                 a2.withAlpha ((juce::uint8)0x5c), x1 + S, y, false));
        g.fillRect (juce::Rectangle<float> (x1 + 0.6f * S, y + h - 2.0f, 0.4f * S, 2.0f));
    }

    const float A = E ? 55.0f : 39.0f, hh = 0.58f * A, step = 0.82f * A;
    // The pattern starts to the right of the emblem and ends its centres 102 px before the plate's
    // right edge, which keeps them clear of the header buttons.
    const float x0 = x + 4.0f + (E ? 365.0f : 74.0f), limit = x + 4.0f + (w - 8.0f) - 98.0f;
    scratch.clear();
    for (float cx = x0; cx < limit; cx += step)
    {
        // Every second hexagon sits lower by 0.18 of its height, about 5.7 px expanded, for a
        // staggered row. The step of 0.82 A is less than the width A, so neighbours interlock.
        const int k = (int)((cx - x0) / step);
        const float cy = y + 4.0f + (h - 8.0f) / 2.0f - 1.0f + (k % 2 == 1 ? 0.18f * hh : 0.0f);
        addHexagon (scratch, cx, cy, A, hh / 2.0f);
    }
    const float f = E ? (light ? 0.03f : 0.035f) : (light ? 0.022f : 0.026f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)juce::roundToInt (255.0f * f)));
    g.strokePath (scratch, juce::PathStrokeType (0.7f));

    const float emblem = E ? 32.0f : (narrow ? 22.0f : 25.0f);
    const juce::Point<float> centre (x + 0.72f * emblem, y + h / 2.0f);
    const float e = juce::jmax (emblem - 2.0f, 0.0f);
    const juce::Rectangle<float> square (centre.x - emblem / 2.0f + 1.0f, centre.y - emblem / 2.0f + 1.0f, e, e);
    DynamicsVisualizer::makeChamferedRect (scratch, square, 0.22f * e);
    g.setGradientFill (juce::ColourGradient (a1.withAlpha ((juce::uint8)0x33), square.getTopLeft(),
                                             juce::Colour (0x1a03060b), square.getBottomRight(), false));
    g.fillPath (scratch);
    g.setColour (a1.withAlpha ((juce::uint8)0x1f));
    // The wide, faint stroke is the halo and the thin one after it the crisp edge. Both follow the
    // same outline, so scratch must not be refilled between them.
    g.strokePath (scratch, juce::PathStrokeType (4.0f));
    g.setColour (a1.withAlpha ((juce::uint8)0x85));
    g.strokePath (scratch, juce::PathStrokeType (1.0f));

    const auto tri = square.reduced (0.24f * e, 0.18f * e);
    const juce::Point<float> apex (tri.getCentreX(), tri.getY()), baseLeft (tri.getX(), tri.getBottom()),
        baseRight (tri.getRight(), tri.getBottom());
    scratch.clear();
    scratch.addTriangle (apex, baseRight, baseLeft);
    g.setGradientFill (juce::ColourGradient::vertical (a1.brighter (0.22f).withAlpha (1.0f), apex.y,
                                                       a1.darker (0.18f).withAlpha (1.0f), baseLeft.y));
    g.fillPath (scratch);
    g.setColour (a1.brighter (0.45f).withAlpha ((juce::uint8)0x9e));
    g.strokePath (scratch, juce::PathStrokeType (0.9f));
    // The floor of 1.7 px applies in the compact view, where 0.06 of a 25 px emblem would be 1.5.
    // The 32 px emblem gets dots of 1.92 px.
    const float dot = juce::jmax (0.06f * emblem, 1.7f);
    g.setColour (a1.withAlpha ((juce::uint8)0x99));
    for (const auto& corner : {apex, baseRight, baseLeft})
        g.fillEllipse (corner.x - dot / 2.0f, corner.y - dot / 2.0f, dot, dot);

    const float textLeft = x + 0.72f * emblem + emblem / 2.0f + (E ? 12.0f : (narrow ? 6.0f : 7.0f));
    // The reserve is room for the three buttons placed by layoutControls. On a compact card of 340
    // px or more they begin 72 px before the plate's right edge, and the title ends 73 + 7 = 80 px
    // before it. Larger buttons or gaps there need a larger reserve here.
    const float reserve = E ? 118.0f : (narrow ? 64.0f : 73.0f), margin = E ? 14.0f : 7.0f;
    const float titleW = juce::jmax (x + w - reserve - textLeft - margin, 36.0f);
    // The expanded view uses the full title at any width; the compact one picks the longest that
    // suits. A card 300 px wide has a 280 px plate and text starting 32.84 px in, which leaves 280
    // - 64 - 32.84 - 7 = 176.16 px, just short of 178, so it shows RIRAR DYN.
    const char* title = E || titleW >= 178.0f ? "RIRAR DYNAMICS" : titleW >= 118.0f ? "RIRAR DYN" : "RIRAR";
    const auto titleColour = light ? a1.brighter (0.08f).withAlpha (1.0f) : a1;
    const float titleHeight = E ? 21.0f : (narrow ? 13.6f : 15.2f);
    if (E)
    {
        // The 50 px plate leaves 38 px for two lines: 24 for the title and the remaining 14 for
        // the line below it.
        const float t = juce::jmin (h - 12.0f, 24.0f);
        drawDisplayText (g, title, {textLeft, y + 8.0f, titleW, t}, titleHeight, titleColour, 0.68f);
        drawDisplayText (g, "ZUZORUDIV SHIELD PROCESSOR", {textLeft, y + 8.0f + t, titleW, h - 12.0f - t}, 9.5f,
                         juce::Colour (light ? 0xbdc8e8f8 : 0x8cc8e8f8), 0.6f);
    }
    else
        drawDisplayText (g, title, {textLeft, y + 5.0f, titleW, h - 9.0f}, titleHeight, titleColour, 0.64f);
}
} // namespace Zuzorudiv
