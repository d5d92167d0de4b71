/*
 * Shows the latest blend in one of two views that fill the same bounds, with the mode switch lying
 * above them. A change of view sets viewMode and then calls applyMode, which brings visibility,
 * the atlas's runtime and the switch into line with it; setting viewMode alone changes nothing on
 * screen. The camera is handled apart from that, in configureCamera, and can be set while the
 * atlas is hidden. Two revision numbers tell whether the atlas still lacks the stored blend, so
 * its preview is built only when it is needed.
 */
#include "ui/forge/ForgeVisualizerSlot.h"

#include "core/WavetableAtlasStructureProfile.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/drawing/OrluneIconography.h"

#include <cmath>

namespace
{
namespace atlas = ORLUNE::Visualization::Atlas;

// The Dedav row of the atlas's camera fit.
orlune::ui::WavetableAtlasCameraFitSettings dedavCameraFit()
{
    // Both the plain and the iso fields are filled, because configureCamera passes these same
    // settings for the front and the isometric camera.
    orlune::ui::WavetableAtlasCameraFitSettings fit;
    fit.fitTarget = {0.93f, 0.92f};
    fit.fitScaleMin = 0.88f;
    fit.fitScaleMax = 1.56f;
    fit.fitNonUniform = true;
    fit.fitMaxScaleY = 2.45f;
    fit.fitVerticalBias = 0.045f;
    fit.isoFitTarget = {0.89f, 0.86f};
    fit.isoFitScaleMin = 0.88f;
    fit.isoFitScaleMax = 1.34f;
    fit.isoFitVerticalBias = 0.03f;
    fit.fitMargin = 0.018f;
    fit.fitRecentre = 1.0f;
    return fit;
}
} // namespace

ForgeVisualizerSlotNanoButton::ForgeVisualizerSlotNanoButton()
    : juce::Button ("Dedav ATLAS visualizer toggle")
{
}

void ForgeVisualizerSlotNanoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Taking off 1.5 px leaves 0.75 px on each side, enough for the half of the 1 px stroke that
    // falls outside the path. With 4 px or less in either direction nothing is drawn.
    const auto w = juce::jmax (0.0f, (float)getWidth() - 1.5f);
    const auto h = juce::jmax (0.0f, (float)getHeight() - 1.5f);
    if (w <= 4.0f || h <= 4.0f)
        return;
    // For a 24 x 20 button w is 22.5 and h 18.5, so the hexagon is 1.16 * 18.5 = 21.46 wide and
    // starts at x = 1.27. Its corners are cut by k = min (5.15, 5.74) = 5.15.
    const auto hexWidth = juce::jmin (1.16f * h, w);
    const auto left = ((float)getWidth() - hexWidth) / 2.0f;
    const auto top = 0.75f;
    const auto bottom = top + h;
    const auto middle = top + h / 2.0f;
    const auto k = juce::jmin (0.24f * hexWidth, 0.31f * h);
    juce::Path hexagon;
    hexagon.startNewSubPath (left + k, top);
    hexagon.lineTo (left + hexWidth - k, top);
    hexagon.lineTo (left + hexWidth, middle);
    hexagon.lineTo (left + hexWidth - k, bottom);
    hexagon.lineTo (left + k, bottom);
    hexagon.lineTo (left, middle);
    hexagon.closeSubPath();

    const auto hover = highlighted ? 0.1f : 0.0f;
    g.setColour (fillColour.withMultipliedAlpha (0.055f + hover + (down ? 0.08f : 0.0f)));
    g.fillPath (hexagon);
    g.setColour (outlineColour.withMultipliedAlpha (0.36f + hover));
    g.strokePath (hexagon, juce::PathStrokeType (1.0f));
    // In the same 24 x 20 button this leaves the glyph an area of 10.96 x 10.
    const juce::Rectangle<float> glyphArea (left + 5.25f, top + 4.25f, juce::jmax (0.0f, hexWidth - 10.5f),
                                            juce::jmax (0.0f, h - 8.5f));
    OrluneIconography::drawGlyph (g, glyphArea, (OrluneIconography::GlyphArchetype) (atlasShown ? 0 : 11),
                                  glyphColour.brighter (0.25f), 0.74f + hover, 0.0f);
}

