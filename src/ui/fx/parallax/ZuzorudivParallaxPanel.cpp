/*
 * Shows the Parallax module's nine knobs around a live field display, in a compact or an expanded
 * arrangement. The constructor creates the children and starts a timer; layoutControls places them
 * by the expandedView flag, and timerCallback passes the lane module's audio and telemetry
 * snapshots to the display. paint recolours the labels for the theme and draws the body and the
 * monitor's facet through one cached layer, whose key must therefore cover what both read. The
 * knobs' index order carries meaning: 0 to 2 show in both arrangements, 3 to 5 and 6 to 8 form the
 * expanded rows.
 */
#include "ui/fx/parallax/ZuzorudivParallaxPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/Parallax.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
// The label is the knob's name and its caption.
constexpr CardKnobSpec kKnobRows[ZuzorudivParallaxPanel::numKnobs] = {
    {"PARALLAX_WIDTH", "WIDTH", "WIDTH", 153,
     "Stereo span of the Parallax field. Low values stay centered; higher values push energy outward."},
    {"PARALLAX_DEPTH", "DEPTH", "DEPTH", 154,
     "Front-to-back field depth and decorrelation density. Higher values feel larger and more immersive."},
    {"PARALLAX_MIX", "MIX", "MIX", 158,
     "Dry/wet balance for the Parallax field. Use lower values for enhancement and higher values for full "
     "transformation."},
    {"PARALLAX_BLOOM", "BLOOM", "BLOOM", 155,
     "How far the widened field blooms beyond the anchor. Higher values feel larger, softer, and more cinematic."},
    {"PARALLAX_AIR", "AIR", "AIR", 157, "Upper-band sheen on the wet field. Adds gloss, lift, and perceived openness."},
    {"PARALLAX_SKEW", "SKEW", "SKEW", 156, "Left/right field bias. Lean the image without collapsing the dry center."},
    {"PARALLAX_CENTER_LOCK", "CENTER LOCK", "CENTER LOCK", 239,
     "Preserve mono image and vocal/core material in the center."},
    {"PARALLAX_PRECEDENCE", "PRECEDENCE", "PRECEDENCE", 240,
     "Micro-timing lead bias that nudges the field forward or back."},
    {"PARALLAX_ANCHOR", "ANCHOR", "ANCHOR", 241,
     "Center frequency where the field anchors before widening blooms outward."},
};

constexpr const char* kTitleTooltip =
    "Parallax stereo-field sculptor. Compact mode is for fast width/depth shaping; expand for bloom, air, skew, "
    "anchor, and image utility control.";
constexpr const char* kCompactCaptionTooltip =
    "Live stereo-field scope for compact Parallax. Read width, depth, and wet balance from the motion of the image "
    "itself.";
constexpr const char* kExpandedCaptionTooltip =
    "Live field monitor for expanded Parallax. The holographic scope visualises stereo width, focus, skew, "
    "correlation, and image energy in real time.";

// The caption's colours in dark themes; paint swaps in theme colours when the tone is light.
const juce::Colour kCaptionText (0xffd7eeff);
const juce::Colour kCaptionBackground (0xeb0e1d2b);

juce::Colour atByte (juce::Colour colour, int alpha)
{
    // Replaces the colour's alpha rather than scaling it. The cast picks the overload that takes a
    // byte, 0 to 255, over the one that takes a fraction.
    return colour.withAlpha ((juce::uint8)alpha);
}

// Three columns over a width: the first two floor(x / 3), the third the rest.
std::array<int, 3> columnsOver (int width)
{
    const int c1 = width / 3, c2 = juce::jmin (width - c1, c1);
    // A width of 100 gives 33, 33 and 34, so the columns always add up to the width.
    return {c1, c2, width - c1 - c2};
}

