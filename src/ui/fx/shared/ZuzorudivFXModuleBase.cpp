/*
 * Gives an effect card its common frame: title, three header buttons, drag grip and themed body.
 * getHeaderGeometry is the shared source of the header's measurements; layout, grip painting and
 * the highlight's partial repaint derive from it, so a change there moves them together. Clicks
 * leave through optional callbacks. paint fetches the active theme's materials, sets the header
 * colours from them and then draws the body, so a new theme shows at the next paint.
 */
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include "core/ZuzorudivParams.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/RackColours.h"

namespace Zuzorudiv
{
namespace
{
constexpr int kButtonSize = 18;
constexpr int kButtonSlot = 20;
constexpr int kHandleReserve = 64; // the width the three buttons and their gap take

// Expects 0..255, since the cast would wrap a larger value.
juce::Colour at (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)alpha);
}

// The six dots of the grip around `centre`.
void paintGrip (juce::Graphics& g, juce::Point<float> centre, float diameter, float spacing)
{
    // Three columns one spacing apart, two rows half a spacing above and below the centre: at 4.5
    // the dots sit at x -4.5, 0 and 4.5 and at y -2.25 and 2.25.
    for (int column = -1; column <= 1; ++column)
        for (int row = 0; row < 2; ++row)
        {
            const float x = centre.x + (float)column * spacing;
            const float y = centre.y + (row == 0 ? -spacing : spacing) * 0.5f;
            g.fillEllipse (x - diameter * 0.5f, y - diameter * 0.5f, diameter, diameter);
        }
}
} // namespace

ZuzorudivFXModuleBase::ZuzorudivFXModuleBase (MirewhelpAudioProcessorEditor& owner, const juce::String& title,
                                              const juce::String& typeName, int moduleLane)
    : editor (owner)
    , moduleTypeName (typeName)
    , lane (moduleLane)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (OrluneFonts::bold (14.0f));
    addAndMakeVisible (titleLabel);

    focusButton.setTooltip ("Focus on this module");
    bypassButton.setTooltip ("Bypass this module");
    removeButton.setTooltip ("Remove this module from the chain");
    // The button flips its own state before onClick runs, so the bypass callback below receives
    // the new state.
    bypassButton.setClickingTogglesState (true);
    for (auto* button : {&focusButton, &bypassButton, &removeButton})
        addAndMakeVisible (*button);

    // The callbacks are tested at the click, so they can be set after construction, and an unset
    // one makes the click do nothing.
    focusButton.onClick = [this]
    {
        if (onFocusClicked)
            onFocusClicked (this);
    };
    removeButton.onClick = [this]
    {
        if (onRemoveClicked)
            onRemoveClicked (this);
    };
    bypassButton.onClick = [this]
    {
        if (onBypassToggled)
            onBypassToggled (bypassButton.getToggleState());
    };
}

ZuzorudivFXModuleBase::~ZuzorudivFXModuleBase() = default;

// A 300 by 200 card has 284 px inside the margins: 150 for the title and 134 for the rest, a 20 px
// row, and a handle zone at (160, 10) of 70 by 16. The zone ends at 230, 2 px before the button
// slots. Widths and heights stop at zero, so a card smaller than its margins gets empty areas and
// not negative ones.
ZuzorudivFXModuleBase::HeaderGeometry ZuzorudivFXModuleBase::getHeaderGeometry() const
{
    const int w = getWidth();
    const int h = getHeight();
    HeaderGeometry header;
    const int innerWidth = juce::jmax (0, w - 16);
    header.titleWidth = juce::jmin (innerWidth, w / 2);
    header.remainingWidth = innerWidth - header.titleWidth;
    header.rowHeight = juce::jmin (juce::jmax (0, h - 16), 20);
    header.gripHeight = header.rowHeight >= 5 ? header.rowHeight : 4;
    // Otherwise the zone stays empty, which paint takes as no grip. The first width with a zone is
    // 161 px: 145 inside, 80 for the title, 65 left.
    if (header.remainingWidth > kHandleReserve && header.rowHeight >= 5)
        header.handleZone = {header.titleWidth + 10, 10, header.remainingWidth - kHandleReserve, header.gripHeight - 4};
    return header;
}

