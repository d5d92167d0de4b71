/*
 * Lays out and paints the bar with the title, search field, sort box, clear button and tag chips,
 * and reports user input through callbacks. setMode rebuilds the chips and sort entries from the
 * tables below and then lays everything out. buildTagSet goes back to the same tables to turn the
 * labels of lit chips into tags. resized leaves behind the title and search areas that paint draws
 * in, so any change to what it measures needs a new layout as well as a repaint.
 */
#include "ui/presets/BrowserTopBar.h"

#include "ui/foundation/colour/ColourContrast.h"

#include "presets/TagNormalization.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/DrawableTextEditorFont.h"
#include "ui/presets/BrowserPalette.h"

#include <cmath>

namespace orlune
{
namespace
{
// The second member is a pointer to a member of TagSet: it names which tag vector the word belongs
// to, and buildTagSet applies it to the set it is filling.
struct ChipWord
{
    const char* label;
    std::vector<juce::String> TagSet::*list;
};

// The local chips, in bar order, with the tag list each one filters.
const std::vector<ChipWord>& localChips()
{
    // Labels must stay unique within the table, since buildTagSet stops at the first match.
    static const std::vector<ChipWord> chips {
        { "Bass", &TagSet::type },          { "Lead", &TagSet::type },           { "Pad", &TagSet::type },
        { "Pluck", &TagSet::type },         { "FX", &TagSet::type },             { "Keys", &TagSet::type },
        { "Psytrance", &TagSet::genre },    { "Techno", &TagSet::genre },        { "DnB", &TagSet::genre },
        { "House", &TagSet::genre },        { "Ambient", &TagSet::genre },       { "Aggressive", &TagSet::character },
        { "Warm", &TagSet::character },     { "Bright", &TagSet::character },    { "Vintage", &TagSet::character },
        { "Metallic", &TagSet::character }, { "Dedav", &TagSet::engine },        { "Wavetable", &TagSet::engine },
        { "FM", &TagSet::engine },          { "Hybrid", &TagSet::engine },
    };
    return chips;
}

// The Community chips, in bar order, with the catalog token each one stands for.
const std::vector<std::pair<const char*, const char*>>& communityChips()
{
    // "Hybrid" is in both tables but means an engine tag there and "class:hybrid" here, so a label
    // can only be resolved together with the mode.
    static const std::vector<std::pair<const char*, const char*>> chips {
        { "Community", "source:community" }, { "Curated", "source:curated" },   { "Factory", "source:factory" },
        { "User", "source:user" },           { "Synth", "class:pure_synth" },   { "Hybrid", "class:hybrid" },
        { "Sampler", "class:sampler" },      { "Psytrance", "genre:psytrance" }, { "Hitech", "genre:hitech" },
        { "Darkpsy", "genre:darkpsy" },      { "Ambient", "genre:ambient" },     { "Has Preview", "preview:1" },
    };
    return chips;
}

// In characters; the search field accepts no more than this.
constexpr int maxSearchLength = 256;

// A word's width for the title: the larger of its advance and its glyphs' right edge.
float titleWordWidth (const juce::Font& font, const juce::String& word)
{
    // Laid out from x 0, so the right edge of the glyph box is itself a width. With the wide
    // letter spacing of the title fonts it can differ from the advance, and the larger one keeps
    // the words apart.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, word, 0.0f, 0.0f);
    return juce::jmax (font.getStringWidthFloat (word), glyphs.getBoundingBox (0, -1, true).getRight());
}

// resized measures with these fonts and paint draws with them; both must pass the same compact
// flag or the words will not fit the area reserved for them.
juce::Font productFont (bool compact) { return browserFont (compact ? 21.0f : 25.0f, true, 0.46f); }
juce::Font modeFont (bool compact) { return browserFont (compact ? 12.5f : 14.0f, true, 0.36f); }
juce::Font chipFont() { return browserFont (11.5f, true, 0.06f); }

// The baseline that centres a font's line in an area's height.
float centringBaseline (const juce::Font& font, juce::Rectangle<int> area)
{
    // With a centre of 29, an ascent of 12 and a descent of 4 the baseline is 33, so the line
    // covers 21 to 37, evenly around 29. Rounding keeps the baseline on a whole pixel.
    return std::round ((float) area.getCentreY() + (font.getAscent() - font.getDescent()) / 2.0f);
}
} // namespace

//==============================================================================
TagChip::TagChip (const juce::String& chipLabel)
    : juce::Button (chipLabel)
    , label (chipLabel)
{
}

TagChip::~TagChip() = default;

// The height is ignored because the font size is fixed. The label is measured in upper case, as
// paintButton draws it, with 18 pixels added for both sides together.
int TagChip::getBestWidthForHeight (int) const
{
    return juce::roundToInt (chipFont().getStringWidthFloat (label.toUpperCase())) + 18;
}

void TagChip::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = activeBrowserPalette();
    const auto q = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2),
                                           (float) juce::jmax (0, getHeight() - 2));
    const bool on = getToggleState();
    // The states build on each other: on or off picks the base fill, hovering brightens it, and a
    // press then darkens the result. The text brightens on hover only while the chip is off.
    auto fill = on ? p.highlightSoft : p.inputFill.withAlpha ((juce::uint8) 0x8c);
    if (highlighted)
        fill = fill.brighter (0.1f);
    if (down)
        fill = fill.darker (0.08f).withAlpha (fill.getAlpha());
    const auto outline = on ? p.highlight.withAlpha ((juce::uint8) 0xd9) : p.cardOutline.brighter (0.35f);
    auto textColour = on ? p.highlight.brighter (0.15f) : p.textSecondary;
    if (! on && highlighted)
        textColour = textColour.brighter (0.25f);

    // Half the height makes the ends full semicircles: a chip 22 high gives an inner height of 20
    // and a corner of 10.
    const float corner = q.getHeight() / 2.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (q, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (q, corner, 1.0f);
    g.setColour (textColour);
    g.setFont (chipFont());
    g.drawFittedText (label.toUpperCase(), q.toNearestInt(), juce::Justification::centred, 1);
}

