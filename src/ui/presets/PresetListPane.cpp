/*
 * Shows presets as a table with hand-painted rows and turns mouse and keyboard input into
 * callbacks. setResults swaps the rows and carries the selection over by key; the list box then
 * asks this model for the row count and has it paint the rows. layoutColumns supplies the geometry
 * for both the header titles and the row cells, while clicks are sorted by the same widths at the
 * right edge. The click, double-click, Return and arrow handlers copy the preset before calling
 * out, because a callback may replace the rows.
 */
#include "ui/presets/PresetListPane.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/PresetIdentity.h"
#include "ui/presets/TagVocabulary.h"

#include <array>

namespace orlune
{
namespace
{
// A repair row's warning orange, made to read on the list's cards (darker on the light ones).
juce::Colour repairInk (const BrowserPalette& p, float alpha)
{
    return OrluneUI::inkReaching (juce::Colours::orange.withAlpha (alpha), p.cardFill.withAlpha (1.0f).darker (0.06f),
                                  OrluneUI::inkContrastFor (11.0f, false));
}

// Height of the text box for the COMMUNITY heading above the first row.
constexpr int bandRows = 14;
constexpr int rightEnd = 58;  // the "i" button and the heart
// The heart's part of rightEnd: 58 less the 22 that layoutColumns gives the "i" button. Painting
// takes its columns from layoutColumns but clicks are tested against these constants, so the three
// numbers must change together.
constexpr int heartWidth = 36;

// The small glyph of each archetype, built once: list rows paint hundreds of tiles.
struct ArchetypeGlyph
{
    juce::Path outline, detail;
};

const ArchetypeGlyph& smallGlyph (identity::Archetype archetype)
{
    // Built on first use and then shared by all rows. The size 10 must match the number of
    // archetypes, generic 0 to drone 9, and detail level 0 picks the small variants.
    static const auto glyphs = []
    {
        std::array<ArchetypeGlyph, 10> built;
        for (size_t i = 0; i < built.size(); ++i)
            identity::buildArchetype ((identity::Archetype) i, built[i].outline, built[i].detail, 0.0f);
        return built;
    }();
    // The clamp keeps a value beyond the enum inside the array; it gets the last glyph.
    return glyphs[juce::jlimit<size_t> (0, glyphs.size() - 1, (size_t) archetype)];
}

juce::Colour alphaAmount (juce::Colour c, float amount)
{
    return OrluneUI::withAlphaAmount (c, amount);
}

// The two scan results that turn a row's name and author text orange and give it a repair note.
bool isRepairStatus (int status)
{
    return status == PresetScanStatus::XmlUnreadable || status == PresetScanStatus::ValidationFailed;
}

void drawIdentityTile (juce::Graphics& g, const PresetInfo& preset, juce::Rectangle<int> tile, bool selected)
{
    const auto id = identity::resolve (preset);
    // A preset without a name still gets a tile, tinted with this fixed blue, but neither stripe
    // nor glyph.
    const auto tileColour = id.valid ? id.accent : juce::Colour (0xff3fc6f2);
    const auto r = tile.toFloat();
    const float corner = juce::jmin (0.14f * r.getHeight(), 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff171d23), r.getX(), r.getY(),
                                             juce::Colour (0xff0a1016).interpolatedWith (tileColour, 0.1f),
                                             r.getRight(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
    g.setColour (OrluneUI::withAlphaAmount (juce::Colours::white, selected ? 0.12f : 0.06f));
    // The half-pixel inset centres the one-pixel line on whole pixels; the lower bound of 0 covers
    // tiles narrower than that line.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
                            juce::jmax (r.getHeight() - 1.0f, 0.0f), corner, 1.0f);
    if (! id.valid)
        return;

    {
        // The stripe can start left of the tile and end right of it, so it is clipped. The scope
        // ends the clip before the glyph is drawn.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (tile);
        // Dropping 8 bits leaves 24, which a float holds exactly, and dividing by 2^24 gives a
        // value from 0 to just under 1. The XOR makes this draw differ from the accent draws in
        // resolve.
        const float u = (float) (identity::fmix32 ((id.hash ^ 0x5bd1e995u) + 0x9e3779b9u) >> 8) / 16777216.0f;
        // Moves the start by -0.2 to 0.4 of the width: on a 40-pixel tile the stripe begins
        // between -8 and 16 and runs 36 pixels to the right.
        const float offset = (0.6f * u - 0.2f) * r.getWidth();
        g.setColour (alphaAmount (id.accent, 0.1f));
        g.drawLine (r.getX() + offset, r.getBottom(), r.getX() + offset + 0.9f * r.getWidth(), r.getY(), 0.8f);
    }

    const auto& glyph = smallGlyph (id.archetype);
    const float p = 0.18f * r.getWidth();
    // The side of the square left inside an 18% margin. A 40 x 40 tile has p = 7.2 and k = 25.6.
    // The glyph is centred on the origin, so scaling it by k and moving it to the tile's centre
    // places it.
    const float k = juce::jmax (0.0f, juce::jmin (r.getWidth() - 2.0f * p, r.getHeight() - 2.0f * p));
    const auto place = juce::AffineTransform::scale (k).translated (r.getCentreX(), r.getCentreY());
    g.setColour (alphaAmount (id.accent, 0.95f));
    // The transform is applied to the points before stroking, so the line stays 1.25 thick
    // whatever the tile's size.
    g.strokePath (glyph.outline,
                  juce::PathStrokeType (1.25f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded), place);
    g.fillPath (glyph.detail, place);
}

void drawInfoButton (juce::Graphics& g, juce::Rectangle<int> column, bool selected)
{
    const auto& p = activeBrowserPalette();
    const juce::Rectangle<float> box ((float) column.getX() + (float) (column.getWidth() - 14) / 2.0f,
                                      (float) column.getY() + (float) (column.getHeight() - 14) / 2.0f, 14.0f, 14.0f);
    const auto c = box.getCentre();
    // A regular hexagon of radius 7 standing on a corner; 6.062 is 7 cos 30°.
    juce::Path hexagon;
    hexagon.startNewSubPath (c.x, c.y + 7.0f);
    hexagon.lineTo (c.x - 6.062f, c.y + 3.5f);
    hexagon.lineTo (c.x - 6.062f, c.y - 3.5f);
    hexagon.lineTo (c.x, c.y - 7.0f);
    hexagon.lineTo (c.x + 6.062f, c.y - 3.5f);
    hexagon.lineTo (c.x + 6.062f, c.y + 3.5f);
    hexagon.closeSubPath();
    g.setColour (p.cardFill.withAlpha ((juce::uint8) 0x99));
    g.fillPath (hexagon);
    const auto ink = selected ? p.textPrimary.withAlpha ((juce::uint8) 0xd9)
                              : OrluneUI::inkReaching (p.accent.withAlpha ((juce::uint8) 0x9e),
                                                       p.cardFill.withAlpha (1.0f).darker (0.06f),
                                                       OrluneUI::inkContrastFor (10.5f, true));
    g.setColour (ink);
    g.strokePath (hexagon, juce::PathStrokeType (1.0f));
    g.setFont (browserFont (10.5f, true, 0.1f));
    g.drawText ("i", juce::Rectangle<int> (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()) - 1, 14, 14),
                juce::Justification::centred, false);
}
} // namespace