juce::Rectangle<float> shrunk (juce::Rectangle<float> r, float by)
{
    // The origin moves by the full inset even where the size has run out: a width of 6 shrunk by 4
    // becomes 0, not -2.
    return {r.getX() + by, r.getY() + by, juce::jmax (0.0f, r.getWidth() - 2.0f * by),
            juce::jmax (0.0f, r.getHeight() - 2.0f * by)};
}
} // namespace

ZuzorudivParallaxPanel::ZuzorudivParallaxPanel (MirewhelpAudioProcessorEditor& owner,
                                                MirewhelpAudioProcessor& audioProcessor,
                                                juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                                PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                                PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Parallax", "Parallax", moduleLane)
    , processor (audioProcessor)
{
    fieldVisualizer = std::make_unique<ParallaxFieldVisualizer>();
    // The display only shows data, so clicks pass through it to the panel; the caption and the
    // knob labels are set the same way.
    fieldVisualizer->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*fieldVisualizer);

    // The compact wording is just the starting state, as layoutControls sets the text and the
    // tooltip again for the current arrangement.
    monitorCaption.setText ("STEREO FIELD", juce::dontSendNotification);
    monitorCaption.setJustificationType (juce::Justification::centred);
    monitorCaption.setFont (juce::Font ("Orbitron", 9.2f, juce::Font::bold));
    monitorCaption.setColour (juce::Label::textColourId, kCaptionText);
    monitorCaption.setColour (juce::Label::backgroundColourId, kCaptionBackground);
    monitorCaption.setTooltip (kCompactCaptionTooltip);
    monitorCaption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (monitorCaption);

    titleLabel.setTooltip (kTitleTooltip);

    // The knobs and labels are added after the display and the caption, so they lie in front of
    // them.
    for (int i = 0; i < numKnobs; ++i)
        createModKnob (knobs[(size_t)i], knobAttachments[(size_t)i], parameters, kKnobRows[i].parameterId,
                       kKnobRows[i].destination, kKnobRows[i].name, kKnobRows[i].tooltip, knobLabels[(size_t)i]);
    // Started last, when the display that timerCallback writes to exists.
    startTimer (timerIntervalMs);
}

ZuzorudivParallaxPanel::~ZuzorudivParallaxPanel()
{
    // Stopped here because a base class is destroyed only after this class's members, and no tick
    // may reach a display that is gone.
    stopTimer();
    // Each attachment goes before the knob it holds.
    for (auto& attachment : knobAttachments)
        attachment.reset();
}