//==============================================================================
BrowserTopBar::BrowserTopBar()
{
    // The colours below are copied into the child components, so a later change of palette does
    // not reach them by itself; paint and the chips read the active palette anew.
    const auto& p = activeBrowserPalette();
    searchBox.setTextToShowWhenEmpty ("Search...", p.textSecondary);
    searchBox.setCaretVisible (false);
    searchBox.setColour (juce::TextEditor::textColourId, p.textPrimary);
    searchBox.setColour (juce::TextEditor::backgroundColourId, p.panelFill.darker (0.3f));
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    searchBox.setInputRestrictions (maxSearchLength);
    searchBox.setFont (browserFont (15.0f, false));
    searchBox.setJustification (juce::Justification::centredLeft);
    searchBox.setIndents (0, 0);
    searchBox.addListener (this);
    // Passes on the font set a few lines above, so it has to come after setFont.
    orlune::ui::keepTextDrawable (searchBox, searchBox.getFont()); // a search for a name as written
    addAndMakeVisible (searchBox);

    clearButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    clearButton.setColour (juce::TextButton::textColourOffId, p.textSecondary);
    // Neither the clear button nor the sort box or chips take keyboard focus, so clicking one does
    // not pull it out of the search field.
    clearButton.setWantsKeyboardFocus (false);
    clearButton.setMouseClickGrabsKeyboardFocus (false);
    clearButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearButton.addListener (this);
    addAndMakeVisible (clearButton);

    sortBox.setTextWhenNothingSelected ("Sort");
    sortBox.addListener (this);
    sortBox.setColour (juce::ComboBox::textColourId, p.textSecondary);
    sortBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    sortBox.setWantsKeyboardFocus (false);
    sortBox.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (sortBox);

    // Comes last because it fills the sort box and lays out all the children. Nothing is reported:
    // the sort selection is made without notification.
    setMode (BrowserMode::Local);
}

