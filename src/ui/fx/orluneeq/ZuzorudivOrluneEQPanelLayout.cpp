// Which controls of the dynamic EQ panel apply, show and where they sit in each view.
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
using Geometry = OrluneEQVisuals::CompactGeometry;

// The focused layout is computed for a width inside this range, whatever the panel's real width
// is.
constexpr int kExpandedMinimumWidth = 839;
constexpr int kExpandedMaximumWidth = 1040;

// The promise that values are kept holds because the enablement code only disables controls and
// never writes a parameter.
const juce::String gainTooltip{"Gain applies to Peak and Shelf bands. Value is kept."};
const juce::String slopeTooltip{"Slope applies to Low Pass and High Pass bands. Value is kept."};
const juce::String dynamicsTooltip{"Dynamics apply to Peak, Low Shelf and High Shelf bands. Values are kept."};

// Types 2 to 4 take gain and dynamics, types 0 and 1 take slope, and types 5 and 6 take neither.
bool usesGain (int type)
{
    return type >= 2 && type <= 4;
}

// A missing parameter counts as off. Otherwise the raw float is a switch with its threshold at
// 0.5.
bool isOn (const std::atomic<float>* raw)
{
    return raw != nullptr && raw->load() >= 0.5f;
}

void setTooltipIfDifferent (juce::SettableTooltipClient& client, const juce::String& text)
{
    if (client.getTooltip() != text)
        client.setTooltip (text);
}

// For example, 700 gives 839, 900 stays 900 and 1200 gives 1040. Layout code must use this rather
// than getWidth(), so that right-anchored controls agree with each other.
int expandedWidth (int width)
{
    return juce::jlimit (kExpandedMinimumWidth, kExpandedMaximumWidth, width);
}
} // namespace

int ZuzorudivOrluneEQPanel::bandType (int band) const
{
    // The raw value is a float, so it is rounded and then clamped to 0..6. Without the parameter
    // the band counts as type 4, the same default as BandPresentation. The index itself is not
    // checked and must be 0..5.
    const auto* raw = switches[(size_t)band].type;
    return raw != nullptr ? juce::jlimit (0, 6, (int)std::nearbyint (raw->load())) : 4;
}

void ZuzorudivOrluneEQPanel::updateControlEnablement()
{
    // Knobs author modulation for one EQ instance, so without an instance ID no knob may offer it.
    const bool hasInstance = instanceId.isNotEmpty();
    const auto& material = getActiveThemeMaterials().orluneEQ;
    for (int b = 0; b < 6; ++b)
    {
        auto& band = bands[(size_t)b];
        // A band that lacks a knob is skipped whole, including its rail mark.
        if (!band.freqKnob || !band.qKnob || !band.gainKnob || !band.dynThreshKnob || !band.dynAmountKnob)
            continue;
        const auto& raw = switches[(size_t)b];
        const bool on = isOn (raw.on);
        const int type = bandType (b);
        const bool gainType = usesGain (type);
        const bool slopeType = type < 2;
        // All three conditions must hold. A Peak band that is on with DYN off keeps its DYN toggle
        // enabled, while threshold and amount stay disabled.
        const bool dynamicsActive = gainType && on && isOn (raw.dynOn);

        band.gainKnob->setEnabled (gainType);
        band.slopeBox.setEnabled (slopeType);
        // Zero alpha hides the slope text while the type ignores it, and the selection stays. The
        // cast picks the 8-bit overload of withAlpha, since a plain 0 would be ambiguous with the
        // float one.
        band.slopeBox.setColour (juce::ComboBox::textColourId,
                                 slopeType ? material.labelText : material.labelText.withAlpha ((juce::uint8)0));
        band.dynToggle.setEnabled (gainType);
        band.dynThreshKnob->setEnabled (dynamicsActive);
        band.dynAmountKnob->setEnabled (dynamicsActive);

        // The text depends on the type alone, so knobs disabled only because the band or DYN is
        // off get an empty tooltip.
        const auto& dynamicsText = gainType ? juce::String() : dynamicsTooltip;
        setTooltipIfDifferent (*band.dynThreshKnob, dynamicsText);
        setTooltipIfDifferent (*band.dynAmountKnob, dynamicsText);
        setTooltipIfDifferent (band.slopeBox, slopeType ? juce::String() : slopeTooltip);
        setTooltipIfDifferent (*band.gainKnob, gainType ? juce::String() : gainTooltip);

        // A type change can come without a selection change, so the toggle's visibility is
        // refreshed here too. The condition must match the one in updateControlVisibility, which
        // hides the other bands' toggles.
        if (b == selectedBand)
            band.dynToggle.setVisible (expandedView && gainType);

        // Every type uses frequency and Q, so these two need only an instance.
        band.freqKnob->modulationEnabled = hasInstance;
        band.qKnob->modulationEnabled = hasInstance;
        band.gainKnob->modulationEnabled = gainType && hasInstance;
        band.dynThreshKnob->modulationEnabled = dynamicsActive && hasInstance;
        band.dynAmountKnob->modulationEnabled = dynamicsActive && hasInstance;

        auto& rail = bandButtons[(size_t)b];
        auto& railProperties = rail.getProperties();
        // The contains test matters on the first pass: an absent property converts to false, so a
        // band that is off would otherwise never get its mark. Setting a property does not
        // repaint, hence the explicit repaint on a change.
        if (!railProperties.contains (Visuals::bandOnProperty) || (bool)railProperties[Visuals::bandOnProperty] != on)
        {
            railProperties.set (Visuals::bandOnProperty, on);
            rail.repaint();
        }
    }
}