ForgeVisualizerSlot::ForgeVisualizerSlot()
{
    // The views let clicks through, so presses, double-clicks and menu clicks reach the slot's own
    // mouse handlers.
    classicView.setInterceptsMouseClicks (false, false);
    atlasView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (classicView);
    addAndMakeVisible (atlasView);
    modeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    modeButton.onClick = [this] { toggleMode(); };
    addAndMakeVisible (modeButton);

    atlasView.setViewportShape (0);
    atlasView.setRequestedProfile (orlune::ui::WavetableAtlasRenderProfile::FrontReadable);
    atlasView.setRequestedProjection (orlune::ui::WavetableAtlasProjection::BalancedCamera);
    atlasView.setQuality (orlune::ui::WavetableAtlasQuality::Performance);
    atlasView.setGuardMode (true);
    atlasView.setAnalyzerAidsEnabled (false);
    atlasView.setRoundedBackdrop (false);
    // The camera is set before applyMode, which starts the atlas's runtime, so the atlas begins
    // with its full configuration.
    applyFrontConfiguration();
    applyMode();
}

ForgeVisualizerSlot::~ForgeVisualizerSlot()
{
    atlasView.setRuntimeEnabled (false);
}

void ForgeVisualizerSlot::resized()
{
    classicView.setBounds (getLocalBounds());
    atlasView.setBounds (getLocalBounds());
    // Keeps 5 px free on each side. A slot 20 px wide leaves room for a 10 px switch at x = 5;
    // below 10 px the width is 0, never negative.
    const auto room = juce::jmax (0, getWidth() - 10);
    const auto width = juce::jmin (room, 24);
    const auto height = juce::jmin (juce::jmax (0, getHeight() - 10), 20);
    modeButton.setBounds (getWidth() - 5 - width, 5, width, height);
}

// Sets the camera only: viewMode and the visibility of the views stay as they are. The preset is
// remembered for the menu's tick and for the Alt-click that swaps cameras.
void ForgeVisualizerSlot::configureCamera (AtlasView view)
{
    atlasViewPreset = view;
    atlasConfigured = true;
    atlasView.setCameraFitSettings (dedavCameraFit());
    const auto front = view == Front;
    atlasView.setViewportMetrics (0.0f, 1.0f, front ? 1.04f : 1.0f);
    atlasView.setCameraOverride (front ? orlune::ui::WavetableAtlasCameraOverride::Auto
                                       : orlune::ui::WavetableAtlasCameraOverride::TrueIsometric);
    atlasView.repaint();
}

void ForgeVisualizerSlot::applyFrontConfiguration()
{
    configureCamera (Front);
}

void ForgeVisualizerSlot::applyIsometricConfiguration()
{
    configureCamera (Isometric);
}

void ForgeVisualizerSlot::pushPreviewIfNew()
{
    // Revision 0 means no blend has arrived, and equal numbers mean the atlas already has this
    // one. Two different blends under one revision would leave the atlas showing the first.
    if (previewRevision == 0 || previewRevision == pushedRevision)
        return;
    atlasView.setAtlasPreview (makePreviewFromBuffer (previewBuffer, previewRevision));
    pushedRevision = previewRevision;
}

void ForgeVisualizerSlot::setBlendBuffer (const juce::AudioBuffer<float>& buffer, std::uint64_t revision)
{
    // Passing true lets the buffer keep its memory when the new blend fits, which spares an
    // allocation for each blend.
    previewBuffer.makeCopyOf (buffer, true);
    previewRevision = revision;
    // For an empty blend the classic view's buffer keeps its size and is filled with zeros, so the
    // old waveform doesn't stay on show.
    if (buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0)
        classicView.buffer.makeCopyOf (buffer, true);
    else
        classicView.buffer.clear();
    classicView.repaint();
    if (viewMode == Atlas)
        pushPreviewIfNew();
}

