#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ModulatableKnob;

namespace ORLUNE::Visualization
{
struct FXVisualizerTelemetry;
}

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace Zuzorudiv
{
class ZuzorudivFXModuleBase;

// One modulatable knob of a module card: the global parameter ID it binds to on the card's
// lane, the name after "<module> <lane + 1> · ", its caption (null where the card captions its
// knobs otherwise), its modulation destination and its tooltip (UTF-8; null for none).
struct CardKnobSpec
{
    const char* parameterId;
    const char* name;
    const char* caption;
    int destination;
    const char* tooltip = nullptr;
};

using CardSliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

// Builds `count` knobs on the panel's lane parameters, named "<moduleName> <lane + 1> · <name>",
// adds them to the panel and attaches each to its parameter.
void buildCardKnobs (ZuzorudivFXModuleBase& panel, juce::AudioProcessorValueTreeState& parameters,
                     const juce::String& moduleName, const CardKnobSpec* specs, size_t count,
                     std::unique_ptr<ModulatableKnob>* knobs, std::unique_ptr<CardSliderAttachment>* attachments);

// Gives each knob its caption above it in Orbitron 11 (following its position and visibility)
// and adds the captions to the panel.
void attachCardCaptions (ZuzorudivFXModuleBase& panel, const CardKnobSpec* specs, size_t count,
                         std::unique_ptr<ModulatableKnob>* knobs, juce::Label* captions, juce::Colour colour);

// Gives the captions the module's caption colour for the theme: `dark` in the dark style, the
// rack's text in the light one. Setting a colour to the value it has repaints nothing.
void recolourCardCaptions (const OrluneUI::ThemeMaterials& materials, juce::Label* captions, size_t count,
                           juce::Colour dark);

// Copies a modulation effect's telemetry record value by value.
void copyFxTelemetry (const ORLUNE::Visualization::FXVisualizerTelemetry& from,
                      ORLUNE::Visualization::FXVisualizerTelemetry& to);
} // namespace Zuzorudiv
