#pragma once

#include "ui/foundation/widgets/PanelBase.h"

#include <memory>

class MirewhelpAudioProcessorEditor;
class ModulatableKnob;

// One knob of a Delta section, built into `slot`: a modulatable knob for the destination (no
// lane, no grain control), rotary with vertical drag and without a text box, with its
// tooltip, bound to the parameter under the target name, drawn with the editor's
// look-and-feel (not the section's), shown as a child of the section and attached to the
// parameter through a new attachment appended to `attachments`. Message thread only.
void addDeltaSectionKnob (juce::Component& section, std::unique_ptr<ModulatableKnob>& slot,
                          MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                          PanelBase::SliderAttachments& attachments, const juce::String& parameterId, int destination,
                          const juce::String& tooltip, const juce::String& targetName);