BrowserTopBar::~BrowserTopBar()
{
    searchBox.removeListener (this);
    clearButton.removeListener (this);
    sortBox.removeListener (this);
}

// Starts the mode afresh, even when it is already the current one: lit chips are lost and the sort
// returns to its first entry, while the search text stays. No callback fires, so a caller holding
// the old tags or sort must refresh them itself.
void BrowserTopBar::setMode (BrowserMode newMode)
{
    mode = newMode;
    chips.clear();
    sortBox.clear (juce::dontSendNotification);

    const auto& p = activeBrowserPalette();
    if (mode == BrowserMode::Local)
    {
        for (const auto& chip : localChips())
            addChip (chip.label);
        searchBox.setTextToShowWhenEmpty ("Search Presets...", p.textSecondary);
        // Ids count up from 1 because the toolkit keeps 0 for no selection. comboBoxChanged turns
        // an id back into a QuerySort by subtracting 1, so the order of these names must follow
        // that enum. The Community list is the start of this one, which gives an id the same
        // meaning in both modes.
        for (const auto* item : { "Name A-Z", "Name Z-A", "Newest", "Most used", "Rating" })
            sortBox.addItem (item, sortBox.getNumItems() + 1);
    }
    else
    {
        for (const auto& chip : communityChips())
            addChip (chip.first);
        searchBox.setTextToShowWhenEmpty ("Search Community...", p.textSecondary);
        for (const auto* item : { "Name A-Z", "Name Z-A", "Newest" })
            sortBox.addItem (item, sortBox.getNumItems() + 1);
    }
    sortBox.setSelectedId (1, juce::dontSendNotification);
    // The bar's size has not changed, so nothing else would trigger a layout; the new chips have
    // no bounds yet and the title's second word has a new width.
    resized();
    repaint();
}

void BrowserTopBar::addChip (const juce::String& chipLabel)
{
    auto* chip = chips.add (new TagChip (chipLabel));
    // The toggle flips before the listener is told, so the tag set built in buttonClicked already
    // reflects the click.
    chip->setClickingTogglesState (true);
    chip->setWantsKeyboardFocus (false);
    chip->setMouseClickGrabsKeyboardFocus (false);
    chip->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    chip->addListener (this);
    addAndMakeVisible (chip);
}

void BrowserTopBar::setCompact (bool shouldBeCompact)
{
    // Skips the layout and repaint when nothing changes.
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    resized();
    repaint();
}

// Reads the lit chips and sorts them by mode. A lit "Psytrance" puts its own label in the genre
// list locally, but the token "genre:psytrance" in the freeform list in the Community catalog.
// With no chip lit nothing is added to any list.
TagSet BrowserTopBar::buildTagSet() const
{
    TagSet set;
    for (const auto* chip : chips)
    {
        if (! chip->getToggleState())
            continue;
        bool placed = false;
        if (mode == BrowserMode::Community)
        {
            for (const auto& word : communityChips())
                if (chip->label == word.first)
                {
                    set.freeform.push_back (word.second);
                    placed = true;
                    break;
                }
        }
        else
        {
            for (const auto& word : localChips())
                if (chip->label == word.label)
                {
                    (set.*word.list).push_back (chip->label);
                    placed = true;
                    break;
                }
        }
        // A label found in neither branch is kept as a freeform tag, not dropped.
        if (! placed)
            set.freeform.push_back (chip->label);
    }
    for (auto* list : { &set.type, &set.genre, &set.character, &set.engine, &set.freeform })
        normalizeTags (*list);
    return set;
}

