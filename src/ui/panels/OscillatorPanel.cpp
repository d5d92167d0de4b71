#include "ui/panels/OscillatorPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

namespace
{
constexpr int sampleEngine = 2;
} // namespace

OscillatorPanel::OscillatorPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState&,
                                  PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                  PanelBase::ButtonAttachments&, ParameterIds ids)
    : PlaceholderThemeTarget ("synthPanel.oscillatorPanel" + juce::String (ids[0].startsWith ("OSC2") ? 2 : 1))
    , processor (editor.audioProcessor)
    , parameterIds (std::move (ids))
    , oscIndex (parameterIds[0].startsWith ("OSC2") ? 1 : 0)
    , orreryHost (std::make_unique<PrismOrreryHybrid>())
{
    addAndMakeVisible (*orreryHost);
    startTimer (timerIntervalMs);
}

OscillatorPanel::~OscillatorPanel()
{
    shutdown();
}

void OscillatorPanel::shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    orlune::ui::PlaceholderCallLog::record (getName() + ".shutdown");
    stopTimer();
    ORLUNE::UI::GrainTelemetry::setInterested (processor, oscillatorNumber(), this, false);
}

void OscillatorPanel::resized()
{
    orreryHost->setBounds (getLocalBounds());
}

void OscillatorPanel::timerCallback()
{
    ORLUNE::UI::GrainTelemetry::setInterested (processor, oscillatorNumber(), this,
                                               isVisible() && isShowing() && playsGrainField());
}

bool OscillatorPanel::playsGrainField() const
{
    const juce::String prefix = "OSC" + juce::String (oscillatorNumber());
    auto& parameters = processor.getValueTreeState();
    const auto* engine = parameters.getRawParameterValue (prefix + "_ENGINE_TYPE");
    const auto* grainField = parameters.getRawParameterValue (prefix + "_GRAINFIELD_ENABLE");
    return engine != nullptr && grainField != nullptr && (int)engine->load() == sampleEngine &&
           grainField->load() > 0.5f;
}
