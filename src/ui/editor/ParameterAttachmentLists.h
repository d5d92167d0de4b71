#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The editor owns every parameter attachment; panels append theirs to these lists, which the
// editor empties before any panel is destroyed.
using SliderAttachmentList = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>>;
using ComboBoxAttachmentList = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>>;
using ButtonAttachmentList = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>>;