//==============================================================================
bool PresetListPane::KeyboardAwareListBox::keyPressed (const juce::KeyPress& key)
{
    const auto held = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                      | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    // With a modifier held, an arrow press may extend the selection or mean something else, so it
    // doesn't count as stepping to a preset.
    const bool plainArrow = (key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::downKey)
                            && ! key.getModifiers().testFlags (held);
    // The toolkit moves the selection itself; comparing the row before and after shows whether it
    // did. At the top or bottom of the list an arrow key changes nothing, and so nothing is
    // activated again.
    const int before = getSelectedRow (0);
    const bool used = juce::ListBox::keyPressed (key);
    const int after = getSelectedRow (0);
    if (plainArrow && after >= 0 && after != before && onArrowKeySelection)
        onArrowKeySelection (after);
    return used;
}

//==============================================================================
PresetListPane::PresetListPane()
{
    listBox.setModel (this);
    listBox.onArrowKeySelection = [this] (int row)
    {
        if (holds (row) && onPresetActivated)
        {
            // A copy, since the callback may call setResults and destroy the element.
            const auto preset = results[(size_t) row];
            onPresetActivated (preset);
        }
    };
    listBox.setRowHeight (40);
    // Lets the card that paint draws behind the list show through.
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setOutlineThickness (0);
    addAndMakeVisible (listBox);
}