//==============================================================================
void BrowserTopBar::resized()
{
    // P is the side margin, R the height of the first row, K the height of its controls, H a
    // chip's height and G the gap between chips. The first row holds title, search, sort and clear
    // from left to right, and the chips flow below it.
    const int P = compact ? 12 : 14;
    const int R = compact ? 46 : 58;
    const int titleMin = compact ? 214 : 252;
    const int K = compact ? 30 : 34;
    const int clearWidth = compact ? 58 : 62;
    const int sortWidth = compact ? 136 : 150;
    const int searchLimit = compact ? 420 : 470;
    const int searchGap = compact ? 10 : 14;
    const int H = compact ? 20 : 22;
    const int G = compact ? 5 : 6;
    const int chipTopSpace = compact ? 0 : 2;
    const int titleGap = compact ? 12 : 16;
    const int w = getWidth();
    const int h = getHeight();

    const int inner = juce::jmax (0, w - 2 * P);
    const int r = juce::jmin (h, R);
    const int y = (r - K) / 2;

    // The width both title words need, with one line height of the second word and 6 pixels to
    // spare. titleGap must equal the gap paint adds before that word.
    const auto mf = modeFont (compact);
    const float desired = titleWordWidth (productFont (compact), "ORLUNE") + (float) titleGap
                          + titleWordWidth (mf, mode == BrowserMode::Local ? "PRESETS" : "COMMUNITY") + mf.getHeight() + 6.0f;
    // The title gets what it needs, at least titleMin and at most half the row. Raising the upper
    // limit to titleMin keeps the range valid in narrow bars: with an inner width of 300 the title
    // gets 252, with 200 it gets all 200.
    const int T = juce::jmin (inner, juce::jlimit (titleMin, juce::jmax (titleMin, inner / 2), (int) std::ceil (desired)));
    titleArea = { P, 0, T, r };

    // F is the width still free. Clear takes its share from the right end first, then sort, and
    // search gets the remainder, so search is the first to shrink. With a bar 1000 wide and a
    // title of 400, F starts at 572, clear lands at 924, sort at 768, and 340 is left for search
    // at 414. Each jmin stops F from going below 0.
    int F = inner - T;
    const int b = juce::jmin (F, clearWidth);
    clearButton.setBounds (P + inner - b, y, b, K);
    F -= b;
    F -= juce::jmin (F, 6);
    const int s = juce::jmin (F, sortWidth);
    sortBox.setBounds (P + T + F - s, y, s, K);
    F -= s;
    F -= juce::jmin (F, searchGap);

    const int S = juce::jmin (searchLimit, F);
    // Space beyond the search limit is split evenly: 600 free with a limit of 470 leaves 65 on
    // each side.
    const int sx = P + T + juce::jmax (0, (F - S) / 2);
    searchArea = { sx, y, juce::jmax (0, S), K };
    const int magnifierRoom = compact ? 32 : 36;
    // The editor sits inside the painted pill, after the magnifier's room and 12 pixels short of
    // the right end. A pill of 340 gives an editor of 292, and one too narrow for both margins
    // gives 0.
    int e = juce::jmax (0, S) - magnifierRoom;
    e = e - 12 >= 1 ? e - 12 : 0;
    searchBox.setBounds (sx + magnifierRoom, y + (K - 24) / 2, e, 24);

    int cx = P;
    int cy = r + juce::jmin (h - r, chipTopSpace);
    for (auto* chip : chips)
    {
        const int c = chip->getBestWidthForHeight (H);
        // A chip that would cross the right margin starts a new row. The second test exempts the
        // first chip of a row: one wider than the whole bar is placed there anyway, where wrapping
        // again would only add an empty row.
        if (cx + c > w - P && cx > P)
        {
            cx = P;
            cy += H + G;
        }
        chip->setBounds (cx, cy, c, H);
        cx += c + G;
    }
}

