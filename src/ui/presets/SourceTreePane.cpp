/*
 * Keeps the rail of preset sources: a column of radio buttons under section headings, which
 * reports the chosen source and pack through onSourceSelected. addEntry creates each button and
 * records its source and pack in two maps keyed by the button pointer; selection, layout and pack
 * replacement read those maps. A choice arrives either as a click through buttonClicked or from
 * code through selectSource. resized computes the button bounds and the heading rectangles in
 * sectionLabels, and paint draws the headings from what resized stored, so a change to the entries
 * must be followed by resized.
 */
#include "ui/presets/SourceTreePane.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
namespace
{
// JUCE applies a radio group among the children of one parent, so this id need only be unique
// within the pane.
constexpr int railRadioGroup = 1;
}

SourceTreePane::SourceTreePane()
{
    // The order here is the order on screen, and entries of one section must stay next to each
    // other, since resized starts a new heading whenever the section changes.
    addEntry ("Factory", PresetSourceType::Factory, "FactoryCore");
    addEntry ("User", PresetSourceType::User, "User");
    addEntry ("Favorites", PresetSourceType::Favorites, {});
    addEntry ("Recents", PresetSourceType::Recents, {});
    addEntry ("Installed", PresetSourceType::Installed, {});
    addEntry ("Community", PresetSourceType::OnlineCatalog, {});
    // Index 1 is User, the second entry added above. Nothing is reported here, so the owner hears
    // of a source only after a click or a selectSource call.
    buttons[1]->setToggleState (true, juce::dontSendNotification);
}

SourceTreePane::~SourceTreePane() = default;

int SourceTreePane::iconKindFor (PresetSourceType source) noexcept
{
    switch (source)
    {
        case PresetSourceType::User: return 1;
        case PresetSourceType::Pack: return 7;
        case PresetSourceType::Favorites: return 2;
        case PresetSourceType::Recents: return 3;
        case PresetSourceType::OnlineCatalog: return 5;
        case PresetSourceType::Installed: return 4;
        case PresetSourceType::Factory: return 0;
    }
    return 0;
}

const char* SourceTreePane::sectionOf (PresetSourceType source) noexcept
{
    if (source == PresetSourceType::Pack)
        return "PACKS";
    if (source == PresetSourceType::OnlineCatalog)
        return "ONLINE";
    return "LIBRARY";
}

void SourceTreePane::addEntry (const juce::String& label, PresetSourceType source, const juce::String& packId)
{
    const auto& p = activeBrowserPalette();
    auto* button = buttons.add (new SourceRailButton (label, iconKindFor (source)));
    button->setClickingTogglesState (true);
    button->setRadioGroupId (railRadioGroup);
    button->setToggleState (false, juce::dontSendNotification);
    button->addListener (this);
    button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button->setColour (juce::TextButton::textColourOffId, p.textSecondary);
    button->setColour (juce::TextButton::textColourOnId, p.accent);
    button->setWantsKeyboardFocus (false);
    button->setMouseClickGrabsKeyboardFocus (false);
    button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    sourceOfButton[button] = source;
    packOfButton[button] = packId;
    addAndMakeVisible (button);
}

bool SourceTreePane::selectSource (PresetSourceType source, const juce::String& packId, juce::NotificationType)
{
    for (auto* button : buttons)
    {
        // Both parts must match, because packs share the Pack source and differ only in their id.
        // Without a match the current selection stays and no callback runs.
        if (sourceOfButton[button] != source || packOfButton[button] != packId)
            continue;
        // The toggle is silent, so buttonClicked does not run and the direct call below reports
        // the choice once.
        button->setToggleState (true, juce::dontSendNotification);
        if (onSourceSelected)
            onSourceSelected (source, packId);
        return true;
    }
    return false;
}

void SourceTreePane::setPackEntries (const std::vector<juce::String>& packIds)
{
    // Runs backwards because remove shifts the later entries down. The map entries go first, while
    // the pointer that keys them still belongs to a live button.
    for (int i = buttons.size(); --i >= 0;)
    {
        auto* button = buttons[i];
        if (sourceOfButton[button] != PresetSourceType::Pack)
            continue;
        removeChildComponent (button);
        sourceOfButton.erase (button);
        packOfButton.erase (button);
        buttons.remove (i);
    }
    for (const auto& packId : packIds)
    {
        addEntry ("Pack: " + packId, PresetSourceType::Pack, packId);
        buttons.getLast()->displayText = packId;
    }
    resized();
}