// Builds one knob, its parameter attachment and its label. The order matters: an attachment refers
// to its knob, so the old one goes before the knob is replaced and the new one comes after the new
// knob is set up.
void ZuzorudivParallaxPanel::createModKnob (
    std::unique_ptr<ModulatableKnob>& knob, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
    juce::AudioProcessorValueTreeState& parameters, const juce::String& globalParamId, int destination,
    const juce::String& labelText, const juce::String& tooltip, juce::Label& label)
{
    // The knob and its attachment must share this resolved id; with globalParamId in one of them
    // they could follow different parameters.
    const auto id = getResolvedParamID (globalParamId);
    // Lanes count from 0 but are shown from 1: lane 2 with WIDTH gives "Parallax 3 · WIDTH". The
    // dot is two bytes of UTF-8, which a plain char string would not decode.
    const auto name = "Parallax " + juce::String (lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ") + labelText;
    attachment.reset();
    knob = std::make_unique<ModulatableKnob> (editor, destination, lane, id, name, 0);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setTooltip (tooltip);
    addAndMakeVisible (*knob);
    // Creating the attachment gives the slider the parameter's range and current value, so no
    // initial value is set here.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, *knob);

    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    // A starting colour only; paint sets it again for the theme.
    label.setColour (juce::Label::textColourId, atByte (juce::Colours::white, 0xC7));
    label.setFont (juce::Font ("Orbitron", 10.6f, juce::Font::bold));
    label.setInterceptsMouseClicks (false, false);
    label.setTooltip (tooltip);
    addAndMakeVisible (label);
}

// Splits the space under the 28 pixel header into a monitor of about 60 percent and the knob rows
// below it. A 316 by 300 panel has Wc = 300 and Hc = 260, so the monitor gets M = 156 and the
// knobs R = 100. If the panel is too small for any content, the method returns early and the
// children keep their earlier bounds, texts and visibility.
void ZuzorudivParallaxPanel::layoutControls()
{
    const int W = getWidth(), H = getHeight();
    const int top = juce::jmin (H, 28);
    const int Wc = W - 16, Hc = H - top - 12;
    if (Wc <= 0 || Hc <= 0)
        return;

    // The display's mode, the caption and the visible knobs all follow expandedView here, so they
    // change together.
    fieldVisualizer->setViewMode (expandedView ? ParallaxFieldVisualizer::ViewMode::expanded
                                               : ParallaxFieldVisualizer::ViewMode::compact);
    monitorCaption.setText (expandedView ? "FIELD MONITOR" : "STEREO FIELD", juce::dontSendNotification);
    monitorCaption.setTooltip (expandedView ? kExpandedCaptionTooltip : kCompactCaptionTooltip);
    // Knobs 0 to 2 stay visible in both arrangements. The others are hidden in the compact one,
    // whose branch returns without placing them.
    for (int i = 3; i < numKnobs; ++i)
    {
        knobs[(size_t)i]->setVisible (expandedView);
        knobLabels[(size_t)i].setVisible (expandedView);
    }

    const int M = juce::jmin (Hc, juce::roundToInt (0.6 * Hc));
    // Raising Wc to 12 first keeps B from going negative. A Wc of 300 gives 288, which is three
    // columns of 96 starting at 18, 114 and 210.
    const int B = juce::jmax (Wc, 12) - 12;
    const auto c = columnsOver (B);
    const int starts[] = {18, 18 + c[0], 18 + c[0] + c[1]};
    const int R = juce::jmax (Hc - M - 4, 0);

    // One row of rows 1 and 2 (or the compact row): a label over a knob in each column.
    const auto placeRow = [&] (int first, int y, int labelHeight, int knobHeight, int usable)
    {
        // Each column gives up 8 pixels as a gap, so it needs at least 9 to show anything. A B of
        // 27 is the smallest that gives all three columns 9.
        const bool rowHidden = B < 27 || usable <= 0;
        for (int column = 0; column < 3; ++column)
        {
            auto& knob = *knobs[(size_t)(first + column)];
            auto& label = knobLabels[(size_t)(first + column)];
            if (rowHidden || (column > 0 && c[(size_t)column] < 9))
            {
                // Empty bounds take the pair off the screen without touching its visible flag,
                // which belongs to the arrangement.
                knob.setBounds ({});
                label.setBounds ({});
                continue;
            }
            const int x = starts[column], w = c[(size_t)column] - 8;
            label.setBounds (x, y, w, labelHeight);
            knob.setBounds (x, y + labelHeight, w, knobHeight);
        }
    };

    if (!expandedView)
    {
        // The caption takes its height from the monitor's share before the display does. With M =
        // 156 it gets 20 and the display 128; in a very low panel the display is the first to
        // reach 0.
        const int capH = juce::jmin (20, juce::jmax (M - 8, 0));
        monitorCaption.setBounds (13, top + 10, juce::jmin (juce::jmax (Wc, 10), 134) - 10, capH);
        fieldVisualizer->setBounds (14, top + 10 + capH, B, juce::jmax (M - 8 - capH, 0));
        // The label comes first and the knob gets the rest: R = 100 leaves 15 and 85. With R at 0,
        // placeRow hides the row.
        const int Lh = juce::jmin (R, 15);
        placeRow (0, top + M + 8, Lh, R - Lh, R);
        return;
    }

    const int capH = juce::jmin (18, juce::jmax (M - 6, 0));
    monitorCaption.setBounds (13, top + 9, juce::jmin (juce::jmax (Wc, 10), 142) - 10, capH);
    fieldVisualizer->setBounds (14, top + 9 + capH, B, juce::jmax (M - 6 - capH, 0));

    // Each row's height is taken from what the rows before it left, so rounding never makes the
    // three exceed R. For R = 100 they are 40, 31 and 29.
    const int r1 = juce::jmin (R, juce::roundToInt (0.4 * R));
    const int r2 = juce::jmin (R - r1, juce::roundToInt (0.52 * (R - r1)));
    const int r3 = R - r1 - r2;
    const int y1 = top + M + 12, y2 = y1 + r1;
    for (const auto& [first, y, r] : {std::tuple{0, y1, r1}, std::tuple{3, y2, r2}})
    {
        // Below r = 8 this goes negative, but the usable height passed along is then negative or 0
        // too, and placeRow hides the row before it uses the label's height.
        const int Lh = juce::jmin (18, r - 8);
        placeRow (first, y, Lh, r - 8 - Lh, r - 8);
    }

    // Row 3 spans the inner width from x 20; its knobs are squares centred under the labels.
    const int y3 = y2 + r2 - 4;
    // This row starts at x 20, not 18, and divides Wc - 16: a Wc of 300 gives columns of 94, 94
    // and 96.
    const auto d = columnsOver (juce::jmax (Wc, 16) - 16);
    const int rowStarts[] = {20, 20 + d[0], 20 + d[0] + d[1]};
    for (int column = 0; column < 3; ++column)
    {
        const int width = d[(size_t)column];
        const int labelHeight = juce::jmin (r3, 18);
        auto& label = knobLabels[(size_t)(6 + column)];
        label.setBounds (rowStarts[column], y3, width < 9 ? 0 : width - 8, labelHeight);
        const juce::Rectangle<int> area (rowStarts[column] + 2, y3 + labelHeight + 2, width < 13 ? 0 : width - 12,
                                         juce::jmax (r3 - labelHeight - 4, 0));
        // The smaller side wins, so the knob stays square. In a 94 wide column with r3 = 29 the
        // area is 82 by 7, which gives a 7 pixel knob at 3 left of the area's middle.
        const int side = juce::jmin (area.getWidth(), area.getHeight());
        auto& knob = *knobs[(size_t)(6 + column)];
        // An area without width or height is passed on as it is, which leaves the knob with empty
        // bounds.
        if (side <= 0)
            knob.setBounds (area);
        else
            knob.setBounds (area.getX() + area.getWidth() / 2 - side / 2, area.getY() + area.getHeight() / 2 - side / 2,
                            side, side);
    }
}

// Runs on each timer tick. While the panel is off screen or disabled it returns before reading any
// snapshot, so the display keeps its last state.
void ZuzorudivParallaxPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this) || !isEnabled())
        return;
    // Set before the module is looked up, so the display follows the bypass button even when the
    // lane has no Parallax module.
    fieldVisualizer->setBypassed (bypassButton.getToggleState());

    // Looked up on every tick and not stored, so the pointer is never held beyond this call. The
    // leading :: names the class in the global namespace.
    auto* module = findLaneModule<::Parallax> (processor.getZuzorudivEngine(), lane);
    if (module == nullptr)
        return;
    auto& field = *fieldVisualizer;
    // Audio blocks and telemetry records come from separate sources, and either read may bring the
    // display new data without the other.
    module->getAudioSnapshots().readOldest ([&field] (const juce::AudioBuffer<float>& block)
                                            { field.pushAudioSnapshot (block); });
    module->getTelemetrySnapshots().readOldest ([&field] (const ORLUNE::Visualization::ParallaxTelemetry& record)
                                                { field.setTelemetry (record); });
}

