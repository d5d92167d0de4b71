/*
 * Presents the catalog items its owner puts in the public fields: items become list rows, state
 * picks between the rows and a covering message, and hasMore and loadingMore drive the button
 * below. Setting a field redraws nothing by itself, so after a change the owner calls
 * updateLoadMoreButton, and listBox.updateContent when items changed. The ListBox pulls its rows
 * through getNumRows and paintListBoxItem. Selection, double click and Return all meet in choose,
 * which hands the item to onItemChosen.
 */
#include "ui/presets/OnlineCatalogListPane.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/presets/BrowserPalette.h"

namespace orlune
{
namespace
{
constexpr int paneInset = 6;
constexpr int buttonStrip = 34;
constexpr int buttonGap = 6;
const juce::String rowSeparator ("  |  ");

// "By <creator>  |  <source>", each part only when it is given.
juce::String bylineOf (const online::PresetItem& item)
{
    juce::String line;
    if (item.creator.isNotEmpty())
        line << "By " << item.creator;
    // The separator goes in only behind a creator: "Ada" and "Factory" give "By Ada  |  Factory",
    // while a source alone gives just "Factory".
    if (item.source.isNotEmpty())
        line << (line.isNotEmpty() ? rowSeparator : juce::String()) << item.source;
    return line;
}
} // namespace

juce::String joinOnlineStrings (const juce::StringArray& values, const juce::String& separator)
{
    juce::StringArray kept;
    for (const auto& value : values)
        if (const auto trimmed = value.trim(); trimmed.isNotEmpty())
            kept.add (trimmed);
    return kept.joinIntoString (separator);
}

OnlineCatalogListPane::OnlineCatalogListPane()
{
    listBox.setModel (this);
    listBox.setRowHeight (rowHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (listBox);

    // These button colours are taken once, at construction, whereas the rows and the state card
    // read the active palette on each paint.
    const auto& palette = activeBrowserPalette();
    loadMoreButton.setColour (juce::TextButton::buttonColourId, palette.accentSoft);
    loadMoreButton.setColour (juce::TextButton::buttonOnColourId, palette.accentSoft.brighter (0.18f));
    loadMoreButton.setColour (juce::TextButton::textColourOffId, palette.textPrimary);
    loadMoreButton.setColour (juce::TextButton::textColourOnId, palette.textPrimary);
    loadMoreButton.setWantsKeyboardFocus (false);
    loadMoreButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    loadMoreButton.onClick = [this]
    {
        if (onLoadMore)
            onLoadMore();
    };
    // Starts hidden, because the default state is Idle; updateLoadMoreButton decides when it
    // shows.
    addChildComponent (loadMoreButton);
}

OnlineCatalogListPane::~OnlineCatalogListPane()
{
    // Detaches the model before the members and the ListBoxModel base are destroyed, so the list
    // box can't call into a half-destroyed pane.
    listBox.setModel (nullptr);
}

// The prefix keeps the three kinds of key apart: slug " Warm-Pad " gives "slug:warm-pad", no slug
// with id 12 gives "id:12", and a title "12" gives "title:12". Items with neither slug nor
// positive id share a key when their titles differ only in case or outer blanks.
juce::String OnlineCatalogListPane::makeStableItemKey (const online::PresetItem& item)
{
    if (const auto slug = item.slug.trim().toLowerCase(); slug.isNotEmpty())
        return "slug:" + slug;
    if (item.id > 0)
        return "id:" + juce::String (item.id);
    return "title:" + item.title.trim().toLowerCase();
}

void OnlineCatalogListPane::updateLoadMoreButton()
{
    loadMoreButton.setVisible (state == OnlineListState::Ready && (hasMore || loadingMore));
    // Disabled while a page is on its way, so a second click can't ask for another one meanwhile.
    loadMoreButton.setEnabled (hasMore && ! loadingMore);
    const juce::String text (loadingMore ? "Loading..." : "Load More");
    if (loadMoreButton.getButtonText() != text)
        loadMoreButton.setButtonText (text);
    // Showing or hiding the button changes the height left for the list, and a child's visibility
    // doesn't trigger the parent's layout, so it is run by hand.
    resized();
    repaint();
}

// A non-empty errorText replaces the stock sentence for Unavailable and Failed only; the other
// states ignore it, so a message left from an earlier failure does no harm there.
juce::String OnlineCatalogListPane::stateText() const
{
    switch (state)
    {
        case OnlineListState::Idle: return "Select Community to browse online presets.";
        case OnlineListState::Loading: return "Loading Community presets...";
        case OnlineListState::Empty: return "No Community presets matched the current search or filters.";
        case OnlineListState::Unavailable:
            return errorText.isNotEmpty() ? errorText
                                          : juce::String ("Community presets are unavailable. Check your connection and retry.");
        case OnlineListState::Failed:
            return errorText.isNotEmpty() ? errorText : juce::String ("Could not load Community presets.");
        case OnlineListState::Ready: break;
    }
    return {};
}

void OnlineCatalogListPane::paint (juce::Graphics& g)
{
    drawCardBackground (g, getLocalBounds().toFloat(), false);
}

// Painted after the children because the list box would otherwise cover the message. The card is
// about 90% opaque (0xe6 of 0xff), so rows still held in items shimmer through faintly while, say,
// a new search loads.
void OnlineCatalogListPane::paintOverChildren (juce::Graphics& g)
{
    if (state == OnlineListState::Ready)
        return;

    const auto& palette = activeBrowserPalette();
    g.setColour (palette.cardFill.withAlpha ((juce::uint8) 0xe6));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (4.0f), 8.0f);

    const bool failed = state == OnlineListState::Unavailable || state == OnlineListState::Failed;
    g.setColour (failed ? juce::Colours::orange.withAlpha ((juce::uint8) 0xeb) : palette.textSecondary);
    g.setFont (browserFont (15.0f, true, 0.02f));
    g.drawFittedText (stateText(), getLocalBounds().reduced (18), juce::Justification::centred, 4);
}

void OnlineCatalogListPane::resized()
{
    auto inner = getLocalBounds().reduced (paneInset);
    inner.setSize (juce::jmax (0, getWidth() - 2 * paneInset), juce::jmax (0, getHeight() - 2 * paneInset));
    // With the button showing, a 300 x 400 pane has 288 x 388 inside its inset; the strip takes 34
    // and the gap 6, which leaves the list 348 high. Hidden, the list gets all 388.
    if (loadMoreButton.isVisible())
    {
        loadMoreButton.setBounds (inner.removeFromBottom (juce::jmin (buttonStrip, inner.getHeight())).reduced (8, 2));
        inner.removeFromBottom (juce::jmin (buttonGap, inner.getHeight()));
    }
    else
    {
        loadMoreButton.setBounds ({});
    }
    listBox.setBounds (inner);
}

int OnlineCatalogListPane::getNumRows()
{
    return (int) items.size();
}

void OnlineCatalogListPane::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A ListBox may ask for rows past the end of the model to fill its visible area, so the index
    // is checked before items is read.
    if (row < 0 || row >= (int) items.size())
        return;
    const auto& item = items[(size_t) row];
    const auto& palette = activeBrowserPalette();