void SourceTreePane::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    // The bounds have not changed, so JUCE would not call resized by itself; it also passes the
    // flag on to the buttons.
    resized();
    repaint();
}

void SourceTreePane::buttonClicked (juce::Button* button)
{
    // The radio group turns the previous entry off with a click message of its own: only
    // the entry that is on now was chosen.
    const auto found = sourceOfButton.find (button);
    if (found == sourceOfButton.end() || ! button->getToggleState() || onSourceSelected == nullptr)
        return;
    onSourceSelected (found->second, packOfButton[button]);
}

void SourceTreePane::resized()
{
    const int inset = compact ? 6 : 8;
    const auto area = juce::Rectangle<int> (inset, inset, juce::jmax (getWidth() - 2 * inset, 0),
                                            juce::jmax (getHeight() - 2 * inset, 0));
    sectionLabels.clear();
    for (auto* button : buttons)
    {
        button->compact = compact;
        button->repaint();
    }

    int runs = 0;
    const char* previous = nullptr;
    for (auto* button : buttons)
    {
        const auto* section = sectionOf (sourceOfButton[button]);
        // Compares the text, since equal string literals need not share an address.
        if (previous == nullptr || juce::String (section) != previous)
            ++runs;
        previous = section;
    }

    const int headingHeight = compact ? 18 : 24;
    // Each run sets aside its heading plus a gap: 24 + 4, or 18 + 2 when compact. At a pane height
    // of 300, not compact and with the six fixed entries, the area is 284 high, two runs leave
    // 228, and each button gets 38.
    const int available = area.getHeight() - runs * (compact ? 20 : 28);
    const int per = available / juce::jmax (buttons.size(), 1);
    const int minimum = compact ? 24 : 26;
    const int buttonHeight = per < minimum ? minimum : juce::jmin (per, compact ? 32 : 40);

    int y = area.getY();
    int remaining = area.getHeight();
    // Hands out space from the top and never more than remains. With two packs added at that same
    // height, buttons get the minimum of 26 and the last one only the 22 pixels left; a further
    // entry would get zero height.
    const auto take = [&y, &remaining] (int wanted)
    {
        const int height = juce::jmax (0, juce::jmin (wanted, remaining));
        const int top = y;
        y += height;
        remaining -= height;
        return std::pair { top, height };
    };

    previous = nullptr;
    for (auto* button : buttons)
    {
        const auto* section = sectionOf (sourceOfButton[button]);
        if (previous == nullptr || juce::String (section) != previous)
        {
            if (previous != nullptr)
                take (compact ? 2 : 4);
            const auto [top, height] = take (headingHeight);
            sectionLabels.emplace_back (juce::Rectangle<int> (area.getX(), top, area.getWidth(), height), section);
        }
        previous = section;
        const auto [top, height] = take (buttonHeight);
        button->setBounds (area.getX(), top, area.getWidth(), height);
    }
}

void SourceTreePane::paint (juce::Graphics& g)
{
    drawCardBackground (g, getLocalBounds().toFloat(), false);

    const auto& p = activeBrowserPalette();
    const auto font = browserFont (compact ? 10.5f : 11.5f, true, 0.16f);
    g.setFont (font);
    for (const auto& [rect, title] : sectionLabels)
    {
        const auto box = compact ? juce::Rectangle<int> (rect.getX() + 8, rect.getY(), juce::jmax (rect.getWidth() - 16, 0),
                                                         juce::jmax (rect.getHeight(), 0))
                                 : juce::Rectangle<int> (rect.getX() + 12, rect.getY(),
                                                         juce::jmax (rect.getWidth() - 24, 0),
                                                         juce::jmax (rect.getHeight(), 0));
        g.setColour (p.textMuted);
        g.drawText (title, box, juce::Justification::centredLeft, false);

        const int ruleStart = box.getX() + juce::roundToInt (font.getStringWidthFloat (title)) + 10;
        if (box.getRight() - ruleStart > 0)
        {
            // Clamped before the cast, because an alpha of 200 gives 320, which would wrap to 64
            // in a uint8.
            g.setColour (p.hairline.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (p.hairline.getAlpha() * 1.6f))));
            g.fillRect (ruleStart, rect.getY() + rect.getHeight() / 2 + 1, box.getRight() - ruleStart, 1);
        }
    }
}
} // namespace orlune