void BrowserTopBar::paint (juce::Graphics& g)
{
    const auto& p = activeBrowserPalette();
    if (titleArea.getWidth() > 0 && titleArea.getHeight() > 0)
    {
        const auto product = productFont (compact);
        const auto word = modeFont (compact);
        g.setColour (p.textPrimary);
        g.setFont (product);
        g.drawSingleLineText ("ORLUNE", titleArea.getX(), (int) centringBaseline (product, titleArea));
        // The ink is chosen against the opaque panel fill because that is what it is meant to lie
        // on; this method paints no background of its own.
        g.setColour (OrluneUI::inkReaching (p.highlight, p.panelFill.withAlpha (1.0f),
                                            OrluneUI::inkContrastFor (word.getHeight(), true)));
        g.setFont (word);
        // Repeats the sum from resized, so the 12 and 16 here have to match titleGap there.
        const float wordX = (float) titleArea.getX() + titleWordWidth (product, "ORLUNE") + (compact ? 12.0f : 16.0f);
        g.drawSingleLineText (mode == BrowserMode::Local ? "PRESETS" : "COMMUNITY", (int) wordX,
                              (int) centringBaseline (word, titleArea) + 1);
    }

    if (searchArea.getWidth() > 0 && searchArea.getHeight() > 0)
    {
        // The pill is painted here and the editor lies over it with a transparent outline, so the
        // focus ring is this component's to draw.
        const juce::Rectangle<float> pill ((float) searchArea.getX() + 0.5f, (float) searchArea.getY() + 0.5f,
                                           (float) juce::jmax (0, searchArea.getWidth() - 1),
                                           (float) juce::jmax (0, searchArea.getHeight() - 1));
        g.setColour (p.inputFill);
        g.fillRoundedRectangle (pill, pill.getHeight() / 2.0f);
        const bool focused = searchBox.hasKeyboardFocus (true);
        g.setColour (focused ? p.accent.withAlpha ((juce::uint8) 0x8c)
                             : (p.isMaterialTheme ? p.cardOutline : p.cardOutline.brighter (0.3f)));
        g.drawRoundedRectangle (pill, pill.getHeight() / 2.0f, 1.0f);

        // The magnifier fills a square of side d. In the normal size it runs from 13 to 26 pixels
        // into the search area, inside the 36 resized keeps free: an 8-pixel lens at the top left
        // and a short handle to the bottom right.
        const float d = compact ? 12.0f : 13.0f;
        const float left = pill.getX() + (compact ? 17.0f : 19.0f) - d / 2.0f;
        const float top = pill.getCentreY() - d / 2.0f;
        g.setColour (p.textSecondary);
        const float lens = juce::jmax (0.0f, d - 5.0f);
        g.drawEllipse (left + 1.0f, top + 1.0f, lens, lens, 1.4f);
        g.drawLine (left + d - 4.2f, top + d - 4.2f, left + d - 0.5f, top + d - 0.5f, 1.6f);
    }
}

//==============================================================================
void BrowserTopBar::repaintSearchArea()
{
    // The pill and its ring belong to this component, so a repaint of the editor alone would not
    // refresh them. The area is clipped to the bar, and an empty result is skipped.
    const auto area = searchArea.getIntersection (getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
}

void BrowserTopBar::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &searchBox && onSearchTextChanged)
        onSearchTextChanged (searchBox.getText());
    repaintSearchArea();
}

void BrowserTopBar::textEditorFocusLost (juce::TextEditor&)
{
    // Without this the accent ring would stay on the pill after the field loses focus.
    repaintSearchArea();
}

void BrowserTopBar::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
    {
        // The chips are switched off silently; otherwise each lit one would call back here and
        // report a half-cleared set. One onTagsChanged follows, then onClearAll. The sort's return
        // to its first entry raises no onSortChanged, so the receiver has to take that from
        // onClearAll.
        searchBox.clear();
        for (auto* chip : chips)
            chip->setToggleState (false, juce::dontSendNotification);
        sortBox.setSelectedId (1, juce::dontSendNotification);
        if (onTagsChanged)
            onTagsChanged (buildTagSet());
        if (onClearAll)
            onClearAll();
        return;
    }
    // A click from any other button is a chip's. The whole tag set is sent each time, not just the
    // chip that changed.
    if (onTagsChanged)
        onTagsChanged (buildTagSet());
}

void BrowserTopBar::comboBoxChanged (juce::ComboBox* box)
{
    // Undoes the id numbering of setMode: "Newest" has id 3 and becomes the QuerySort of value 2.
    if (box == &sortBox && onSortChanged)
        onSortChanged (static_cast<QuerySort> (sortBox.getSelectedId() - 1));
}
} // namespace orlune