void ForgeVisualizerSlot::toggleMode()
{
    if (viewMode == Classic)
    {
        // Coming back this way resets the camera to the front view, even if it was isometric
        // before.
        applyFrontConfiguration();
        viewMode = Atlas;
    }
    else
    {
        viewMode = Classic;
    }
    applyMode();
}

void ForgeVisualizerSlot::applyMode()
{
    const auto atlasMode = viewMode == Atlas;
    classicView.setVisible (!atlasMode);
    atlasView.setVisible (atlasMode);
    if (atlasMode)
    {
        if (!atlasConfigured)
            applyFrontConfiguration();
        // A blend that arrived while the classic view was showing is handed over here, before the
        // runtime starts.
        pushPreviewIfNew();
        atlasView.setRuntimeEnabled (true);
        atlasView.repaint();
    }
    else
    {
        atlasView.setRuntimeEnabled (false);
    }

    // The switch is repainted only when its glyph changes, so calling applyMode again for the same
    // view costs it nothing.
    if (modeButton.atlasShown != atlasMode)
    {
        modeButton.atlasShown = atlasMode;
        modeButton.repaint();
    }
    modeButton.setTooltip (atlasMode ? "Show classic waveform visualizer"
                                     : "Show ATLAS front view. Right-click for view controls.");
    // Puts the switch above both views; false leaves the keyboard focus where it is.
    modeButton.toFront (false);
    repaint();
}

ORLUNE::Visualization::Atlas::WavetableAtlasPreview
    ForgeVisualizerSlot::makePreviewFromBuffer (const juce::AudioBuffer<float>& buffer, std::uint64_t revision) const
{
    atlas::WavetableAtlasPreview preview;
    // One sample is no waveform, so two are the minimum. Nearly every field below follows from
    // this flag: a valid buffer of 2048 samples gives 1 frame of 2048, an invalid one 0 frames of
    // 0.
    const auto valid = buffer.getNumChannels() >= 1 && buffer.getNumSamples() >= 2;
    const auto length = valid ? buffer.getNumSamples() : 0;
    preview.previewRevision = preview.sourceRevision = preview.sourceGeneration = preview.tableRevision = revision;
    preview.frameCount = valid ? 1 : 0;
    preview.sourceSamplesPerFrame = preview.samplesPerFrame = length;
    preview.createdAtMs = preview.sampledAtMs = juce::Time::getMillisecondCounterHiRes();
    preview.truth = valid ? atlas::WavetableAtlasPreviewTruth::RealPreview : atlas::WavetableAtlasPreviewTruth::Empty;
    preview.truthConfidence = valid ? 1.0f : 0.0f;
    preview.hasRealSamples = preview.realFrameStack = preview.provisional = preview.multiFrameSource = valid;
    preview.fresh = preview.sourceValid = valid;
    preview.oscIndex = -1;
    preview.sourceLabel = "Dedav Draft";
    if (!valid)
    {
        // Returning here also keeps a length of 0 away from the RMS division below.
        preview.statusCode = "No valid Dedav final blend buffer";
        preview.structureProfile = atlas::makeUnavailableStructureProfile (
            atlas::WavetableAtlasAnalysisFailureReason::insufficientSamples, preview.statusCode);
        return preview;
    }

    // Only channel 0 is used, whatever the number of channels.
    const auto* samples = buffer.getReadPointer (0);
    preview.samples.assign (samples, samples + length);
    // Summed in double to keep precision over long buffers. Samples that are all 0.5 give an RMS
    // of 0.5; samples of 2.0 would give 2.0 and are capped at 1.
    double squares = 0.0;
    for (int i = 0; i < length; ++i)
        squares += (double)samples[i] * samples[i];
    preview.frameRms = {(float)juce::jmin (1.0, std::sqrt (squares / length))};
    // Slope and centroid are fixed values, not measurements of the samples.
    preview.frameSlope = {0.0f};
    preview.frameCentroid = {0.5f};
    preview.structureProfile = atlas::makeUnavailableStructureProfile (
        atlas::WavetableAtlasAnalysisFailureReason::insufficientFrames,
        "Dedav phase-1 draft preview is a conservative single-frame waveform.");
    return preview;
}

