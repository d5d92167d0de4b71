// The oscillator panel's layout: the engine bay, the knobs and their captions.

#include "ui/panels/OscillatorPanel.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

// Places the panel's controls from fixed pixel coordinates, flipping them left to right for
// oscillator index 0, and reports which part of the visualizer is opaque. Controls are positioned
// first and captions afterwards, since each caption takes its place from its control's finished
// bounds. The caption font turns bold when the value text would not read well in plain weight
// against the shell background. The knobs have to exist before the first resize, because their
// pointers are used unchecked.
juce::Font OscillatorPanel::captionFont() const
{
    const bool reads = OrluneUI::plainSmallTextReads (currentMaterials.control.valueText, currentMaterials.shell.background);
    return juce::Font (OrluneFonts::typefaceName, 10.0f, reads ? juce::Font::plain : juce::Font::bold);
}

// Pairs each control with its caption for the last loop of resized. The pointers do not own
// anything. The semitone knob is left out because its label sits above it and is placed
// separately.
std::array<std::pair<juce::Component*, juce::Label*>, 11> OscillatorPanel::captionedControls()
{
    return {{{fineKnob.get(), &fineLabel},
             {levelKnob.get(), &levelLabel},
             {detuneKnob.get(), &detuneLabel},
             {&unisonVoicesSlider, &unisonVoicesLabel},
             {spreadKnob.get(), &spreadLabel},
             {blendKnob.get(), &blendLabel},
             {driftKnob.get(), &driftLabel},
             {wtPositionKnob.get(), &wtPositionLabel},
             {sampleStartKnob.get(), &sampleStartLabel},
             {grainPositionKnob.get(), &grainPositionLabel},
             {pulseWidthKnob.get(), &pulseWidthLabel}}};
}

void OscillatorPanel::resized()
{
    const int width = getWidth();
    const bool mirrored = oscIndex == 0;
    // Coordinates describe the unmirrored panel. The drift knob, centred on 20 and 35 wide, starts
    // at 20 - 17 = 3; mirrored, it starts at width - 3 - 35, leaving the same 3 pixel margin on
    // the right.
    const auto place = [&] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds (mirrored ? width - x - w : x, y, w, h); };
    const auto centred = [&] (juce::Component& c, int cx, int cy, int w, int h)
    { place (c, cx - w / 2, cy - h / 2, w, h); };

    centred (*driftKnob, 20, 25, 35, 35);
    centred (*levelKnob, 197, 25, 35, 35);
    centred (*detuneKnob, 205, 127, 35, 35);
    centred (*blendKnob, 14, 127, 35, 35);
    centred (*fineKnob, 170, 285, 49, 49);
    // These four knobs get identical bounds, so the layout relies on visibility to show the one
    // that fits the engine. The selectors further down share one place in the same way.
    for (auto* engineKnob : {wtPositionKnob.get(), sampleStartKnob.get(), grainPositionKnob.get(), pulseWidthKnob.get()})
        centred (*engineKnob, 52, 285, 49, 49);
    centred (unisonVoicesSlider, 40, 79, 36, 36);
    centred (*spreadKnob, 182, 79, 36, 36);
    centred (loadButton, 28, 226, 17, 17);
    centred (knobLabelsToggle, 190, 226, 21, 21);
    centred (advancedVisToggle, 112, 274, 17, 17);
    centred (unisonModeStrip, 110, 82, 122, 24);
    for (juce::Component* selector : {(juce::Component*)&waveformSelector, (juce::Component*)&wavetableSelector,
                                      (juce::Component*)&forgeRecipeSelector, (juce::Component*)sampleSlotDropdown.get()})
        centred (*selector, 110, 16, 86, 16);

    place (*semitoneKnob, 82, 310, 60, 60);
    const auto semitone = semitoneKnob->getBounds();
    // Uses setBounds directly because the knob's bounds are already mirrored, and going through
    // place would flip them a second time. The label starts 18 pixels above the knob and is 15
    // high, which leaves a gap of 3.
    semitoneLabel.setBounds (semitone.getX() + semitone.getWidth() / 2 - 30, semitone.getY() - 18, 60, 15);

    // The toggle row mirrors as a block and keeps VA leftmost.
    const int x0 = mirrored ? width - 177 : 43;
    // Four toggles of 32 pixels at a pitch of 34 span 3 * 34 + 32 = 134 pixels, from 43 to 177.
    // That right edge is where the mirrored start of width - 177 comes from, so changing the size
    // or pitch means changing it too.
    int i = 0;
    for (auto* toggle : {&vaToggle, &wtToggle, &forgeToggle, &smpToggle})
        toggle->setBounds (x0 + 34 * i++, 33, 32, 32);

    for (auto* layer : visualizerStack())
        place (*layer, 25, 93, 170, 170);

    for (auto [control, label] : captionedControls())
    {
        label->setFont (captionFont());
        label->setJustificationType (juce::Justification::centredTop);
        label->setBorderSize (juce::BorderSize<int> (0));
        // The caption is 12 pixels wider than its control on each side. The unmirrored fine knob
        // covers 146 to 195 across and ends at 310 down, so its label starts at 134, 311 and is 73
        // wide.
        const auto box = control->getBounds();
        label->setBounds (box.getX() - 12, box.getBottom() + 1, box.getWidth() + 24, 14);
    }
}

void OscillatorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}

// Gives the area in panel coordinates, or an empty rectangle when there is no host or the walk up
// its parents fails. Reaching null before this panel means the host is not inside it. The panel's
// own visibility and alpha are not tested.
juce::Rectangle<int> OscillatorPanel::opaqueVisualizerArea() const
{
    if (orreryHost == nullptr)
        return {};
    // Shown in the panel, and laid one to one into it: no component between them hides, turns,
    // scales or fades it.
    for (const juce::Component* c = orreryHost.get(); c != this; c = c->getParentComponent())
        if (c == nullptr || !c->isVisible() || c->isTransformed() || c->getAlpha() < 1.0f)
            return {};
    const auto area = orreryHost->getOpaqueArea();
    return area.isEmpty() ? area : getLocalArea (orreryHost.get(), area);
}