PresetListPane::~PresetListPane()
{
    // The list box is a member and would otherwise keep a pointer to this model while the pane is
    // being torn down.
    listBox.setModel (nullptr);
}

// Identifies a preset across rescans, when its row number may change. The file path is used if
// there is one, otherwise pack and name; the source number in front keeps equal paths or names
// from different sources apart. Case counts here, unlike in the identity hash.
juce::String PresetListPane::makePresetSelectionKey (const PresetInfo& preset)
{
    const auto source = juce::String ((int) preset.source);
    const auto path = preset.stateFile.getFullPathName();
    if (path.isNotEmpty())
        return source + "|file|" + path;
    return source + "|pack|" + preset.packId + "|name|" + preset.name;
}

void PresetListPane::updateRowHeight()
{
    // Gives 54 or 46 for tall rows and 40 or 32 for the others, the smaller number being the
    // compact one.
    listBox.setRowHeight ((tallRows ? 46 : 32) + (compact ? 0 : 8));
}

void PresetListPane::setResults (std::vector<PresetInfo> newResults)
{
    // The old selection has to be read before results is replaced, because the row number means
    // nothing in the new list.
    const int selectedBefore = listBox.getSelectedRow (0);
    const bool aloneBefore = listBox.getNumSelectedRows() == 1;
    juce::String key;
    if (holds (selectedBefore))
        key = makePresetSelectionKey (results[(size_t) selectedBefore]);

    // The list box has one height for all rows, so a single Installed preset makes every row tall.
    // This must run before newResults is moved from.
    tallRows = std::any_of (newResults.begin(), newResults.end(),
                            [] (const PresetInfo& p) { return p.source == PresetSourceType::Installed; });
    updateRowHeight();
    results = std::move (newResults);
    // Makes the list box ask for the new row count, so results must already hold the new rows and
    // the selection below comes after it.
    listBox.updateContent();

    int kept = -1;
    // Stops at the first match if several presets share a key. An empty key means that nothing was
    // selected, and nothing will be.
    if (key.isNotEmpty())
        for (size_t i = 0; i < results.size() && kept < 0; ++i)
            if (makePresetSelectionKey (results[i]) == key)
                kept = (int) i;

    if (kept >= 0)
    {
        // The toolkit stays silent when the same row is already selected alone, yet the row
        // holds a new copy of the preset (a heart, a rating): the details must hear about it
        // or their next edit writes the old copy back.
        const bool silent = aloneBefore && kept == selectedBefore;
        // When the selection really changes, the list box calls selectedRowsChanged, which reports
        // the preset; the explicit call below covers the other case.
        listBox.selectRow (kept);
        if (silent && onSelectionChanged)
            onSelectionChanged (results[(size_t) kept]);
    }
    else
    {
        listBox.deselectAllRows();
    }
    repaint();
}

void PresetListPane::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    updateRowHeight();
    // The pane's own bounds don't change, so the toolkit won't call this, yet padding and header
    // height depend on compact.
    resized();
    repaint();
}

void PresetListPane::setEmptyMessage (const juce::String& message)
{
    emptyMessage = message;
    repaint();
}

int PresetListPane::visibleListWidth() const
{
    // The width without the scroll bar, which is what the rows get. Before the viewport has a size
    // this is 0 and the list's full width stands in.
    const int visible = listBox.getViewport() != nullptr ? listBox.getViewport()->getMaximumVisibleWidth() : 0;
    return visible > 0 ? visible : listBox.getWidth();
}

