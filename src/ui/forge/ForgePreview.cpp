#include "ui/forge/ForgePanel.h"

#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/ForgeTableRenderer.h"
#include "dsp/generators/IGenerator.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include <cmath>

namespace
{
constexpr int kPreviewFrameSize = 2048;
constexpr juce::uint32 kHeavyRegenerationSpacingMs = 40;

// When the last regeneration with a heavy recipe ran; shared by every panel of the process.
std::atomic<juce::uint32> lastHeavyRegenerationMs{0};
std::atomic<bool> anyHeavyRegenerationYet{false};

// Channel 0 of a corner frame as the blend reads it: 2048 samples, zeros past its length.
void copyFramePadded (const juce::AudioBuffer<float>& frame, juce::AudioBuffer<float>& padded)
{
    auto* out = padded.getWritePointer (0);
    const auto available =
        frame.getNumChannels() > 0 ? juce::jmin (frame.getNumSamples(), kPreviewFrameSize) : 0;
    if (available > 0)
        juce::FloatVectorOperations::copy (out, frame.getReadPointer (0), available);
    if (available < kPreviewFrameSize)
        juce::FloatVectorOperations::clear (out + available, kPreviewFrameSize - available);
}
} // namespace

float ForgePanel::limitToUnit (float value)
{
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}

float ForgePanel::previewMorphPosition() const
{
    const auto a = limitToUnit (zStart);
    const auto b = limitToUnit (zEnd);
    const auto lo = std::min (a, b);
    const auto hi = std::max (a, b);
    return lo + (hi - lo) * limitToUnit (zPreview);
}

void ForgePanel::requestGenerateAndBlend()
{
    if (generatePending.exchange (true))
        return;
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<ForgePanel> (this)]
        {
            if (safe != nullptr)
                safe->regenerate();
        });
}

void ForgePanel::regenerate()
{
    generatePending.store (false);

    bool heavy = false;
    for (int corner = 0; corner < 4; ++corner)
        heavy = heavy || isHeavyRecipe (getCleanRecipeNameFromSelector (corner));
    if (heavy)
    {
        const auto now = juce::Time::getMillisecondCounter();
        const auto elapsed = now - lastHeavyRegenerationMs.load();
        if (anyHeavyRegenerationYet.load() && elapsed < kHeavyRegenerationSpacingMs)
        {
            // Too soon: run once more when the window ends, so the last edit is shown.
            if (!trailingRegenerationPending)
            {
                trailingRegenerationPending = true;
                callAfterDelay ((int)(kHeavyRegenerationSpacingMs - elapsed),
                                             [this]
                                             {
                                                 trailingRegenerationPending = false;
                                                 requestGenerateAndBlend();
                                             });
            }
            return;
        }
        lastHeavyRegenerationMs.store (now);
        anyHeavyRegenerationYet.store (true);
    }

    for (std::size_t corner = 0; corner < 4; ++corner)
        renderCornerPreview (corner);
    updateBlendBufferAndVisuals();
}

void ForgePanel::renderCornerPreview (std::size_t corner)
{
    auto& generator = generators[corner];
    if (generator == nullptr)
        return;
    // Some recipes resize the buffer they render into; the storage is kept.
    auto& frame = cornerBuffers[corner];
    if (frame.getNumChannels() != 1 || frame.getNumSamples() != kPreviewFrameSize)
        frame.setSize (1, kPreviewFrameSize, false, true, true);
    generator->generateFrame (previewMorphPosition(), frame);
    if (auto& preview = parentPreviews[corner])
        preview->setWaveformToDisplay (frame);
}

void ForgePanel::updateBlendBufferAndVisuals()
{
    const auto x = xyPad->getPadX();
    const auto y = xyPad->getPadY();
    for (std::size_t corner = 0; corner < 4; ++corner)
        copyFramePadded (cornerBuffers[corner], blendInputs[corner]);

    if (blendBuffer.getNumChannels() != 1 || blendBuffer.getNumSamples() != kPreviewFrameSize)
        blendBuffer.setSize (1, kPreviewFrameSize, false, true, true);
    // blendCorners overwrites its third input; blendInputs[2] is already a copy.
    ORLUNE::DSP::ForgeTableRenderer::blendCorners (blendInputs[0].getReadPointer (0), blendInputs[1].getReadPointer (0),
                                                   blendInputs[2].getWritePointer (0), blendInputs[3].getReadPointer (0),
                                                   blendBuffer.getWritePointer (0), kPreviewFrameSize, x, y);

    const auto config = ORLUNE::DSP::ForgeFinalFinishConfig::forFinishMode (finishSelector.getSelectedId() - 1);
    ORLUNE::DSP::ForgePostProcessor::processFinalBlendedFrame (blendBuffer.getWritePointer (0), kPreviewFrameSize,
                                                               config, &finishState);

    xyPad->getPuck().setWaveformToDisplay (blendBuffer);
    ++blendRevision;
    visualizerSlot->setBlendBuffer (blendBuffer, blendRevision);
}

void ForgePanel::applyZPreviewToWtPosition (float z)
{
    const auto v = limitToUnit (z);
    const std::pair<const juce::ToggleButton*, const char*> targets[] = {{&osc1TargetButton, "OSC1_WT_POSITION"},
                                                                         {&osc2TargetButton, "OSC2_WT_POSITION"}};
    std::optional<orlune::ui::SoundEdit> ownEdit;
    if (!previewEdit)
        ownEdit.emplace (processor.getValueTreeState(), "Dedav WT Position");
    const auto& edit = previewEdit ? *previewEdit : *ownEdit;
    for (const auto& [toggle, parameterId] : targets)
    {
        if (!toggle->getToggleState())
            continue;
        if (auto* parameter = processor.getValueTreeState().getParameter (parameterId))
            if (std::abs (parameter->getValue() - v) > 1.0e-6f)
                edit.setNormalised (parameter, v);
    }
}
