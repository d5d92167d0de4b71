/*
 * Creates and dresses the knobs of a module card from a table of specs. One index links a spec,
 * its knob, its attachment and its caption, so the caller's arrays must each hold at least `count`
 * entries. Knobs have to be built before captions are attached to them; recolouring can then
 * follow at each theme change.
 */
#include "ui/fx/shared/CardKnobs.h"

#include "dsp/fx/FXVisualizerTelemetry.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
void buildCardKnobs (ZuzorudivFXModuleBase& panel, juce::AudioProcessorValueTreeState& parameters,
                     const juce::String& moduleName, const CardKnobSpec* specs, size_t count,
                     std::unique_ptr<ModulatableKnob>* knobs, std::unique_ptr<CardSliderAttachment>* attachments)
{
    // Lanes count from 0 but are shown from 1: a module "Reverb" on lane 0 with a knob "Size"
    // gives "Reverb 1 · Size".
    const auto prefix = moduleName + " " + juce::String (panel.lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ");
    for (size_t i = 0; i < count; ++i)
    {
        const auto id = panel.getResolvedParamID (specs[i].parameterId);
        // Expects empty slots: replacing a knob here would destroy the slider while its old
        // attachment still refers to it.
        knobs[i] = std::make_unique<ModulatableKnob> (panel.editor, specs[i].destination, panel.lane, id,
                                                      prefix + specs[i].name, 0);
        panel.addAndMakeVisible (*knobs[i]);
        attachments[i] = std::make_unique<CardSliderAttachment> (parameters, id, *knobs[i]);
    }
}

void attachCardCaptions (ZuzorudivFXModuleBase& panel, const CardKnobSpec* specs, size_t count,
                         std::unique_ptr<ModulatableKnob>* knobs, juce::Label* captions, juce::Colour colour)
{
    for (size_t i = 0; i < count; ++i)
    {
        auto& caption = captions[i];
        caption.setText (specs[i].caption, juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centredBottom);
        caption.setColour (juce::Label::textColourId, colour);
        caption.setFont (juce::Font ("Orbitron", 11.0f, juce::Font::plain));
        panel.addAndMakeVisible (caption);
        // False places the label above the knob, not to its left.
        caption.attachToComponent (knobs[i].get(), false);
    }
}

void recolourCardCaptions (const OrluneUI::ThemeMaterials& materials, juce::Label* captions, size_t count,
                           juce::Colour dark)
{
    const auto colour = rackCaptionColourFor (materials, dark);
    for (size_t i = 0; i < count; ++i)
        captions[i].setColour (juce::Label::textColourId, colour);
}

void copyFxTelemetry (const ORLUNE::Visualization::FXVisualizerTelemetry& from,
                      ORLUNE::Visualization::FXVisualizerTelemetry& to)
{
    // The fields are copied one at a time, so a reader running alongside can see new values beside
    // old ones.
    to.rateHz.store (from.rateHz.load());
    to.depth.store (from.depth.load());
    to.feedback.store (from.feedback.load());
    to.mix.store (from.mix.load());
}
} // namespace Zuzorudiv
