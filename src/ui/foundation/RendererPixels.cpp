#include "ui/foundation/RendererPixels.h"

namespace orlune::ui
{
namespace
{
// Names the renderer's protected state stack.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::RenderingHelpers::SoftwareRendererSavedState* of (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        if (renderer == nullptr)
            return nullptr;
        auto& stack = renderer->*(&SoftwareRendererState::stack);
        return &*stack;
    }
};
} // namespace

std::optional<juce::AffineTransform> softwareRendererTransformOf (juce::Graphics& g)
{
    if (const auto* state = SoftwareRendererState::of (g))
        return state->transform.getTransform();
    return std::nullopt;
}

std::optional<PixelTarget> pixelTargetOf (juce::Graphics& g)
{
    const auto* state = SoftwareRendererState::of (g);
    if (state == nullptr)
        return std::nullopt;
    using Regions = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>;
    const auto* rectangles = dynamic_cast<const Regions::RectangleListRegion*> (state->clip.get());
    if (!state->transform.isOnlyTranslated || rectangles == nullptr || !state->image.isValid())
        return std::nullopt;
    return PixelTarget{state->image, state->transform.offset, &rectangles->clip};
}
} // namespace orlune::ui