//==============================================================================
PresetListPane::ColumnLayout PresetListPane::layoutColumns (int width, int height) const
{
    // Space is taken from the right end, then from the left, then for date, author and category;
    // the name gets what remains. Taking no more than remaining keeps it from going negative.
    // Width 700 and height 40, not compact: index at 10, glyph at 46, name at 94 with width 244,
    // category at 346, author at 442, date at 566, buttons from 642. Columns that don't fit their
    // threshold stay empty, and painting skips them.
    ColumnLayout c;
    const int r = juce::jmin (width, rightEnd);
    const int info = juce::jmin (width, 22);
    // In a row narrower than 58 the "i" button is served first: a width of 30 gives it 22 and
    // leaves the heart 8.
    c.infoColumn = { width - r, 0, info, height };
    c.favoriteColumn = { width - r + info, 0, r - info, height };

    int remaining = width - r;
    const int m = juce::jmin (remaining, compact ? 8 : 10);
    int x = m;
    remaining -= m;

    if (width >= 420)
    {
        const int w = juce::jmin (remaining, compact ? 30 : 36);
        c.indexColumn = { x, 0, w, height };
        x += w;
        remaining -= w;
    }

    const int t = height < 23 ? 16 : height - 6;
    const int s = juce::jmin (remaining, t);
    // The tile keeps its full size even if less room is left; it is then centred on that room and
    // sticks out on both sides.
    c.glyphColumn = { x + (s - t) / 2, (height - t) / 2, t, t };
    x += s;
    remaining -= s;

    const int gap = juce::jmin (remaining, compact ? 10 : 14);
    x += gap;
    remaining -= gap;

    if (width >= 680)
    {
        const int w = juce::jmin (remaining, compact ? 66 : 76);
        c.dateColumn = { width - rightEnd - w, 0, w, height };
        remaining -= w;
    }
    if (width >= 590)
    {
        const int w = juce::jmin (remaining, compact ? 104 : 124);
        c.authorColumn = { x + remaining - w, 0, w, height };
        remaining -= w;
    }
    if (width >= 500)
    {
        const int w = juce::jmin (remaining, compact ? 84 : 96);
        c.categoryColumn = { x + remaining - w, 0, w, height };
        remaining -= w;
    }
    // The 8 pixels keep a long name off the next column.
    c.nameColumn = { x, 0, juce::jmax (remaining - 8, 0), height };
    return c;
}

void PresetListPane::resized()
{
    const int pad = compact ? 4 : 6;
    const auto inner = juce::Rectangle<int> (pad, pad, juce::jmax (0, getWidth() - 2 * pad), juce::jmax (0, getHeight() - 2 * pad));
    // Leaves a strip above the list where paint draws the column titles. A 400 x 300 pane that
    // isn't compact has its list at (6, 38), 388 x 256.
    const int header = juce::jmin (compact ? 26 : 32, inner.getHeight());
    listBox.setBounds (pad, pad + header, inner.getWidth(), inner.getHeight() - header);
}