void ZuzorudivFXModuleBase::resized()
{
    const auto header = getHeaderGeometry();
    titleLabel.setBounds (8, 8, header.titleWidth, header.rowHeight);

    // The buttons take slots from the right end of the row: X, then F, then B.
    int slotRight = 8 + header.titleWidth + header.remainingWidth;
    int left = header.remainingWidth;
    for (auto* button : {&removeButton, &focusButton, &bypassButton})
    {
        // A narrow card hands out slots until the width is gone: with 34 px left, X gets 20, F
        // gets 14 and B gets 0.
        const int slot = juce::jmin (left, kButtonSlot);
        left -= slot;
        const int slotLeft = slotRight - slot;
        // Centred in its slot: on a 300 px card X has the slot from 272 to 292 and starts at 273.
        button->setBounds (slotLeft + (slot - kButtonSize) / 2, 8 + (header.rowHeight - kButtonSize) / 2, kButtonSize,
                           kButtonSize);
        slotRight = slotLeft;
    }

    // Both hooks run last, so they find the header already placed.
    layoutKnobs();
    layoutControls();
}

void ZuzorudivFXModuleBase::setExpandedView (bool expanded)
{
    if (expanded == expandedView)
        return;
    expandedView = expanded;
    // Cleared in both directions, so a highlight from before the switch does not show when the
    // grip comes back.
    dragHandleHighlighted = false;
    // X is only hidden and keeps its slot, so F and B do not move.
    removeButton.setVisible (!expanded);
    layoutControls();
    // Called directly because the switch need not change the bounds, and JUCE calls it by itself
    // only on a size change.
    resized();
    repaint();
}

void ZuzorudivFXModuleBase::applyThemeDescriptor (const ThemeDescriptor&) {}

// Empty here; resized calls it after placing the header and before layoutControls.
void ZuzorudivFXModuleBase::layoutKnobs() {}

void ZuzorudivFXModuleBase::layoutControls() {}

const OrluneUI::ThemeMaterials& ZuzorudivFXModuleBase::getActiveThemeMaterials() const
{
    // Looked up on each call, so a look-and-feel swapped on the editor is picked up. The result
    // refers into that object and must not be kept beyond its life.
    if (const auto* look = dynamic_cast<const CustomLookAndFeel*> (&editor.getLookAndFeel()))
        return look->materials;
    // Built once, from the first registered theme, on the first call that finds another kind of
    // look-and-feel.
    static const auto fallback = buildMaterialsForDescriptor (registry()[0]);
    return fallback;
}

juce::String ZuzorudivFXModuleBase::getResolvedParamID (const juce::String& parameterId) const
{
    if (parameterId.isEmpty())
        return {};
    // An ID that cannot be tied to a lane comes back as given, both here and when the lookup below
    // finds nothing, so the caller gets an empty ID only for an empty one.
    if (lane < 0 || lane >= Orlune::ZuzorudivParams::kNumLanes || moduleTypeName.isEmpty())
        return parameterId;
    const auto resolved = Orlune::ZuzorudivParams::resolveLaneParamId (lane, moduleTypeName, parameterId);
    return resolved.isNotEmpty() ? resolved : parameterId;
}

void ZuzorudivFXModuleBase::setDragHandleHighlighted (bool highlighted)
{
    if (highlighted == dragHandleHighlighted)
        return;
    dragHandleHighlighted = highlighted;

    // Only the grip and its halo change.
    const auto header = getHeaderGeometry();
    // On a 300 px wide card with a full row the area is x 152 to 238 and y 6 to 30, which encloses
    // the zone (160 to 230, 10 to 26) with a small margin. A change to the halo or grip size has
    // to stay inside it.
    const int left = juce::jmax (0, header.titleWidth + 2);
    const int right =
        juce::jmin (getWidth(), header.titleWidth + juce::jmax (kHandleReserve, header.remainingWidth) - 46);
    const int bottom = juce::jmin (getHeight(), header.gripHeight + 10);
    if (right > left && bottom > 6)
        repaint (left, 6, right - left, bottom - 6);
}