juce::PopupMenu ForgeVisualizerSlot::buildContextMenu() const
{
    // An item id means the same in both menus and must match the cases of handleMenuResult.
    juce::PopupMenu menu;
    if (viewMode == Atlas)
    {
        menu.addItem (2, "Show Classic Visualizer");
        menu.addSeparator();
        menu.addItem (4, "Front View", true, atlasViewPreset == Front);
        menu.addItem (3, "Isometric View", true, atlasViewPreset != Front);
        return menu;
    }
    menu.addItem (1, "Show ATLAS");
    menu.addSeparator();
    juce::PopupMenu views;
    views.addItem (4, "Front View");
    views.addItem (3, "Isometric View");
    menu.addSubMenu ("ATLAS View", views);
    return menu;
}

void ForgeVisualizerSlot::showContextMenu()
{
    // The answer comes through a callback, by which time the slot may have been deleted; the
    // SafePointer is null then.
    orlune::ui::showMenu (buildContextMenu(), *this,
                          [safe = juce::Component::SafePointer<ForgeVisualizerSlot> (this)] (int result)
                          {
                              if (safe != nullptr)
                                  safe->handleMenuResult (result);
                          });
}

void ForgeVisualizerSlot::handleMenuResult (int itemId)
{
    // Does nothing when the atlas already shows, so choosing a camera there doesn't run applyMode
    // again.
    const auto showAtlas = [this]
    {
        if (viewMode == Atlas)
            return;
        viewMode = Atlas;
        applyMode();
    };
    switch (itemId)
    {
        case 1:
            applyFrontConfiguration();
            viewMode = Atlas;
            applyMode();
            break;
        case 2:
            if (viewMode != Classic)
            {
                viewMode = Classic;
                applyMode();
            }
            break;
        case 3:
            showAtlas();
            applyIsometricConfiguration();
            break;
        case 4:
            showAtlas();
            applyFrontConfiguration();
            break;
        // Other results, such as the 0 a PopupMenu gives when it is dismissed, change nothing.
        default: break;
    }
}

void ForgeVisualizerSlot::setSwitchColours (juce::Colour glyph, juce::Colour fill, juce::Colour outline)
{
    if (modeButton.glyphColour == glyph && modeButton.fillColour == fill && modeButton.outlineColour == outline)
        return;
    modeButton.glyphColour = glyph;
    modeButton.fillColour = fill;
    modeButton.outlineColour = outline;
    modeButton.repaint();
}

void ForgeVisualizerSlot::mouseDown (const juce::MouseEvent& e)
{
    // Recorded at the press, so holding Alt only at the release doesn't count as an Alt-click.
    optionClickArmed = e.mods.isAltDown() && e.mods.isLeftButtonDown();
}

void ForgeVisualizerSlot::mouseUp (const juce::MouseEvent& e)
{
    // Tested before the Alt-click, so a menu click with Alt held opens the menu and does nothing
    // else. Control is tested by itself because JUCE counts it as a popup click only on macOS.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        optionClickArmed = false;
        showContextMenu();
        return;
    }
    // A movement of more than 4 px makes it a drag, which is ignored. In the atlas the click swaps
    // the two cameras; in the classic view it brings up the atlas with the front camera.
    if (e.mods.isAltDown() && optionClickArmed && e.getDistanceFromDragStart() <= 4)
    {
        if (viewMode == Atlas)
            configureCamera (atlasViewPreset == Front ? Isometric : Front);
        else
        {
            applyFrontConfiguration();
            viewMode = Atlas;
            applyMode();
        }
    }
    optionClickArmed = false;
}

void ForgeVisualizerSlot::mouseDoubleClick (const juce::MouseEvent& e)
{
    // mouseUp has already acted on clicks with these modifiers, so toggling here as well would
    // change the view a second time.
    if (e.mods.isCtrlDown() || e.mods.isAltDown() || e.mods.isPopupMenu())
        return;
    toggleMode();
}