    if (selected)
    {
        const juce::Rectangle<float> band (2.0f, 1.5f, juce::jmax (0.0f, (float) width - 4.0f),
                                           juce::jmax (0.0f, (float) height - 3.0f));
        g.setGradientFill (juce::ColourGradient (
            palette.highlight.withAlpha ((juce::uint8) (palette.isMaterialTheme ? 0x24 : 0x2b)), band.getX(), 0.0f,
            palette.highlight.withAlpha ((juce::uint8) 0x0a), band.getRight(), 0.0f, false));
        g.fillRoundedRectangle (band, 5.0f);
        g.setColour (palette.highlight.withAlpha ((juce::uint8) 0xd9));
        g.drawRoundedRectangle (band, 5.0f, 1.0f);
    }
    else if (width - 6 > 6)
    {
        // The line stays 6 pixels clear of both ends, so a row 12 pixels wide or less has no room
        // for it.
        g.setColour (palette.hairline);
        g.fillRect (6, height - 1, width - 12, 1);
    }

    // Three columns share the row. At 400 x 46, left is 216, middle 120 and right 44: title and
    // byline span x 12 to 204, the facts 220 to 332, "DETAIL" 346 to 390. The text is 36 high, 19
    // for the title and 17 for the byline. The clamps keep sizes from going negative in a tiny
    // row.
    const int left = juce::jmin (width, juce::roundToInt (width * 0.54));
    const int textHeight = juce::jmax (0, height - 10);
    const int middle = juce::jmin (width - left, juce::roundToInt (width * 0.3));
    const int right = juce::jmax (0, width - left - middle - 20);
    const int titleHeight = juce::jmin (19, textHeight);
    const int leftWidth = juce::jmax (0, left - 24);

    g.setColour (palette.textPrimary);
    const auto& title = item.title.isNotEmpty() ? item.title : item.slug;
    g.setFont (OrluneFonts::forText (browserFont (15.5f, selected, 0.02f), title));
    g.drawText (title, 12, 5, leftWidth, titleHeight,
                juce::Justification::centredLeft, true);

    const auto smallFont = browserFont (12.5f, false, 0.02f);
    g.setColour (palette.textSecondary);
    const auto byline = bylineOf (item);
    g.setFont (OrluneFonts::forText (smallFont, byline));
    g.drawText (byline, 12, 5 + titleHeight, leftWidth, textHeight - titleHeight,
                juce::Justification::centredLeft, true);

    juce::StringArray facts;
    if (const auto cls = item.assetClass.replace ("_", " "); cls.isNotEmpty())
        facts.add (cls);
    if (const auto genres = joinOnlineStrings (item.genres, ", "); genres.isNotEmpty())
        facts.add (genres);
    const auto factsLine = facts.joinIntoString (rowSeparator);
    g.setColour (palette.textSecondary.withAlpha ((juce::uint8) 0xd9));
    g.setFont (OrluneFonts::forText (smallFont, factsLine));
    g.drawFittedText (factsLine, left + 4, 5, juce::jmax (0, middle - 8), textHeight,
                      juce::Justification::centredLeft, 2);

    g.setColour (palette.accent.withAlpha ((juce::uint8) (selected ? 0xf2 : 0xa8)));
    g.setFont (browserFont (11.0f, true, 0.14f));
    g.drawText ("DETAIL", left + middle + 10, 5, right, textHeight, juce::Justification::centredRight, true);
}

// Ignores a row outside items, such as the -1 a ListBox reports when the selection is cleared. The
// handler receives a reference into items, so it must copy the item before it refills or clears
// that vector.
void OnlineCatalogListPane::choose (int row)
{
    if (row >= 0 && row < (int) items.size() && onItemChosen)
        onItemChosen (items[(size_t) row]);
}

void OnlineCatalogListPane::selectedRowsChanged (int lastRowSelected)
{
    choose (lastRowSelected);
}

// The first click has already reported an unselected row through selectedRowsChanged, so a double
// click reports the same item again and onItemChosen has to cope with repeats.
void OnlineCatalogListPane::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    choose (row);
}

void OnlineCatalogListPane::returnKeyPressed (int lastRowSelected)
{
    choose (lastRowSelected);
}
} // namespace orlune