juce::Path ZuzorudivParallaxPanel::makeFacetPath (juce::Rectangle<float> r, float cut)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return {};
    // Raises a small cut to 2, or else limits it to a quarter of the shorter side so that the
    // corners cannot meet. A cut of 11 on a 200 by 30 area becomes 7.5.
    const float c = cut < 2.0f ? 2.0f : juce::jmin (cut, 0.25f * juce::jmin (r.getWidth(), r.getHeight()));
    return OrluneUI::ArpCore::chamferedOctagon (r, c);
}

// Draws a pattern of hexagon outlines twice, a dark stroke and then the coloured one moved by 0.4,
// which gives an engraved look. The cells spill over the area's edges, so callers set a clip
// first. s must be above 0, because the steps of both loops are derived from it.
void ZuzorudivParallaxPanel::drawHexEtch (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float s)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || area.getBottom() + s <= area.getY() - s)
        return;
    // For s = 18 the cells have a radius of 9, the rows lie 13.5 apart and the cells in a row
    // about 31.2.
    const float hw = 1.7320508f * s * 0.5f, pitch = 0.75f * s;
    // All cells go into one path, so that a stroke lays its translucent colour down once, even
    // where outlines touch.
    juce::Path cells;
    for (float y = area.getY() - s; y < area.getBottom() + s; y += pitch)
    {
        const int row = (int)((y - area.getY()) / pitch);
        const float shift = (row % 2 != 0) ? hw * 0.5f : 0.0f;
        for (float x = area.getX() - hw + shift; x < area.getRight() + hw; x += 2.0f * hw)
            cells.addPolygon ({x, y}, 6, s * 0.5f, 0.0f);
    }
    // Half the colour's own alpha, so the dark line fades along with it: an alpha of 6 gives 3.
    const int shadowAlpha = juce::jlimit (0, 255, juce::roundToInt (255.0f * colour.getFloatAlpha() * 0.5f));
    g.setColour (atByte (juce::Colours::black, shadowAlpha));
    g.strokePath (cells, juce::PathStrokeType (0.8f));
    g.setColour (colour);
    g.strokePath (cells, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.4f, 0.4f));
}

void ZuzorudivParallaxPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);
    const int W = getWidth(), H = getHeight();
    if (W - 2 <= 0 || H - 2 <= 0)
        return;
    const auto& m = getActiveThemeMaterials();
    // A tone of 1 selects the light look here and in both painters; any other value gets the dark
    // one.
    const bool light = m.shell.tone == 1;

    // The label colours follow the theme's style.
    for (int i = 0; i < numKnobs; ++i)
    {
        // The last three knobs get dimmer labels than the first six.
        const bool utility = i >= 6;
        const auto colour = light ? atByte (utility ? m.control.valueTextDim : m.control.valueText, utility ? 0xE0 : 0xF2)
                                  : atByte (juce::Colours::white, utility ? 0x9E : 0xC7);
        // Setting colours inside paint does not cause endless repaints, since a component is
        // notified only when the stored colour changes.
        knobLabels[(size_t)i].setColour (juce::Label::textColourId, colour);
    }
    monitorCaption.setColour (juce::Label::textColourId, light ? atByte (m.control.valueText, 0xEB) : kCaptionText);
    monitorCaption.setColour (juce::Label::backgroundColourId,
                              light ? atByte (m.shell.surfaceRaised, 0xD1) : kCaptionBackground);

    // Every size, flag and colour that paintBody and paintMonitorFacet read from outside has to be
    // reflected here; a new one left out would let the cached picture go stale. The last word
    // packs two flags: 1 for a visible display, 2 for a visible caption, 3 for both.
    OrluneUI::LayerKey key;
    key.add ((float)W).add ((float)H).add ((std::uint32_t)(expandedView ? 1 : 0)).add ((std::uint32_t)(light ? 1 : 0))
        .add (m.shell.surface).add (m.shell.surfaceRaised).add (m.shell.surfaceSunken).add (m.shell.highlightStrong)
        .add (m.shell.highlightFaint).add (m.shell.shadow).add (m.shell.background).add (m.shell.accentRail)
        .add (m.control.accent).add (fieldVisualizer->getBounds().toFloat())
        .add ((std::uint32_t)((fieldVisualizer->isVisible() ? 1 : 0) | (monitorCaption.isVisible() ? 2 : 0)));
    bodyLayer.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        // The facet lies on the body, so it has to be painted second.
        paintBody (layer, m, light);
        paintMonitorFacet (layer, m, light);
    });
}