void ZuzorudivOrluneEQPanel::updateControlVisibility()
{
    for (int b = 0; b < 6; ++b)
    {
        auto& band = bands[(size_t)b];
        const bool selected = b == selectedBand;
        for (juce::Component* control : {(juce::Component*)&band.typeBox, (juce::Component*)band.freqKnob.get(),
                                         (juce::Component*)band.qKnob.get(), (juce::Component*)band.gainKnob.get(),
                                         (juce::Component*)&band.enableToggle})
            if (control != nullptr)
                control->setVisible (selected);
        // These show in the focused view even for types that ignore them, but disabled. Only the
        // DYN toggle disappears with the type.
        for (juce::Component* control : {(juce::Component*)&band.slopeBox, (juce::Component*)band.dynThreshKnob.get(),
                                         (juce::Component*)band.dynAmountKnob.get()})
            if (control != nullptr)
                control->setVisible (selected && expandedView);
        band.dynToggle.setVisible (selected && expandedView && usesGain (bandType (b)));
    }
    for (auto& segment : modeButtons)
        segment.setVisible (expandedView);
    // The output knob is used without a null test, so it must exist before the first call.
    outputKnob->setVisible (expandedView);
    analyzerStatusButton.setVisible (expandedView);
    analyzerOnButton.setVisible (true);
    analyzerOffButton.setVisible (true);
}

void ZuzorudivOrluneEQPanel::updateCompositionFlags()
{
    const bool compact = !expandedView;
    // The curves are rebuilt only when the view really changes, while the marks below are
    // rewritten on every call.
    if (graph.compact != compact)
    {
        graph.compact = compact;
        graph.curvesDirty = true;
        graph.repaint();
    }
    const auto mark = [compact] (juce::Component& control)
    { control.getProperties().set (Visuals::compactProperty, compact); };
    for (auto& rail : bandButtons)
        mark (rail);
    for (auto* control : {&previousBandButton, &nextBandButton, &analyzerStatusButton, &analyzerOnButton,
                          &analyzerOffButton, &bypassButton, &focusButton, &removeButton})
        mark (*control);
    for (auto& band : bands)
    {
        mark (band.typeBox);
        mark (band.slopeBox);
        mark (band.enableToggle);
        mark (band.dynToggle);
    }
}

void ZuzorudivOrluneEQPanel::layoutCompact()
{
    // The steps are 33 pixels except for one of 34 in the middle, so the 30-pixel buttons have
    // gaps of 3 or 4 and the last ends at 209.
    constexpr int railX[] = {13, 46, 79, 113, 146, 179};
    for (int i = 0; i < 6; ++i)
        bandButtons[(size_t)i].setBounds (railX[i], 44, 30, 14);
    graph.setBounds (Geometry::graphChamber);

    const auto selector = Geometry::bandSelector;
    previousBandButton.setBounds (selector.getX(), selector.getY(), 15, selector.getHeight());
    nextBandButton.setBounds (selector.getRight() - 15, selector.getY(), 15, selector.getHeight());

    // Only the selected band is placed. The others are hidden and keep old bounds, so a new
    // selection needs a new layout.
    auto& band = bands[(size_t)selectedBand];
    band.typeBox.setBounds (Geometry::typeBox);
    band.enableToggle.setBounds (Geometry::enableToggle);
    band.freqKnob->setBounds (84, 229, 40, 40);
    band.gainKnob->setBounds (127, 229, 40, 40);
    band.qKnob->setBounds (170, 229, 40, 40);

    const auto segments = Geometry::analyzerSegments;
    // The second segment takes the remainder, so an odd width leaves no gap: 61 splits into 30 and
    // 31.
    const int half = segments.getWidth() / 2;
    analyzerOnButton.setBounds (segments.getX(), segments.getY(), juce::jmax (half, 0), segments.getHeight());
    analyzerOffButton.setBounds (segments.getX() + half, segments.getY(),
                                 juce::jmax (segments.getWidth() - half, 0), segments.getHeight());
    layoutShellActions();
}