//==============================================================================
void PresetListPane::drawFavoriteHeart (juce::Graphics& g, juce::Rectangle<float> box, bool filled, juce::Colour colour)
{
    const auto heart = makeFavoriteHeartPath (box);
    g.setColour (colour);
    if (filled)
        g.fillPath (heart);
    else
        g.strokePath (heart, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetListPane::paint (juce::Graphics& g)
{
    const auto& p = activeBrowserPalette();
    drawCardBackground (g, getLocalBounds().toFloat(), false);

    // The titles are laid out with the rows' visible width, so they stay above their cells when a
    // scroll bar appears.
    const int W = visibleListWidth();
    const int headerHeight = compact ? 26 : 32;
    // Column rectangles count from a row's corner; adding this point moves them into the strip
    // directly above the list.
    const auto origin = juce::Point<int> (listBox.getX(), listBox.getY() - headerHeight);
    const auto columns = layoutColumns (W, headerHeight);
    const auto ink = liftedMutedInk (p, 0.25f);
    g.setColour (ink);
    g.setFont (browserFont (compact ? 12.5f : 13.5f, false, 0.04f));
    const auto title = [&g, origin] (juce::Rectangle<int> column, const char* text)
    {
        if (! column.isEmpty())
            g.drawText (text, column + origin, juce::Justification::centredLeft, false);
    };
    title (columns.indexColumn, "#");
    title (columns.nameColumn, "Name");
    title (columns.categoryColumn, "Category");
    title (columns.authorColumn, "Author");
    title (columns.dateColumn, "Date");
    if (! columns.favoriteColumn.isEmpty())
        drawFavoriteHeart (g, (columns.favoriteColumn + origin).toFloat().withSizeKeepingCentre (11.0f, 10.0f), false, ink);

    const int x0 = listBox.getX() + 6;
    const int x1 = listBox.getX() + W - 6;
    if (x1 > x0)
    {
        g.setColour (OrluneUI::withScaledAlpha (p.hairline, 1.6f));
        g.fillRect (x0, listBox.getY() - 1, x1 - x0, 1);
    }
}

// Runs after the list box has painted, so the message lies on top of it. It appears only while
// there are no rows.
void PresetListPane::paintOverChildren (juce::Graphics& g)
{
    if (! results.empty() || emptyMessage.isEmpty())
        return;
    g.setColour (activeBrowserPalette().textSecondary.withAlpha ((juce::uint8) 0xcc));
    g.setFont (browserFont (15.0f, true, 0.02f));
    g.drawFittedText (emptyMessage, 20, 20, juce::jmax (getWidth() - 40, 0), juce::jmax (getHeight() - 40, 0),
                      juce::Justification::centred, 4, 0.0f);
}

//==============================================================================
int PresetListPane::getNumRows()
{
    return (int) results.size();
}

void PresetListPane::paintListBoxItem (int row, juce::Graphics& g, int width, int, bool selected)
{
    if (! holds (row))
        return;
    const auto& preset = results[(size_t) row];
    const auto& p = activeBrowserPalette();
    // Everything except the COMMUNITY heading is painted from y0 down. The heading belongs to row
    // 0 alone, and only when that preset is Installed.
    const int y0 = bandHeight();
    const int base = baseRowHeight();

    if (row == 0 && preset.source == PresetSourceType::Installed)
    {
        const auto font = browserFont (10.0f, true, 0.16f);
        g.setFont (font);
        g.setColour (p.accent.withAlpha ((juce::uint8) 0xcc));
        g.drawText ("COMMUNITY", 10, 0, juce::jmax (width - 20, 0), bandRows, juce::Justification::centredLeft, false);
        // The rule starts 8 pixels after the text and ends 10 before the right edge; a row too
        // narrow for that gets no rule.
        const int ruleX = 10 + juce::roundToInt (font.getStringWidthFloat ("COMMUNITY")) + 8;
        if (width - 10 > ruleX)
        {
            g.setColour (p.accent.withAlpha ((juce::uint8) 0x38));
            g.fillRect (ruleX, 7, width - 10 - ruleX, 1);
        }
    }

    if (selected)
    {
        const juce::Rectangle<float> r (2.0f, (float) y0 + 1.5f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (base - 3, 0));
        g.setGradientFill (juce::ColourGradient (p.highlight.withAlpha ((juce::uint8) (p.isMaterialTheme ? 0x24 : 0x2b)), 2.0f,
                                                 r.getY(), p.highlight.withAlpha ((juce::uint8) 0x0a), (float) width - 2.0f,
                                                 r.getY(), false));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (p.highlight.withAlpha ((juce::uint8) 0xd9));
        g.drawRoundedRectangle (r, 5.0f, 1.0f);
    }
    else if (width - 6 > 6)
    {
        g.setColour (p.hairline);
        g.fillRect (6, y0 + base - 1, width - 12, 1);
    }

    // The columns come with y = 0 and are moved below the band here. Empty ones are left alone so
    // that the tests below still skip them.
    auto c = layoutColumns (width, base);
    for (auto* column : { &c.indexColumn, &c.glyphColumn, &c.nameColumn, &c.categoryColumn, &c.authorColumn,
                          &c.dateColumn, &c.infoColumn, &c.favoriteColumn })
        if (! column->isEmpty())
            *column = column->translated (0, y0);

    if (! c.indexColumn.isEmpty())
    {
        g.setFont (browserFont (compact ? 12.5f : 13.5f, false, 0.02f));
        g.setColour (selected ? p.highlight : liftedMutedInk (p, 0.2f));
        // Counts from 1 with at least three digits: row 0 shows "001", row 1233 shows "1234".
        g.drawText (juce::String (row + 1).paddedLeft ('0', 3), c.indexColumn, juce::Justification::centredLeft, false);
    }

    if (! c.glyphColumn.isEmpty())
        drawIdentityTile (g, preset, c.glyphColumn, selected);

    const bool repair = isRepairStatus (preset.scanStatus);
    g.setFont (OrluneFonts::forText (browserFont (compact ? 14.5f : 16.0f, selected, 0.02f), preset.name));
    g.setColour (repair ? repairInk (p, selected ? 1.0f : 0.86f) : p.textPrimary);
    g.drawText (preset.name, c.nameColumn, juce::Justification::centredLeft, true);

    if (! c.categoryColumn.isEmpty())
    {
        // The same choice as in identity::resolve, the first tag that isn't blank, so the chip and
        // the tile's glyph stand for the same tag.
        juce::String type;
        for (const auto& tag : preset.tags.type)
            if (tag.trim().isNotEmpty())
            {
                type = tag;
                break;
            }
        if (type.isNotEmpty())
        {
            const auto label = tagvocab::displayLabel (type.toLowerCase());
            const auto categoryColour = identity::categoryAccent (type);
            // Alpha 0 means that the tag has no colour of its own; the theme's accent takes over.
            const auto chip = categoryColour.getAlpha() != 0 ? categoryColour : p.accent;
            const auto font = OrluneFonts::forText (browserFont (compact ? 11.5f : 12.5f, true, 0.04f), label);
            const int tw = juce::roundToInt (font.getStringWidthFloat (label));
            // Text width plus 22, at least 62 and at most the column less 6. In a 96-pixel column
            // a 30-pixel label gets 62, while an 80-pixel one is held to 90 and may be shortened.
            const int pillW = juce::jmin (juce::jmax (tw + 22, compact ? 52 : 62), c.categoryColumn.getWidth() - 6);
            const int pillH = compact ? 18 : 22;
            const juce::Rectangle<int> pill (c.categoryColumn.getX(), c.categoryColumn.getY() + (c.categoryColumn.getHeight() - pillH) / 2,
                                             pillW, pillH);
            const auto pf = pill.toFloat();
            g.setColour (alphaAmount (chip, 0.13f));
            g.fillRoundedRectangle (pf, pillH / 2.0f);
            g.setColour (alphaAmount (chip, 0.42f));
            g.drawRoundedRectangle (pf.getX() + 0.5f, pf.getY() + 0.5f, juce::jmax (pf.getWidth() - 1.0f, 0.0f),
                                    juce::jmax (pf.getHeight() - 1.0f, 0.0f), pillH / 2.0f, 1.0f);
            // Darkens the chip's colour for the label on the material theme and lightens it on the
            // others.
            g.setColour (p.isMaterialTheme ? chip.interpolatedWith (juce::Colours::black, 0.4f)
                                           : chip.interpolatedWith (juce::Colours::white, 0.35f));
            g.setFont (font);
            g.drawText (label, pill, juce::Justification::centred, true);
        }
    }

    // Takes the author's place when set. The repair states are tested first, so a damaged
    // community preset shows its repair note and not "Community".
    juce::String note;
    if (preset.scanStatus == PresetScanStatus::XmlUnreadable)
        note = "INVALID XML - RECOVERABLE";
    else if (preset.scanStatus == PresetScanStatus::ValidationFailed)
        note = "NEEDS REPAIR";
    else if (preset.source == PresetSourceType::OnlineCatalog || preset.source == PresetSourceType::Installed)
        note = "Community";
    const auto authorColour = repair ? repairInk (p, (float) 0xdb / 255.0f) : p.textSecondary;
    const auto authorFont = browserFont (compact ? 12.5f : 13.5f, false, 0.02f);
    g.setColour (authorColour);
    if (! c.authorColumn.isEmpty())
    {
        const auto& author = note.isNotEmpty() ? note : preset.author;
        g.setFont (OrluneFonts::forText (authorFont, author));
        g.drawText (author, c.authorColumn, juce::Justification::centredLeft, true);
    }
    else if (note.isNotEmpty())
    {
        // Without an author column, in rows under 590 wide, the note moves to the right end of the
        // name column, using at most half of it and no more than 140 pixels. A plain author name
        // is not shown then.
        const int w = juce::jmin (c.nameColumn.getWidth() / 2, 140);
        g.setFont (browserFont (11.0f, false, 0.02f));
        g.drawText (note, c.nameColumn.getRight() - w, c.nameColumn.getY(), w, c.nameColumn.getHeight(),
                    juce::Justification::centredRight, true);
    }

    if (! c.dateColumn.isEmpty())
    {
        // A time of 0 or less counts as not set: the creation date steps in, and with neither the
        // cell stays blank.
        const auto t = preset.modifiedUtc.toMilliseconds() > 0 ? preset.modifiedUtc : preset.createdUtc;
        if (t.toMilliseconds() > 0)
        {
            g.setFont (authorFont);
            g.setColour (OrluneUI::withScaledAlpha (p.textSecondary, 0.92f));
            g.drawText (t.formatted ("%b %Y"), c.dateColumn, juce::Justification::centredLeft, false);
        }
    }

    drawInfoButton (g, c.infoColumn, selected);

    const auto& f = c.favoriteColumn;
    const juce::Rectangle<float> heartArea ((float) f.getX() + 3.0f, (float) f.getY() + 4.0f,
                                            (float) juce::jmax (f.getWidth() - 6, 0), (float) juce::jmax (f.getHeight() - 8, 0));
    drawFavoriteHeart (g, heartArea.withSizeKeepingCentre (14.0f, 13.0f), preset.favorite,
                       preset.favorite ? p.highlight : p.textSecondary.withAlpha ((juce::uint8) 0x8c));
}

//==============================================================================
void PresetListPane::selectedRowsChanged (int lastRowSelected)
{
    // An emptied selection arrives here as row -1, which holds has to turn away because the index
    // is used unchecked after it.
    if (holds (lastRowSelected) && onSelectionChanged)
        onSelectionChanged (results[(size_t) lastRowSelected]);
}

void PresetListPane::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (! holds (row))
        return;
    // Positions are measured from the right edge. At width 700, x from 642 to 663 is the "i"
    // button, 664 and up is the heart, and anything to the left is the row itself.
    const int W = visibleListWidth();
    const int x = event.x;
    const auto preset = results[(size_t) row]; // a callback may replace the rows

    if (event.mods.isRightButtonDown() || event.mods.isPopupMenu())
    {
        // A right click can toggle the heart but never activates or selects through the code
        // below.
        if (x >= W - heartWidth && onToggleFavorite)
            onToggleFavorite (preset);
        return;
    }
    if (x >= W - rightEnd && x < W - heartWidth)
    {
        if (onShowIngredients)
        {
            // The callback expects the button's area in the pane's coordinates, so the row is
            // converted from the list box's. The band is cut off the top, which leaves the column
            // as painted: for a 700-pixel row at x 6 it starts at 648 and is 22 wide.
            const auto rowArea = getLocalArea (&listBox, listBox.getRowPosition (row, true));
            const int band = bandHeight();
            onShowIngredients (preset, { rowArea.getX() + rowArea.getWidth() - juce::jmin (rowArea.getWidth(), rightEnd),
                                         rowArea.getY() + band, juce::jmin (rowArea.getWidth(), 22),
                                         juce::jmax (rowArea.getHeight() - band, 0) });
        }
        return;
    }
    if (x >= W - heartWidth)
    {
        // The second click of a double click is ignored, or it would undo the first.
        if (event.getNumberOfClicks() == 1 && onToggleFavorite)
            onToggleFavorite (preset);
        return;
    }

    if (preset.source == PresetSourceType::Installed)
    {
        // Makes this the sole selected row, without scrolling. The callback follows whether or not
        // that changed anything, so onSelectionChanged may hear of the same preset twice.
        listBox.selectRow (row, true, true);
        if (onSelectionChanged)
            onSelectionChanged (preset);
    }
    // The second click is left to listBoxItemDoubleClicked, so a double click activates once and
    // then confirms once.
    if (event.getNumberOfClicks() < 2 && onPresetActivated)
        onPresetActivated (preset);
}

void PresetListPane::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    // Double clicks on the "i" button or the heart don't confirm the preset.
    if (holds (row) && event.x < visibleListWidth() - rightEnd && onPresetConfirmed)
    {
        const auto preset = results[(size_t) row];
        onPresetConfirmed (preset);
    }
}

void PresetListPane::returnKeyPressed (int row)
{
    // Return confirms the row just as a double click does, without activating it first.
    if (holds (row) && onPresetConfirmed)
    {
        const auto preset = results[(size_t) row];
        onPresetConfirmed (preset);
    }
}
} // namespace orlune