// Builds the body up in coats: the base, an inner plate, a sheen at the top, the clipped content
// area, the rule under the header, a glow near the bottom and finally the borders. Most coats are
// translucent, so changing their order changes the result.
void ZuzorudivParallaxPanel::paintBody (juce::Graphics& g, const OrluneUI::ThemeMaterials& m, bool light)
{
    const int W = getWidth(), H = getHeight();
    const float w = (float)(W - 2), h = (float)(H - 2);
    const juce::Rectangle<float> r (1.0f, 1.0f, w, h);
    const int top = juce::jmin (H, 28);
    const auto& shell = m.shell;
    const auto moduleBody = shell.background, moduleBodyLift = shell.surface;
    const auto moduleAccent = m.control.accent;

    g.setGradientFill (juce::ColourGradient (light ? moduleBodyLift.brighter (0.02f) : juce::Colour (0xff070d13), 1.0f,
                                             1.0f, light ? moduleBody : juce::Colour (0xff030508), (float)W - 1.0f,
                                             (float)H - 1.0f, false));
    g.fillRoundedRectangle (r, 8.5f);

    // Taking 3.2 off w, which is already W - 2, leaves the same 2.6 margin on both sides: a W of
    // 300 gives a right edge of 297.4.
    const juce::Rectangle<float> inner (2.6f, 2.6f, juce::jmax (w - 3.2f, 0.0f), juce::jmax (h - 3.2f, 0.0f));
    if (light)
        g.setColour (atByte (moduleBody, 0xE6));
    else
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfb0a1118), inner.getX(), inner.getY(),
                                                 juce::Colour (0xfc030508), inner.getRight(), inner.getBottom(), false));
    g.fillRoundedRectangle (inner, 7.6f);

    const juce::Rectangle<float> sheen (2.6f, 2.6f, inner.getWidth(),
                                        juce::jmin (inner.getHeight(), expandedView ? 42.0f : 39.0f));
    g.setGradientFill (juce::ColourGradient (light ? atByte (shell.highlightFaint, 0x6B) : atByte (juce::Colours::white, 0x0D),
                                             sheen.getCentreX(), sheen.getY(), atByte (juce::Colours::white, 0),
                                             sheen.getCentreX(), sheen.getBottom(), false));
    g.fillRoundedRectangle (sheen, 7.6f);

    // Both may go negative in a small panel, and the check below then skips the whole content
    // area. A 316 by 300 panel gives 296 by 256, starting at (10, 36).
    const int cw = juce::jmax (W - 16, 0) - 4, ch = juce::jmax (H - top - 12, 0) - 4;
    if (cw > 0 && ch > 0)
    {
        const juce::Rectangle<float> content (10.0f, (float)(top + 8), (float)cw, (float)ch);
        // Limits the clip to this block; the rule, the glow and the borders below reach outside
        // the content.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (content.toNearestInt());
        if (expandedView)
            drawHexEtch (g, content.reduced (5.0f), light ? atByte (shell.highlightStrong, 0x0F) : juce::Colour (0x035bbcff),
                         18.0f);
        if (light && expandedView)
        {
            const float bottom = content.getY() + (float)ch - 3.0f;
            // The deck behind the knobs starts 5 below the display and ends 3 above the content's
            // bottom. In a 300 high panel the display ends at 187, so the deck runs from 192 to
            // 289. Where no height is left it is skipped.
            const float y0 = juce::jmin (bottom, (float)fieldVisualizer->getBottom() + 5.0f);
            const float dh = bottom - y0;
            if (dh > 0.0f)
            {
                const juce::Rectangle<float> deck (13.0f, y0, (float)juce::jmax (cw - 6, 0), dh);
                g.setGradientFill (juce::ColourGradient (atByte (shell.surface, 0xC2), 0.0f, y0,
                                                         atByte (shell.surfaceRaised, 0x94), 0.0f, bottom, false));
                g.fillRoundedRectangle (deck, 7.0f);
                g.setColour (atByte (shell.highlightStrong, 0x1A));
                g.drawRoundedRectangle (deck, 7.0f, 1.0f);
            }
        }
        // The shade covers the lower 46 percent and comes after the etching and the deck, so it
        // darkens both.
        const float shadeTop = content.getY() + 0.54f * (float)ch;
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, shadeTop,
                                                 light ? atByte (shell.shadow, 0x29) : atByte (juce::Colours::black, 0x38),
                                                 0.0f, content.getBottom(), false));
        g.fillRect (juce::Rectangle<float> (10.0f, shadeTop, (float)cw, content.getBottom() - shadeTop));
    }

    const float ruleWidth = (float)juce::jmax (W - 20, 0);
    // The gradient is radial, centred on the rule's left end with half its length as radius: the
    // rule fades in from the left and keeps its full tint from the middle on.
    g.setGradientFill (juce::ColourGradient (atByte (juce::Colours::white, 0), 10.0f, 29.0f,
                                             light ? atByte (moduleAccent, 0x4C) : juce::Colour (0x245bbcff),
                                             10.0f + ruleWidth * 0.5f, 29.0f, true));
    g.fillRect (juce::Rectangle<float> (10.0f, 29.0f, ruleWidth, 1.0f));

    const float bh = (float)juce::jmin (juce::jmax (H - 22, 0), 14), bw = (float)juce::jmax (W - 26, 0);
    // However much bh shrinks, the glow ends 11 above the bottom edge once H is at least 22: an H
    // of 300 puts it at 275 to 289.
    const float fy = (float)juce::jmax (H - 22, 0) + 11.0f - bh;
    g.setGradientFill (juce::ColourGradient (light ? atByte (moduleAccent, 0x00) : juce::Colour (0x005bbcff), 13.0f, fy,
                                             light ? atByte (moduleAccent, 0x14) : juce::Colour (0x145bbcff),
                                             13.0f + bw * 0.5f, fy + bh, false));
    g.fillRect (juce::Rectangle<float> (13.0f, fy, bw, bh));

    // The borders come last, so no fill covers them.
    g.setColour (light ? atByte (shell.highlightStrong, 0x4C) : atByte (juce::Colours::white, 0x0A));
    g.drawRoundedRectangle (r, 8.5f, 1.0f);
    g.setColour (light ? atByte (shell.accentRail, 0x6B) : juce::Colour (0xc7192531));
    g.drawRoundedRectangle ({3.0f, 3.0f, (float)juce::jmax (W - 6, 0), (float)juce::jmax (H - 6, 0)}, 7.5f, 1.0f);
}