void ZuzorudivFXModuleBase::applyHeaderColours (const OrluneUI::ThemeMaterials& materials)
{
    // Setting a colour to the value it has changes nothing, so painting does not repaint.
    // A lit button (B of a bypassed module) shows the accent in its fill and its caption, so
    // it never looks like the unlit F and X beside it.
    juce::Component* buttons[] = {&focusButton, &bypassButton, &removeButton};
    const auto rack = rackColoursFor (materials);
    if (isLightRack (materials))
    {
        titleLabel.setColour (juce::Label::textColourId, rack[2]);
        titleLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        // At 0x24, about 14 percent, the lit fill lets most of the ground through, so the ink
        // below is chosen against the fill laid over the base colour and not against the accent
        // alone.
        const auto litFill = at (rack[4], 0x24);
        for (auto* button : buttons)
        {
            button->setColour (juce::TextButton::buttonColourId, at (rack[0], 0xB8));
            button->setColour (juce::TextButton::buttonOnColourId, litFill);
            button->setColour (juce::TextButton::textColourOffId, rack[2]);
            button->setColour (juce::TextButton::textColourOnId,
                               OrluneUI::inkReaching (rack[4], rack[0].overlaidWith (litFill),
                                                      OrluneUI::inkContrastFor (11.0f, false)));
        }
        return;
    }
    // Drops what the light branch set, so after a switch to the dark style these colours come from
    // the look-and-feel again. The two lit colours need no removal, since both branches set them.
    titleLabel.removeColour (juce::Label::textColourId);
    titleLabel.removeColour (juce::Label::backgroundColourId);
    // Lit: the accent, a little brightened (a bypassed card is drawn dimmed), under the rack's
    // dark ground as ink.
    const auto litFill = rack[4].withAlpha (1.0f).brighter (0.3f);
    const auto litText = OrluneUI::readableInk (litFill, {rack[0], juce::Colours::black});
    for (auto* button : buttons)
    {
        button->removeColour (juce::TextButton::buttonColourId);
        button->removeColour (juce::TextButton::textColourOffId);
        button->setColour (juce::TextButton::buttonOnColourId, litFill);
        button->setColour (juce::TextButton::textColourOnId, litText);
    }
}

void ZuzorudivFXModuleBase::paint (juce::Graphics& g)
{
    const auto& materials = getActiveThemeMaterials();
    const bool light = isLightRack (materials);
    const auto rack = rackColoursFor (materials);
    // JUCE paints the child label and buttons after this method, so they show the new colours in
    // the same pass.
    applyHeaderColours (materials);

    const int w = getWidth();
    const int h = getHeight();
    const auto body = getLocalBounds().toFloat();
    if (light)
    {
        juce::DropShadow (at (rack[1], 0x1F), 10, {0, 3})
            .drawForRectangle (g, {1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2)});
        g.setGradientFill (
            juce::ColourGradient (rack[3].brighter (0.025f), 0.0f, 0.0f, rack[0], (float)w, (float)h, false));
        g.fillRoundedRectangle (body, 8.0f);
        g.setColour (at (rack[1], 0x73));
        g.drawRoundedRectangle ({0.5f, 0.5f, (float)juce::jmax (0, w - 1), (float)juce::jmax (0, h - 1)}, 8.0f, 1.1f);
        g.setColour (at (rackHairlineFor (materials), 0x4C));
        // y 28 is the lower edge of a full header row: the 8 px margin plus 20.
        g.drawLine (8.0f, 28.0f, (float)(w - 8), 28.0f, 0.8f);
    }
    else
    {
        // The dark body is derived from the look-and-feel's window colour, not from the rack set.
        g.setColour (editor.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).darker (0.7f));
        g.fillRoundedRectangle (body, 8.0f);
        g.setColour (at (juce::Colours::white, 0x0F));
        g.drawRoundedRectangle (body, 8.0f, 1.0f);
        g.drawLine (8.0f, 28.0f, (float)(w - 8), 28.0f, 0.5f);
    }

    // The expanded view shows no grip, and a card too small for one has an empty zone.
    if (const auto zone = getHeaderGeometry().handleZone; !expandedView && !zone.isEmpty())
        paintDragHandle (g, materials, zone);
}

