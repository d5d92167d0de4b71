/*
 * Shows one preset in the browser: title, identity card, rating, notes, tags and action buttons.
 * The pane works on its own copy of the preset; edits change that copy and go out whole through
 * onMetadataChanged, while the buttons only call the matching callback. When a preset is set,
 * pending notes are committed to the old one first, then texts, editability, button visibility and
 * layout follow in that order, because resized() asks which buttons are visible. resized() works
 * out the areas, and the draw methods skip those that are empty. A load failure hides the buttons
 * and is drawn in their place.
 */
#include "ui/presets/PresetDetailsPane.h"

#include "core/DisplayText.h"
#include "presets/PresetFileIdentity.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/DrawableTextEditorFont.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/PresetIdentity.h"
#include "ui/presets/TagVocabulary.h"

#include <cmath>

namespace orlune
{
namespace
{
// The pane's numbers, dense or regular.
struct DetailsMetrics
{
    // Sizes are in pixels. The two sets further down are filled by position, so a field added or
    // moved here has to be added or moved in both.
    int inset, title, titleGap, subtitle, subtitleGap;
    int exportRow, exportGap, moreRow, moreGap, mainRow, mainGap;
    int identityMin, identityMax, identityGap, starWidth, starHeight, starGap;
    // descriptionReserve is the height kept for what lies below the notes: its gap, the tags
    // header, the header's gap and the tag area. Regular: 8 + 18 + 4 + 49 = 79; compact: 5 + 16 +
    // 4 + 20 = 45. Change one of these and the reserve must follow.
    int descriptionReserve, descriptionMin, descriptionMax, descriptionGap;
    int tagsHeader, editTagsWidth, tagsHeaderGap, tagArea;
    float titleFont, subtitleFont, tagsFont, pillFont;
    // These decide how many pill rows fit the tag area: regular 27 + 22 = 49 is exactly two rows,
    // compact 20 is one.
    int pillHeight, pillStep, noTagsHeight;
};

constexpr DetailsMetrics regularMetrics { 16, 34, 2, 17, 12, 26, 6, 28, 6, 32, 12, 110, 196, 12, 108, 18, 8,
                                          79, 36, 84, 8, 18, 72, 4, 49, 29.0f, 13.0f, 12.0f, 12.0f, 22, 27, 22 };
constexpr DetailsMetrics compactMetrics { 12, 28, 1, 15, 7, 22, 3, 24, 3, 28, 7, 64, 120, 7, 92, 16, 5,
                                          45, 26, 64, 5, 16, 64, 4, 20, 23.0f, 12.0f, 11.0f, 11.0f, 20, 25, 20 };

// Holds no alpha bits. As a juce::Colour by itself it would be fully transparent, so each use adds
// an alpha.
constexpr juce::uint32 identityBlue = 0x3fc6f2;

enum TagCategory
{
    typeTags = 0,
    genreTags,
    characterTags
};

// Returns a reference into the given preset, so toggleTag edits the real list. Any category other
// than type and genre means character.
std::vector<juce::String>& tagList (PresetInfo& preset, int category)
{
    switch (category)
    {
        case typeTags: return preset.tags.type;
        case genreTags: return preset.tags.genre;
        default: return preset.tags.character;
    }
}

juce::Colour rgbAt (juce::uint32 rgb, juce::uint8 alpha)
{
    return juce::Colour (rgb).withAlpha (alpha);
}

// The two columns of a two-button row: the left width and the gap.
std::pair<int, int> splitTwoColumns (int width)
{
    // Width 300 gives 147 and a gap of 6, which leaves 147 for the second button. At 301 the odd
    // pixel goes to the second, 148.
    const int left = juce::jmin (width, width / 2 - 3);
    return { left, juce::jmin (width - left, 6) };
}
} // namespace

PresetDetailsPane::PresetDetailsPane()
{
    loadButton.setTooltip ("Load this preset into the synth");
    overwriteButton.setTooltip ("Overwrite this preset with current settings");
    exportButton.setTooltip ("Export this User preset as a .orlshare package");
    shareButton.setTooltip ("Share this User preset with the ORLUNE Community");

    const auto& p = activeBrowserPalette();
    // These buttons report through buttonClicked, which tells them apart by address; Edit Tags has
    // its own onClick further down.
    for (auto* button : { &loadButton, &overwriteButton, &slotAButton, &slotBButton, &moreLikeThisButton,
                          &surpriseButton, &exportButton, &shareButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->setColour (juce::TextButton::textColourOffId, p.accent);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    // Has to follow the loop, which gives each button the accent colour.
    overwriteButton.setColour (juce::TextButton::textColourOffId, juce::Colours::orange.withSaturation (0.8f));
    // Hidden until updateButtonVisibility meets a User preset.
    exportButton.setVisible (false);
    shareButton.setVisible (false);

    addAndMakeVisible (starRating);
    starRating.onRatingChanged = [this] (int newRating) { commitRating (newRating); };

    editTagsButton.setColour (juce::TextButton::buttonColourId, p.panelFill.brighter (0.08f));
    editTagsButton.setColour (juce::TextButton::textColourOffId, p.textSecondary);
    editTagsButton.onClick = [this] { showTagMenu(); };
    addAndMakeVisible (editTagsButton);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setFont (browserFont (14.5f, false, 0.0f));
    descriptionEditor.setIndents (6, 4);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    descriptionEditor.setReadOnly (false);
    descriptionEditor.setTextToShowWhenEmpty ("Add a description...", p.textSecondary.withAlpha ((juce::uint8) 0x66));
    descriptionEditor.setColour (juce::TextEditor::backgroundColourId, OrluneUI::blackWithAlpha (0x33));
    descriptionEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    descriptionEditor.setColour (juce::TextEditor::textColourId, p.textSecondary);
    // Notes are reported when the editor loses focus, not at each key press. setPreset and
    // clearPreset commit as well, for a change of preset while the editor still has focus.
    descriptionEditor.onFocusLost = [this] { commitDescription(); };
    orlune::ui::keepTextDrawable (descriptionEditor, descriptionEditor.getFont());
    addAndMakeVisible (descriptionEditor);
}

PresetDetailsPane::~PresetDetailsPane() = default;

// Looks at the disk on each call, so a preset whose file was deleted meanwhile stops being valid.
// Edits, clicks and the tag menu all pass through this test.
bool PresetDetailsPane::hasValidPreset() const
{
    return preset.stateFile.getFullPathName().isNotEmpty() && preset.stateFile.existsAsFile()
           && preset.name.isNotEmpty();
}

//==============================================================================
void PresetDetailsPane::setPreset (const PresetInfo& newPreset)
{
    // A rescan sends a newer copy of the shown file: what is being typed stays, caret and all,
    // and is committed to that copy when the editor lets go.
    const bool keepTyping = hasValidPreset() && isSamePresetFile (preset.stateFile, newPreset.stateFile)
                            && descriptionEditor.hasKeyboardFocus (true) && ! descriptionEditor.isReadOnly();
    // Must run before the preset is replaced, because the typed text belongs to the old one. It
    // must also precede setReadOnly below, as commitDescription ignores a read-only editor.
    if (! keepTyping)
        commitDescription();

    // The same file sent again, as after a rescan, keeps its failure on show; another file starts
    // without one.
    if (! isSamePresetFile (preset.stateFile, newPreset.stateFile))
        loadFailure.clear();
    preset = newPreset;
    cleanShownTexts();
    if (! keepTyping)
        descriptionEditor.setText (sanitizeForDisplay (preset.description), false);
    // The cast drops the fraction: a stored 3.7 shows three stars.
    starRating.setRating ((int) preset.rating);

    // Installed presets are for viewing and loading: notes, rating and tags cannot be edited.
    const bool installed = preset.source == PresetSourceType::Installed;
    descriptionEditor.setReadOnly (installed);
    // Reads the editor's read-only flag, so it comes after that has been set.
    applyNotesPalette();
    starRating.setInterceptsMouseClicks (! installed, ! installed);
    editTagsButton.setVisible (! installed);

    updateButtonVisibility();
    // After the visibility update, because the export and share row takes up height only when one
    // of its buttons is visible.
    resized();
    repaint();
}

void PresetDetailsPane::clearPreset()
{
    commitDescription();

    // An empty preset is not valid and has no name, so the buttons disappear and layout and
    // painting stop early.
    preset = {};
    cleanShownTexts();
    loadFailure.clear();
    descriptionEditor.clear(); // clears its undo history too
    starRating.setRating (0);
    descriptionEditor.setReadOnly (false);
    starRating.setInterceptsMouseClicks (true, true);
    editTagsButton.setVisible (false);

    updateButtonVisibility();
    resized();
    repaint();
}

void PresetDetailsPane::showLoadFailure (const juce::String& reason)
{
    // The reason stays until clearPreset or a preset from another file removes it. An empty reason
    // brings the buttons back.
    loadFailure = reason;
    updateButtonVisibility();
    resized();
    repaint();
}

void PresetDetailsPane::updateButtonVisibility()
{
    // After a failed load no action is offered on the preset, so its reason can take their place.
    const bool valid = hasValidPreset() && loadFailure.isEmpty();
    const auto source = preset.source;
    const bool factory = valid && source == PresetSourceType::Factory;
    const bool user = valid && source == PresetSourceType::User;
    const bool installed = valid && source == PresetSourceType::Installed;
    // Covers whatever is not Installed, so Factory presets get the local buttons as well.
    const bool local = valid && ! installed;

    loadButton.setVisible (valid);
    overwriteButton.setVisible (local);
    // On a Factory preset the button stays visible but disabled and dimmed, so the row keeps its
    // shape.
    overwriteButton.setEnabled (local && ! factory);
    overwriteButton.setAlpha (overwriteButton.isEnabled() ? 1.0f : 0.3f);
    for (auto* button : { &slotAButton, &slotBButton, &moreLikeThisButton, &surpriseButton })
        button->setVisible (local);
    editTagsButton.setVisible (local);
    // Installed presets show their rating too; setPreset has made it ignore the mouse.
    starRating.setVisible (valid);

    exportButton.setVisible (user);
    shareButton.setVisible (user);
    if (user)
    {
        exportButton.setEnabled (preset.stateFile.existsAsFile());
        exportButton.setTooltip ("Export this User preset as a .orlshare package");
        shareButton.setEnabled (true);
        shareButton.setTooltip ("Prepare this User preset for Community sharing");
        const auto accent = activeBrowserPalette().accent;
        shareButton.setColour (juce::TextButton::textColourOffId, accent);
        shareButton.setColour (juce::TextButton::textColourOnId, accent);
    }
    exportButton.setAlpha (exportButton.isEnabled() ? 1.0f : 0.35f);
    shareButton.setAlpha (shareButton.isEnabled() ? 1.0f : 0.35f);
}

void PresetDetailsPane::applyNotesPalette()
{
    const auto& p = activeBrowserPalette();
    auto& e = descriptionEditor;
    e.setTextToShowWhenEmpty ("Add a description...", p.textMuted);
    // Text that cannot be edited loses its box, so it does not look like an input field.
    if (e.isReadOnly() || ! e.isEnabled())
    {
        e.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        e.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        e.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    }
    else
    {
        e.setColour (juce::TextEditor::backgroundColourId,
                     p.isMaterialTheme ? p.panelFill.brighter (0.12f) : OrluneUI::whiteWithAlpha (0x06));
        e.setColour (juce::TextEditor::outlineColourId, p.isMaterialTheme ? p.panelOutline.withAlpha ((juce::uint8) 0x73)
                                                                          : p.cardOutline.withAlpha ((juce::uint8) 0x8c));
        e.setColour (juce::TextEditor::focusedOutlineColourId, p.accent.withAlpha ((juce::uint8) 0x80));
    }
    e.setColour (juce::TextEditor::highlightColourId, p.accentSoft);
    const auto text = p.textSecondary.brighter (0.15f);
    e.setColour (juce::TextEditor::textColourId, text);
    // The colour id affects only text added later; what the editor already holds has to be
    // recoloured separately.
    e.applyColourToAllText (text, true);
}

//==============================================================================
void PresetDetailsPane::commitRating (int newRating)
{
    if (! hasValidPreset())
        return;
    // The pane's copy changes first, because reportMetadata sends the whole preset.
    preset.rating = (double) newRating;
    reportMetadata();
}

void PresetDetailsPane::commitDescription()
{
    if (! hasValidPreset() || descriptionEditor.isReadOnly())
        return;
    const auto typed = descriptionEditor.getText();
    // Leaving the editor without a change reports nothing.
    if (typed == preset.description)
        return;
    preset.description = typed;
    reportMetadata();
}

// Nothing is written here: storing the change is up to whoever set the callback.
void PresetDetailsPane::reportMetadata()
{
    if (onMetadataChanged)
        onMetadataChanged (preset);
}

void PresetDetailsPane::buttonClicked (juce::Button* button)
{
    // The file may have gone since the buttons were shown; the click is then dropped, also for
    // Surprise, which passes no preset.
    if (! hasValidPreset())
        return;

    if (button == &loadButton)
    {
        if (onLoadRequested)
            onLoadRequested (preset);
    }
    else if (button == &overwriteButton)
    {
        if (onOverwriteRequested)
            onOverwriteRequested (preset);
    }
    else if (button == &slotAButton || button == &slotBButton)
    {
        if (onAssignToSlot)
            onAssignToSlot (preset, button == &slotAButton ? ABSlot::A : ABSlot::B);
    }
    else if (button == &moreLikeThisButton)
    {
        if (onMoreLikeThis)
            onMoreLikeThis (preset);
    }
    else if (button == &surpriseButton)
    {
        if (onSurpriseMe)
            onSurpriseMe();
    }
    else if (button == &exportButton)
    {
        if (onExportRequested)
            onExportRequested (preset);
    }
    else if (button == &shareButton)
    {
        if (onShareRequested)
            onShareRequested (preset);
    }
}

//==============================================================================
juce::PopupMenu PresetDetailsPane::makeTagMenu()
{
    juce::PopupMenu menu;
    const auto addSubMenu = [this, &menu] (const char* title, const juce::StringArray& vocabulary, int category)
    {
        juce::PopupMenu items;
        const auto& own = tagList (preset, category);
        for (const auto& word : vocabulary)
        {
            // Compared without regard to case, as in toggleTag: a stored "Pad" ticks the word
            // "pad", and choosing it removes the stored one.
            const bool ticked = std::any_of (own.begin(), own.end(),
                                             [&word] (const juce::String& tag) { return tag.equalsIgnoreCase (word); });
            // The menu outlives a click on another row: the choice belongs to the file it was
            // opened for and is dropped once the pane is gone or shows another one.
            juce::Component::SafePointer<PresetDetailsPane> pane (this);
            const auto file = preset.stateFile;
            // The label is only for display; the action carries the vocabulary word itself, and
            // that is what gets stored.
            juce::PopupMenu::Item item (tagvocab::displayLabel (word));
            item.setTicked (ticked).setEnabled (true).setAction ([pane, file, category, word]
            {
                if (pane != nullptr && isSamePresetFile (pane->preset.stateFile, file))
                    pane->toggleTag (category, word);
            });
            items.addItem (std::move (item));
        }
        menu.addSubMenu (title, items, true);
    };
    addSubMenu ("Type", tagvocab::types(), typeTags);
    addSubMenu ("Genre", tagvocab::genres(), genreTags);
    addSubMenu ("Character", tagvocab::characters(), characterTags);
    return menu;
}

void PresetDetailsPane::showTagMenu()
{
    if (! hasValidPreset())
        return;
    orlune::ui::showMenu (makeTagMenu(), editTagsButton);
}

void PresetDetailsPane::toggleTag (int category, const juce::String& word)
{
    auto& list = tagList (preset, category);
    const auto found = std::find_if (list.begin(), list.end(),
                                     [&word] (const juce::String& tag) { return tag.equalsIgnoreCase (word); });
    // A tag is removed in whatever spelling it was stored, while a new one is added in the
    // vocabulary's spelling.
    if (found != list.end())
        list.erase (found);
    else
        list.push_back (word);
    reportMetadata();
    // The pills are drawn from preset.tags, so a repaint is enough; the layout does not depend on
    // the tags.
    repaint();
}

//==============================================================================
void PresetDetailsPane::resized()
{
    const auto& m = compact ? compactMetrics : regularMetrics;
    // A named preset is laid out also when its file has gone: its buttons are hidden then.
    if (preset.name.isEmpty())
    {
        // Emptied areas make the draw methods return early. The other buttons need no bounds here,
        // since a preset without a name is not valid and they are hidden.
        titleArea = subtitleArea = identityArea = tagsHeaderArea = tagArea = loadFailureArea = {};
        descriptionEditor.setBounds ({});
        starRating.setBounds ({});
        editTagsButton.setBounds ({});
        return;
    }

    const int left = m.inset;
    const int W = juce::jmax (0, getWidth() - 2 * m.inset);
    int remaining = juce::jmax (0, getHeight() - 2 * m.inset);
    int top = m.inset;
    int bottom = m.inset + remaining;
    // Hands out at most what is left. In a low pane the rows asked for last shrink, down to zero,
    // instead of overlapping others, so the order of the calls below is the order of priority.
    const auto take = [&remaining] (int n)
    {
        const int got = juce::jmin (remaining, n);
        remaining -= got;
        return got;
    };
    const auto fromTop = [&] (int n)
    {
        const int h = take (n);
        const juce::Rectangle<int> row (left, top, W, h);
        top += h;
        return row;
    };
    // Stacks rows upwards from the lower edge, drawing on the same remaining height as fromTop, so
    // the two sides cannot meet.
    const auto fromBottom = [&] (int n)
    {
        const int h = take (n);
        bottom -= h;
        return juce::Rectangle<int> (left, bottom, W, h);
    };
    const auto placeTwo = [W] (juce::Rectangle<int> row, juce::Component& first, juce::Component& second)
    {
        const auto [l, gap] = splitTwoColumns (W);
        first.setBounds (row.withWidth (l));
        second.setBounds (row.getX() + l + gap, row.getY(), W - l - gap, row.getHeight());
    };

    titleArea = fromTop (m.title);
    fromTop (m.titleGap);
    subtitleArea = fromTop (m.subtitle);
    fromTop (m.subtitleGap);

    // When both buttons are hidden no row is taken, so the rows above move down and the middle
    // gains the height.
    if (exportButton.isVisible() || shareButton.isVisible())
    {
        placeTwo (fromBottom (m.exportRow), exportButton, shareButton);
        fromBottom (m.exportGap);
    }
    else
    {
        exportButton.setBounds ({});
        shareButton.setBounds ({});
    }
    const auto moreRow = fromBottom (m.moreRow);
    placeTwo (moreRow, moreLikeThisButton, surpriseButton);
    fromBottom (m.moreGap);

    const auto mainRow = fromBottom (m.mainRow);
    // Spans both button rows and the gap between them, in the regular set 32 + 6 + 28 = 66. Those
    // buttons are hidden when the failure text is drawn here.
    loadFailureArea = mainRow.getUnion (moreRow);
    // Three gaps of 6 make the 18; the rest is cut into ninths, two for each smaller button and
    // three plus the remainder for Load. With W = 288 the unit is 60 and Load gets 90; with W =
    // 290 the unit stays 60 and Load gets 92.
    const int unit = 2 * ((W - 18) / 9);
    int x = mainRow.getX();
    int rest = W;
    // Takes the gap from the rest as well, so in a narrow pane later buttons run out of width
    // rather than leave the row.
    const auto give = [&] (juce::Component& button, int wanted)
    {
        const int width = juce::jmax (0, wanted);
        button.setBounds (x, mainRow.getY(), width, mainRow.getHeight());
        x += width;
        rest -= width;
        const int gap = juce::jmin (rest, 6);
        x += gap;
        rest -= gap;
    };
    give (loadButton, juce::jmin (W, W - 3 * unit - 18));
    give (overwriteButton, juce::jmin (rest, unit));
    give (slotAButton, juce::jmin (rest, unit));
    // The last button gets whatever is left, so the row ends flush with the right edge.
    slotBButton.setBounds (x, mainRow.getY(), rest, mainRow.getHeight());
    fromBottom (m.mainGap);

    // Takes 46 percent of the height left between top and bottom rows, within limits. In the
    // regular set 300 left gives 138, 200 gives 92 and is raised to 110, and 500 gives 230 and is
    // cut to 196.
    const int identity = juce::jlimit (m.identityMin, m.identityMax, juce::roundToInt (0.46 * remaining));
    identityArea = fromTop (identity);
    fromTop (m.identityGap);
    starRating.setBounds (fromTop (m.starHeight).withWidth (juce::jmin (W, m.starWidth)));
    fromTop (m.starGap);
    // The notes get what the tags do not need. In the regular set 150 left gives 150 - 79 = 71,
    // and 200 gives 121, cut to 84. With 100 left the minimum of 36 holds, and the tag area
    // shrinks to 34, enough for one row of pills.
    descriptionEditor.setBounds (
        fromTop (juce::jlimit (m.descriptionMin, m.descriptionMax, remaining - m.descriptionReserve)));
    fromTop (m.descriptionGap);
    tagsHeaderArea = fromTop (m.tagsHeader);
    // Aligned to the right end of the header row; drawTagsHeader ends its line just before it.
    editTagsButton.setBounds (left + W - m.editTagsWidth, tagsHeaderArea.getY(), m.editTagsWidth,
                              tagsHeaderArea.getHeight());
    fromTop (m.tagsHeaderGap);
    tagArea = fromTop (m.tagArea);
}

//==============================================================================
void PresetDetailsPane::paint (juce::Graphics& g)
{
    drawCardBackground (g, getLocalBounds().toFloat(), false);
    if (preset.name.isEmpty())
        return;

    drawTitle (g);
    drawIdentityCard (g);
    drawTagsHeader (g);
    drawTagPills (g);
    drawLoadFailure (g);
}

void PresetDetailsPane::drawLoadFailure (juce::Graphics& g)
{
    if (loadFailure.isEmpty() || loadFailureArea.isEmpty())
        return;
    const auto& m = compact ? compactMetrics : regularMetrics;
    const auto& p = activeBrowserPalette();
    // A copy, since removeFromTop below would otherwise eat into the stored layout area.
    auto area = loadFailureArea;
    g.setColour (p.highlight);
    g.setFont (browserFont (m.tagsFont, true, 0.12f));
    g.drawText ("NOT LOADED", area.removeFromTop (juce::jmin (area.getHeight(), 16)), juce::Justification::centredLeft,
                true);
    g.setColour (p.textPrimary);
    g.setFont (browserFont (m.subtitleFont, false));
    // At most three lines, squeezed to 90 percent width at most before the text is shortened.
    g.drawFittedText (sanitizeForDisplay (loadFailure), area, juce::Justification::topLeft, 3, 0.9f);
}

void PresetDetailsPane::drawTitle (juce::Graphics& g)
{
    const auto& m = compact ? compactMetrics : regularMetrics;
    const auto& p = activeBrowserPalette();
    if (! titleArea.isEmpty())
    {
        auto nameArea = titleArea;
        if (preset.favorite)
        {
            // The heart, 15 by 14, sits in the middle of a strip up to 22 wide at the right end.
            // With the right edge at 300 it starts at 300 - 22 + 3.5 = 281.5, and the name gives
            // up 22 + 4 pixels.
            const int k = juce::jmin (titleArea.getWidth(), 22);
            const juce::Rectangle<float> heart ((float) titleArea.getRight() - (float) k + (float) (k - 15) / 2.0f,
                                                (float) titleArea.getY() + (float) (titleArea.getHeight() - 14) / 2.0f,
                                                15.0f, 14.0f);
            g.setColour (p.highlight);
            g.fillPath (makeFavoriteHeartPath (heart));
            nameArea.removeFromRight (k);
            nameArea.removeFromRight (juce::jmin (nameArea.getWidth(), 4));
        }
        g.setColour (p.textPrimary);
        // The font is picked for the text as shown, so it must be the same string that is drawn.
        g.setFont (OrluneFonts::forText (browserFont (m.titleFont, false, 0.05f), shownName));
        g.drawFittedText (shownName, nameArea, juce::Justification::centredLeft, 1, 0.85f);
    }

    if (! subtitleArea.isEmpty())
    {
        g.setColour (p.textSecondary);
        g.setFont (OrluneFonts::forText (browserFont (m.subtitleFont, true, 0.12f), shownSubtitle));
        g.drawFittedText (shownSubtitle, subtitleArea, juce::Justification::centredLeft, 1);
    }
}

// Prepares the title and subtitle once per preset instead of at each paint, so it has to run
// whenever the preset is replaced.
void PresetDetailsPane::cleanShownTexts()
{
    shownName = sanitizeForDisplay (preset.name);
    const auto author = sanitizeForDisplay (preset.author);
    const auto packId = sanitizeForDisplay (preset.packId);
    shownSubtitle = author.toUpperCase();
    // The pack is left out when it only repeats the author: "Keys" and "keys" give "KEYS", while
    // "User" and "Keys" give "USER  |  KEYS".
    if (packId.isNotEmpty() && ! packId.equalsIgnoreCase (author))
    {
        if (shownSubtitle.isNotEmpty())
            shownSubtitle << "  |  ";
        shownSubtitle << packId.toUpperCase();
    }
}

void PresetDetailsPane::drawIdentityCard (juce::Graphics& g)
{
    if (identityArea.isEmpty())
        return;

    const auto resolved = identity::resolve (preset);
    // Without a resolved identity the plain blue serves, with full alpha bits added since the
    // constant has none.
    const auto accent = resolved.valid ? resolved.accent.withAlpha ((juce::uint8) 0xff) : juce::Colour (0xff000000u | identityBlue);
    const auto area = identityArea.toFloat();
    const float w = area.getWidth(), h = area.getHeight();

    g.setColour (juce::Colour (0xff070c11));
    g.fillRoundedRectangle (area, 6.0f);
    const auto centre = area.getCentre();
    // A radial glow that fades out towards the corner. The uint8 casts choose the overload that
    // counts alpha from 0 to 255; the float one counts from 0 to 1.
    g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 18), centre, accent.withAlpha ((juce::uint8) 0),
                                             area.getTopLeft(), true));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 107));
    // The half-pixel inset lets the one-pixel outline cover whole pixels instead of blurring
    // across two.
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, w - 1.0f),
                            juce::jmax (0.0f, h - 1.0f), 6.0f, 1.0f);

    // An unresolved identity gets the empty card with its frame, but no figure.
    if (! resolved.valid)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // Keeps the lines and the glow off the frame; the saved state restores the clip on return.
    g.reduceClipRegion (identityArea.reduced (1));
    // Cuts 22 percent from each side. The four lines run from the card's corners to those of this
    // inner rectangle.
    const auto inner = area.reduced (0.22f * w, 0.22f * h);
    g.setColour (rgbAt (identityBlue, 41));
    g.drawLine ({ area.getTopLeft(), inner.getTopLeft() }, 0.8f);
    g.drawLine ({ area.getTopRight(), inner.getTopRight() }, 0.8f);
    g.drawLine ({ area.getBottomLeft(), inner.getBottomLeft() }, 0.8f);
    g.drawLine ({ area.getBottomRight(), inner.getBottomRight() }, 0.8f);
    const float radius = 0.37f * juce::jmin (w, h);
    g.setColour (rgbAt (identityBlue, 28));
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 0.8f);

    juce::Path outline, detail;
    identity::buildArchetype (resolved.archetype, outline, detail, 1.0f);
    // Scaled first and moved second, so the path's origin lands on the card's centre and the
    // offset is not scaled. On a card 100 high and wider than that, one path unit becomes 34
    // pixels.
    const auto place = juce::AffineTransform::scale (0.34f * juce::jmin (w, h)).translated (centre);
    outline.applyTransform (place);
    detail.applyTransform (place);
    const juce::PathStrokeType glow (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    const juce::PathStrokeType line (1.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    // The wide, faint stroke goes first, so that the thin bright one lies on top of it.
    g.setColour (accent.withAlpha ((juce::uint8) 26));
    g.strokePath (outline, glow);
    g.setColour (accent.withAlpha ((juce::uint8) 245));
    g.strokePath (outline, line);
    g.fillPath (detail);
}

void PresetDetailsPane::drawTagsHeader (juce::Graphics& g)
{
    if (tagsHeaderArea.isEmpty())
        return;
    const auto& m = compact ? compactMetrics : regularMetrics;
    const auto& p = activeBrowserPalette();
    const auto font = browserFont (m.tagsFont, true, 0.16f);
    g.setColour (liftedMutedInk (p, 0.15f));
    g.setFont (font);
    g.drawText ("TAGS", tagsHeaderArea, juce::Justification::centredLeft, false);

    // The line starts 10 pixels after the word and ends 8 before the button, or at the right edge
    // when the button is hidden.
    const float x1 = (float) tagsHeaderArea.getX() + font.getStringWidthFloat ("TAGS") + 10.0f;
    const float x2 = editTagsButton.isVisible() ? (float) editTagsButton.getX() - 8.0f : (float) tagsHeaderArea.getRight();
    // In a very narrow pane no room is left between word and button, and the line is dropped.
    if (x2 > x1)
    {
        const auto hairline = p.hairline;
        // Stronger than the palette's hairline but capped: an alpha of 40 becomes 72, while 200
        // would reach 360 and is held at 255, as a larger value would wrap in the cast.
        const int alpha = juce::jmin (255, juce::roundToInt (hairline.getAlpha() * 1.8f));
        g.setColour (hairline.withAlpha ((juce::uint8) alpha));
        g.fillRect (juce::Rectangle<float> (x1, (float) tagsHeaderArea.getY() + (float) (tagsHeaderArea.getHeight() / 2),
                                            x2 - x1, 1.0f));
    }
}

void PresetDetailsPane::drawTagPills (juce::Graphics& g)
{
    if (tagArea.isEmpty())
        return;
    const auto& m = compact ? compactMetrics : regularMetrics;
    const auto& p = activeBrowserPalette();

    struct Pill
    {
        juce::String label;
        bool primary;
    };
    std::vector<Pill> pills;
    const auto collect = [&pills] (const std::vector<juce::String>& tags, bool primary)
    {
        for (const auto& tag : tags)
        {
            const auto clean = sanitizeForDisplay (tag).trim();
            // A tag left blank by cleaning gives no pill. The label is looked up in lower case and
            // shown in capitals.
            if (clean.isNotEmpty())
                pills.push_back ({ tagvocab::displayLabel (clean.toLowerCase()).toUpperCase(), primary });
        }
    };
    // Type pills come first and are the primary ones, so when space runs out the later genre and
    // character pills are cut.
    collect (preset.tags.type, true);
    collect (preset.tags.genre, false);
    collect (preset.tags.character, false);

    const auto font = browserFont (m.pillFont, true, 0.06f);
    g.setFont (font);
    if (pills.empty())
    {
        g.setColour (p.textMuted);
        g.drawText ("No tags yet", tagArea.withHeight (m.noTagsHeight), juce::Justification::centredLeft, false);
        return;
    }

    const int pillHeight = m.pillHeight;
    const float corner = (float) pillHeight / 2.0f;
    int x = tagArea.getX();
    int y = tagArea.getY();
    for (const auto& pill : pills)
    {
        const auto pillFont = OrluneFonts::forText (font, pill.label);
        // Measured with the same font the label is drawn in, which can differ from pill to pill.
        const int t = juce::roundToInt (pillFont.getStringWidthFloat (pill.label));
        // Twenty pixels of padding belong to each pill. With the area ending at 304, a pill at 250
        // with 40 of text would reach 310 and moves to the next row. The first pill of a row never
        // wraps, since an over-wide one would only leave an empty row behind.
        if (x + t + 20 > tagArea.getRight() && x != tagArea.getX())
        {
            x = tagArea.getX();
            y += m.pillStep;
        }
        // Stops at the first row that does not fit, with one pixel of tolerance. In the full
        // regular area of 49 the second row ends at 27 + 22 = 49, the third would end at 76, so
        // its pills are left out.
        if (y + pillHeight > tagArea.getBottom() + 1)
            break;
        // A label wider than the area gets a pill of the full width, and drawText shortens it with
        // an ellipsis.
        const int width = juce::jmin (t + 20, tagArea.getWidth());
        const auto base = pill.primary ? p.highlight : p.accent;
        const juce::Rectangle<float> box ((float) x, (float) y, (float) width, (float) pillHeight);
        g.setColour (base.withAlpha ((juce::uint8) (pill.primary ? 0x29 : 0x12)));
        g.fillRoundedRectangle (box, corner);
        g.setColour (base.withAlpha ((juce::uint8) (pill.primary ? 0xbf : 0x73)));
        g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f, juce::jmax (0.0f, (float) width - 1.0f),
                                (float) (pillHeight - 1), corner, 1.0f);
        g.setColour (pill.primary ? base.brighter (0.2f) : p.textPrimary.withAlpha ((juce::uint8) 0xdb));
        g.setFont (pillFont);
        g.drawText (pill.label, box, juce::Justification::centred, true);
        // Text, 20 of padding and a gap of 6. After a pill that was cut to the area's width this
        // lies beyond the right edge, so the next one wraps.
        x += t + 26;
    }
}
} // namespace orlune
