/*
 * Passes the public calls of the display on to one child component, Impl, which holds the
 * pictures, the colours and the timer. The host paints nothing itself and gives the child its
 * whole area on every resize. Of the state used here, only the display context lives in the host;
 * the rest is read from or written to the child.
 */
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"

void PrismOrreryHybrid::setClock (const orlune::ui::AtlasMillisecondClock& clock)
{
    impl->setClock (clock);
}

PrismOrreryHybrid::PrismOrreryHybrid (orlune::ui::AtlasMillisecondClock clock)
    : impl (std::make_unique<Impl> (std::move (clock)))
{
    addAndMakeVisible (*impl);
}

// Defined here, where Impl is a complete type: the header only declares it, and the unique_ptr
// needs the full type to delete it.
PrismOrreryHybrid::~PrismOrreryHybrid() = default;

void PrismOrreryHybrid::resized()
{
    impl->setBounds (getLocalBounds());
}

juce::Rectangle<int> PrismOrreryHybrid::getOpaqueArea() const
{
    // The frame is painted by the host's one child, drawn one to one over its bounds.
    if (!impl->isVisible() || impl->getBounds() != getLocalBounds() || impl->isTransformed() || impl->getAlpha() < 1.0f)
        return {};
    // With equal bounds the child sits at the host's origin, so its coordinates are the host's and
    // need no conversion.
    return impl->opaqueArea();
}

void PrismOrreryHybrid::setDisplayContext (int context)
{
    if (context == displayContext)
        return;
    displayContext = context;
    // The host's own paint is empty; the repaint matters because it also redraws the child over
    // it.
    repaint();
}

void PrismOrreryHybrid::setHostMode (HostMode mode) { impl->setHostMode (mode); }
PrismOrreryHybrid::HostMode PrismOrreryHybrid::getHostMode() const noexcept { return impl->hostMode; }
void PrismOrreryHybrid::setRuntimeEnabled (bool enabled) { impl->setRuntimeEnabled (enabled); }
bool PrismOrreryHybrid::isRuntimeEnabled() const noexcept { return impl->runtimeEnabled; }
void PrismOrreryHybrid::setWavetableAtlasEnabled (bool enabled) { impl->setWavetableAtlasEnabled (enabled); }
bool PrismOrreryHybrid::isWavetableAtlasEnabled() const noexcept { return impl->atlasEnabled; }

void PrismOrreryHybrid::setWavetableAtlasPresentationMode (orlune::ui::WavetableAtlasPresentationMode mode)
{
    impl->setWavetableAtlasPresentationMode (mode);
}

void PrismOrreryHybrid::setWavetableAtlasAltClickHandler (std::function<void()> handler)
{
    // Replaces the earlier handler; an empty one turns the Alt-click off, since mouseUp tests it
    // before calling.
    impl->altClickHandler = std::move (handler);
}

void PrismOrreryHybrid::noteWavetableAtlasHostTelemetrySkipped() { impl->noteWavetableAtlasHostTelemetrySkipped(); }

void PrismOrreryHybrid::updateTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                                         const juce::AudioBuffer<float>& waveform)
{
    impl->updateTelemetry (telemetry, waveform);
}

void PrismOrreryHybrid::setForgeActive (bool active) { impl->setForgeActive (active); }
void PrismOrreryHybrid::applyThemeMaterials (const OrluneUI::ThemeMaterials& m) { impl->applyThemeMaterials (m); }
void PrismOrreryHybrid::applyDefaultPaletteForCurrentMode() { impl->applyDefaultPaletteForCurrentMode(); }
void PrismOrreryHybrid::triggerEngineGhost() { impl->triggerEngineGhost(); }
orlune::ui::WavetableAtlasVisualizer& PrismOrreryHybrid::getWavetableAtlas() noexcept { return impl->atlas; }
const orlune::ui::WavetableAtlasVisualizer& PrismOrreryHybrid::getWavetableAtlas() const noexcept { return impl->atlas; }
bool PrismOrreryHybrid::isAtlasTelemetryOwner() const { return impl->isAtlasTelemetryOwner(); }