// Frames the display and its caption with three nested outlines: p1 carries the drop shadow, p2
// the fills, and p3 clips the highlight strip. The light and dark branches draw in the same order
// with their own colours.
void ZuzorudivParallaxPanel::paintMonitorFacet (juce::Graphics& g, const OrluneUI::ThemeMaterials& m, bool light)
{
    juce::Rectangle<int> area;
    if (fieldVisualizer->isVisible())
        area = fieldVisualizer->getBounds();
    // Only visible children count. With the display hidden or empty, the frame closes around the
    // caption alone.
    if (monitorCaption.isVisible())
        area = area.isEmpty() ? monitorCaption.getBounds() : area.getUnion (monitorCaption.getBounds());
    if (!fieldVisualizer->isVisible() && !monitorCaption.isVisible())
        return;

    // From this rectangle p1 goes 2 outwards, p2 goes 1 inwards and p3 goes 4 inwards, so a width
    // of 100 gives 104, 98 and 92.
    const auto f = area.toFloat().expanded (5.0f);
    const float cut = expandedView ? 11.0f : 9.0f;
    // The cuts shrink with the outlines to keep the bevels roughly parallel: 12.2, 11 and 9.2 when
    // expanded, 10.2, 9 and 7.2 when compact, before makeFacetPath applies its limit.
    const auto p1 = makeFacetPath (f.expanded (2.0f), cut + 1.2f);
    const auto p2 = makeFacetPath (shrunk (f, 1.0f), cut);
    const auto p3Area = shrunk (f, 4.0f);
    const auto p3 = makeFacetPath (p3Area, juce::jmax (cut - 1.8f, 4.0f));
    const auto& shell = m.shell;
    const auto white = juce::Colours::white;
    const juce::Colour cyan (0xff8de7ff);
    const auto p2Bounds = p2.getBounds();

    if (light)
    {
        // Drawn before the fills, which then cover the part of the shadow under p2.
        juce::DropShadow (atByte (juce::Colours::black, 0x1F), 5, {0, 2}).drawForPath (g, p1);
        g.setGradientFill (juce::ColourGradient (atByte (shell.surfaceRaised, expandedView ? 0xCC : 0xDB), p2Bounds.getX(),
                                                 p2Bounds.getY(), atByte (shell.surfaceSunken, expandedView ? 0x80 : 0x6B),
                                                 p2Bounds.getRight(), p2Bounds.getBottom(), false));
        g.fillPath (p2);
        // A second, faint coat of the accent over the gradient tints the whole plate.
        g.setColour (atByte (m.control.accent, 0x1A));
        g.fillPath (p2);
        {
            // The clip to p3 holds for the strip alone; the strokes after this block need the full
            // area, as p1 and p2 lie outside p3.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (p3);
            const auto strip = p3Area.withHeight (0.2f * p3Area.getHeight());
            g.setGradientFill (juce::ColourGradient (atByte (white, 0x29), 0.0f, strip.getY(), atByte (white, 0), 0.0f,
                                                     strip.getBottom(), false));
            g.fillRect (strip);
        }
        g.setColour (atByte (shell.highlightStrong, expandedView ? 0x2E : 0x24));
        g.strokePath (p2, juce::PathStrokeType (1.0f));
        g.setColour (atByte (m.control.accent, 0x2E));
        g.strokePath (p1, juce::PathStrokeType (1.0f));
        g.setColour (atByte (white, 0x29));
        g.strokePath (p3, juce::PathStrokeType (1.0f));
        return;
    }

    // The dark look has a stronger and wider shadow than the light one, and adds the hexagon
    // etching.
    juce::DropShadow (atByte (juce::Colours::black, 0x57), 6, {0, 3}).drawForPath (g, p1);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf50a1017), p2Bounds.getX(), p2Bounds.getY(),
                                             juce::Colour (0xf705080d), p2Bounds.getRight(), p2Bounds.getBottom(), false));
    g.fillPath (p2);
    g.setColour (atByte (cyan, expandedView ? 0x06 : 0x04));
    g.fillPath (p2);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (p3);
        // The cells overrun the rectangle passed in, and the clip to p3 cuts them off at the
        // bevels.
        drawHexEtch (g, shrunk (p3Area, 2.0f), atByte (cyan, expandedView ? 0x06 : 0x04), 13.0f);
        const auto strip = p3Area.withHeight (0.18f * p3Area.getHeight());
        g.setGradientFill (juce::ColourGradient (atByte (white, 0x08), 0.0f, strip.getY(), atByte (white, 0), 0.0f,
                                                 strip.getBottom(), false));
        g.fillRect (strip);
    }
    g.setColour (atByte (white, expandedView ? 0x16 : 0x12));
    g.strokePath (p2, juce::PathStrokeType (1.0f));
    g.setColour (atByte (cyan, expandedView ? 0x0E : 0x0C));
    g.strokePath (p1, juce::PathStrokeType (1.0f));
    g.setColour (atByte (white, 0x09));
    g.strokePath (p3, juce::PathStrokeType (1.0f));
}
} // namespace Zuzorudiv