void ZuzorudivOrluneEQPanel::layoutExpanded()
{
    const int w = expandedWidth (getWidth());
    for (int i = 0; i < 6; ++i)
        bandButtons[(size_t)i].setBounds (20 + 48 * i, 56, 42, 19);
    // Step and width are both 57, so the three segments touch and read as one control, from 332 to
    // 503.
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t)i].setBounds (332 + 57 * i, 56, 57, 19);
    analyzerStatusButton.setBounds (w - 140, 56, 124, 19);
    graph.setBounds (4, 81, w - 8, 238);
    previousBandButton.setBounds (16, 345, 30, 22);
    nextBandButton.setBounds (138, 345, 30, 22);

    auto& band = bands[(size_t)selectedBand];
    band.typeBox.setBounds (62, 373, 106, 20);
    band.enableToggle.setBounds (62, 399, 52, 16);
    band.slopeBox.setBounds (62, 421, 106, 19);

    // The band group is spaced u, the dynamics group 1.17u, the output 1.19u.
    const float u = ((float)w - 276.0f) / 6.53f;
    // Here e and f are the left edges of the dynamics and output groups, each padded by 14 on both
    // sides. The divisor 6.53 is 3 + 2 * 1.17 + 1.19, so changing a spacing factor means changing
    // it too. At w = 839, u is about 86.2, e about 464.7 and f about 694.4, and the output group
    // ends at 825, which is w - 14.
    const float e = 3.0f * u + 206.0f;
    const float f = e + 28.0f + 2.0f * 1.17f * u;
    // Takes the centre, not the left edge. At w = 839 the frequency knob's centre is about 235.1,
    // so its 64-pixel box starts at 203.
    const auto place = [] (juce::Component* knob, float centre)
    { knob->setBounds ((int)std::nearbyint (centre) - 32, 360, 64, 64); };
    place (band.freqKnob.get(), 192.0f + 0.5f * u);
    place (band.gainKnob.get(), 192.0f + 1.5f * u);
    place (band.qKnob.get(), 192.0f + 2.5f * u);
    place (band.dynThreshKnob.get(), e + 14.0f + 0.5f * 1.17f * u);
    place (band.dynAmountKnob.get(), e + 14.0f + 1.5f * 1.17f * u);
    place (outputKnob.get(), f + 14.0f + 0.5f * 1.19f * u);
    // Right-aligned to end 12 pixels before the output group: at w = 839 it spans 632 to 682.
    band.dynToggle.setBounds ((int)std::nearbyint (f - 62.0f), 325, 50, 16);

    analyzerOnButton.setBounds (78, 466, 36, 17);
    analyzerOffButton.setBounds (114, 466, 36, 17);
    layoutShellActions();
}

void ZuzorudivOrluneEQPanel::layoutShellActions()
{
    if (expandedView)
    {
        // Anchored to the clamped width, so the last button ends at w - 16, in line with the
        // analyzer status button below it.
        const int w = expandedWidth (getWidth());
        bypassButton.setBounds (w - 123, 15, 25, 25);
        focusButton.setBounds (w - 82, 15, 25, 25);
        removeButton.setBounds (w - 41, 15, 25, 25);
        return;
    }
    bypassButton.setBounds (Geometry::shellBypass);
    focusButton.setBounds (Geometry::shellFocus);
    removeButton.setBounds (Geometry::shellDelete);
}

void ZuzorudivOrluneEQPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    eqLookAndFeel.loadTheme (descriptor);
    const auto& material = getActiveThemeMaterials().orluneEQ;
    // The graph draws with its own material, so it needs the new one and a curve rebuild before it
    // repaints.
    graph.material = material;
    graph.curvesDirty = true;
    graph.repaint();
    for (auto& band : bands)
        for (auto* box : {&band.typeBox, &band.slopeBox})
        {
            box->setColour (juce::ComboBox::textColourId, material.labelText);
            box->setColour (juce::ComboBox::backgroundColourId, material.fieldFill);
            box->setColour (juce::ComboBox::outlineColourId, material.controlOutline);
        }
    // Must follow the loop above, which gives every slope box a visible text colour. This call
    // hides it again for bands whose type has no slope.
    updateControlEnablement();
    repaint();
}
} // namespace Zuzorudiv