void ZuzorudivFXModuleBase::paintDragHandle (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials,
                                             juce::Rectangle<int> zone)
{
    const bool light = isLightRack (materials);
    const auto rack = rackColoursFor (materials);
    const auto white = juce::Colours::white;
    if (dragHandleHighlighted)
    {
        // Inset 8 px at the sides and 2 px above and below: a 70 by 16 zone gives a 54 by 12 halo.
        // The limits keep a tiny zone from giving a negative size.
        const auto halo = juce::Rectangle<float> ((float)zone.getX() + 8.0f, (float)zone.getY() + 2.0f,
                                                  (float)juce::jmax (0, zone.getWidth() - 16),
                                                  (float)juce::jmax (0, zone.getHeight() - 4));
        g.setColour (light ? at (rack[4], 0x12) : at (white, 0x08));
        g.fillRoundedRectangle (halo, 4.0f);
        g.setColour (light ? at (rack[4], 0x2E) : at (white, 0x0E));
        g.drawRoundedRectangle (halo, 4.0f, 0.8f);
    }

    const auto centre = zone.toFloat().getCentre();
    if (dragHandleHighlighted)
    {
        // A highlighted grip has larger, wider-spaced dots as well as a stronger colour.
        g.setColour (light ? at (rack[2], 0x6B) : at (white, 0x4C));
        paintGrip (g, centre, 2.0f, 4.7f);
    }
    else
    {
        g.setColour (light ? at (rack[2], 0x47) : at (white, 0x38));
        paintGrip (g, centre, 1.8f, 4.5f);
    }
}

// Draws the light shell without testing the theme's tone, so choosing the style is up to the
// caller.
void ZuzorudivFXModuleBase::paintLightModuleBodyShell (juce::Graphics& g, juce::Rectangle<float> bounds,
                                                       juce::Colour tint, bool)
{
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto& materials = getActiveThemeMaterials();
    const auto rack = rackColoursFor (materials);

    juce::Path outer;
    outer.addRoundedRectangle (bounds, 7.0f);
    // Painted back to front: the shadow, the gradient body over it, then the tinted outline.
    juce::DropShadow (at (rack[1], 0x1F), 8, {0, 3}).drawForPath (g, outer);
    g.setGradientFill (juce::ColourGradient (rack[3].brighter (0.035f), x, y, rack[0], x + w, y + h, false));
    g.fillPath (outer);
    g.setColour (at (tint, 0x6B));
    g.strokePath (outer, juce::PathStrokeType (1.15f));

    const juce::Rectangle<float> inner (x + 3.0f, y + 3.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 6.0f));
    // About 82 percent opaque, so the outer gradient still shows faintly through the inner panel.
    g.setColour (at (rack[0], 0xD1));
    g.fillRoundedRectangle (inner, 6.0f);
    g.setColour (at (rackHairlineFor (materials), 0x57));
    g.drawRoundedRectangle (inner, 6.0f, 0.9f);

    if (inner.getHeight() > 22.0f)
    {
        // The strip takes the height above 22 px, up to 2 px: an inner height of 23 gives 1 px,
        // and 24 or more gives 2.
        const float stripHeight = juce::jmin (inner.getHeight() - 22.0f, 2.0f);
        const auto strip = inner.withTop (inner.getBottom() - stripHeight);
        // The tint rises from nothing at the left edge to 0x4C at the centre; a gradient holds its
        // end colour, so the right half keeps that strength.
        g.setGradientFill (juce::ColourGradient (at (tint, 0), strip.getX(), strip.getCentreY(), at (tint, 0x4C),
                                                 strip.getCentreX(), strip.getCentreY(), false));
        g.fillRoundedRectangle (strip, 1.0f);
    }
}
} // namespace Zuzorudiv
