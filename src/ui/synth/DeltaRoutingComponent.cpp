/*
 * Lays out four FM depth knobs around a chassis drawn tip up, and paints their captions. One table
 * drives both the construction of the knobs and the captions, so a row's order and member pointer
 * matter in both. A timer follows the editor's theme and repaints on a change. resized() sets the
 * knob and chassis bounds that paint() relies on, and paint() picks each caption's ink by whether
 * it lies on the chassis or on the page.
 */
#include "ui/synth/DeltaRoutingComponent.h"

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/synth/DeltaSectionKnob.h"

namespace
{
// The knobs in construction order, which is also their order among the children and the
// order of their captions.
struct RoutingKnob
{
    // A pointer to member lets one constant table serve every instance: `this->*row.knob` yields
    // that instance's own knob.
    std::unique_ptr<ModulatableKnob> DeltaRoutingComponent::*knob;
    const char* parameterId;
    int destination;
    const char* caption; // tooltip and display name
    const char* label;
};

// The destination numbers do not follow the row order (124, 127, 125, 126), so they cannot be
// derived from a row's index.
const RoutingKnob routingKnobs[] = {
    {&DeltaRoutingComponent::abKnob, "FM_DEPTH_A_B", 124, "FM A->B: Main FM/PM Depth", "A-B"},
    {&DeltaRoutingComponent::baKnob, "FM_DEPTH_B_A", 127, "FM B->A: Cross-Feedback Depth", "B-A"},
    {&DeltaRoutingComponent::daKnob, "FM_DEPTH_D_A", 125, "Delta->A: Modulator Injection to A", "D-A"},
    {&DeltaRoutingComponent::dbKnob, "FM_DEPTH_D_B", 126, "Delta->B: Modulator Injection to B", "D-B"},
};
} // namespace

DeltaRoutingComponent::DeltaRoutingComponent (MirewhelpAudioProcessorEditor& editorToUse,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              PanelBase::SliderAttachments& sliderAttachments)
    : editor (editorToUse)
    , labelFont (OrluneFonts::bold (9.0f))
{
    setLookAndFeel (&deltaLookAndFeel);

    for (const auto& row : routingKnobs)
        addDeltaSectionKnob (*this, this->*row.knob, editor, parameters, sliderAttachments, row.parameterId,
                             row.destination, row.caption, row.caption);

    setTooltip ("Flux Router: FM Matrix Controls");
    // Called once directly so the theme's palette is in place before the first paint, not one
    // timer interval later.
    timerCallback();
    startTimer (timerIntervalMs);
}

DeltaRoutingComponent::~DeltaRoutingComponent()
{
    stopTimer();
    // The look-and-feel is a member of this component, so it must be detached before it is
    // destroyed.
    setLookAndFeel (nullptr);
    cachedThemeKey = {};
    dbKnob.reset();
    daKnob.reset();
    baKnob.reset();
    abKnob.reset();
}

void DeltaRoutingComponent::timerCallback()
{
    if (deltaLookAndFeel.followTheme (editor.currentThemeKey(), cachedThemeKey))
        repaint();
}

// At 200 x 200: s = 200, k = 56, d = 72 and the centre is (100, 100). B-A lands at (72, 64), D-A
// at (0, 32), D-B at (144, 32), A-B at (72, 132), and the chassis takes (20, 20, 160, 160). In an
// oblong component the layout keeps to the centred square of the shorter side.
void DeltaRoutingComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const float s = (float)juce::jmin (w, h);
    const int k = (int)(0.28f * s);
    const float radius = (float)(int)(0.5f * s);
    const int d = (int)(0.72f * radius);
    const int cx = (int)(0.5f * (float)w), cy = (int)(0.5f * (float)h);
    const int h2 = k / 2;

    baKnob->setBounds (cx - h2, cy - h2 - 8, k, k);
    daKnob->setBounds (cx - h2 - d, cy - h2 - 40, k, k);
    dbKnob->setBounds (cx - h2 + d, cy - h2 - 40, k, k);
    abKnob->setBounds (cx - h2, cy - h2 + d - 12, k, k);

    const float side = juce::jmax (0.0f, 0.8f * s);
    chassisBounds = {((float)w - s) / 2.0f + 0.1f * s, ((float)h - s) / 2.0f + 0.1f * s, side, side};
}

void DeltaRoutingComponent::paint (juce::Graphics& g)
{
    {
        // Mirrored top to bottom: the chassis stands on its flat edge, tip up.
        juce::Graphics::ScopedSaveState saved (g);
        // Maps y to height - y inside this scope alone, so the captions below stay upright. The
        // chassis' shadow, offset downwards when drawn, therefore shows above it.
        g.addTransform (juce::AffineTransform::verticalFlip ((float)getHeight()));
        deltaLookAndFeel.drawTriangleChassis (g, chassisBounds, 0.5f, clock());
    }

    // A caption on the chassis reads on its bevel and core; the others sit on the page around it.
    const auto& palette = deltaLookAndFeel.palette;
    const auto ink = OrluneUI::withAlphaByte (palette.labelText, 0xE6);
    auto chassis = DeltaLookAndFeel::createArchitecturalDelta (chassisBounds);
    // The same flip again, because the captions are tested in the component's unflipped
    // coordinates.
    chassis.applyTransform (juce::AffineTransform::verticalFlip ((float)getHeight()));
    // The page is the parent's (the themed look's); this component's own look keeps its
    // constructor's colours.
    const auto* parent = getParentComponent();
    const auto page = (parent != nullptr ? *parent : static_cast<juce::Component&> (*this))
                          .findColour (juce::ResizableWindow::backgroundColourId);
    // The core glows behind the middle caption, its spokes and tile brightest near it.
    const auto glow = DeltaLookAndFeel::glowColour (palette, 0.5f).withMultipliedAlpha (0.6f);
    g.setFont (labelFont);
    for (const auto& row : routingKnobs)
    {
        const auto knob = (this->*row.knob)->getBounds();
        // The box starts 4 px below the knob's middle and is as tall as the knob, so its centre
        // lies about 4 px below the knob's bottom edge. In the 200 px example B-A's centre is
        // (100, 124), on the chassis; the other three fall outside it.
        const juce::Rectangle<int> area (knob.getX(), knob.getY() + knob.getHeight() / 2 + 4, knob.getWidth(),
                                         knob.getHeight());
        const auto onChassis = chassis.contains (area.toFloat().getCentre());
        // The glow is weighed at a fixed alpha of 0.6 times the accent's own, above the 0.3 the
        // gradient's centre reaches at energy 0.5, so the ink does not change with the pulse.
        g.setColour (onChassis ? OrluneUI::inkReaching (ink, {palette.bevelTop, palette.bevelBottom, palette.coreTop,
                                                              palette.coreBottom, palette.coreTop.overlaidWith (glow),
                                                              palette.coreBottom.overlaidWith (glow)},
                                                        OrluneUI::inkContrastFor (labelFont.getHeight(), true))
                               : OrluneUI::inkReaching (ink, page, OrluneUI::inkContrastFor (labelFont.getHeight(), true)));
        g.drawText (row.label, area, juce::Justification::centred, false);
    }
}
