/*
 * Turns the metrics record, plus a few values read straight from the visualizer, into lines of
 * key=value text and paints them in a small dark panel at the bottom right of the viewport.
 * drawMetricsOverlay fixes the geometry first, then has the lines built and joined with newlines
 * into one text block. Many of the figures are put in the record by writeMetricsSnapshot, so those
 * are as fresh as its last run, while truth, confidence, scan wake and target telemetry are read
 * at the moment of drawing. Building the lines changes nothing in the visualizer.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"


namespace orlune::ui
{
namespace
{
using ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason;
using ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;

// Fixed-point text with `decimals` places, never scientific.
juce::String fixed (double value, int decimals)
{
    // A value of 0.5 with 2 places gives "0.50"; float arguments widen to double on the way in.
    return juce::String (value, decimals, false);
}

// Returns a plain character pointer, so it can be appended to a juce::String but not added to
// another literal. That is why lines whose second piece is a flag begin with an explicit
// juce::String.
const char* flag (bool value) noexcept
{
    return value ? "1" : "0";
}

// Any value other than the two named ones reads as "Empty".
const char* truthText (ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth truth) noexcept
{
    using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
    return truth == Truth::RealPreview ? "RealPreview" : truth == Truth::AnalyticFallback ? "AnalyticFallback" : "Empty";
}
} // namespace

// Keeps a 10 pixel margin and anchors the panel to the bottom right. Bounds of 400 by 300 at the
// origin give W = 380 and H = 280, so the panel is 300 by 78 at (90, 212) and ends at (390, 290).
// It depends on the bounds alone, so it can be called without a visualizer.
WavetableAtlasVisualizer::MetricsOverlayLayout
WavetableAtlasVisualizer::makeMetricsOverlayLayout (juce::Rectangle<float> bounds) noexcept
{
    // Clamped at zero so that bounds narrower or lower than the two margins can't give a negative
    // size.
    const float W = std::max (bounds.getWidth() - 20.0f, 0.0f);
    const float H = std::max (bounds.getHeight() - 20.0f, 0.0f);
    const float pw = std::min (W, 300.0f);
    // The top 26 pixels of the usable height stay free before the 78 pixel cap applies. H = 60
    // gives a panel 34 high, and H = 20 gives 0 rather than -6.
    const float ph = std::min (H - std::min (H, 26.0f), 78.0f);
    MetricsOverlayLayout layout;
    layout.panel = {bounds.getX() + 10.0f + W - pw, bounds.getY() + 10.0f + H - ph, pw, ph};
    const auto& p = layout.panel;
    // Insets the text by 8 pixels on each side: the 300 by 78 panel leaves 284 by 62. A panel
    // thinner than 16 pixels gets a zero text size, not a negative one.
    layout.text = {juce::roundToInt (p.getX() + 8.0f), juce::roundToInt (p.getY() + 8.0f),
                   std::max (0, juce::roundToInt (p.getWidth() - 16.0f)),
                   std::max (0, juce::roundToInt (p.getHeight() - 16.0f))};
    return layout;
}

// Gives 22 fixed lines, up to three that appear when their text is set, and six more under
// instrumentation. Line positions therefore shift between calls, so look a value up by its key and
// not by its index.
juce::StringArray WavetableAtlasVisualizer::makeMetricsOverlayLines() const
{
    const auto& m = metrics;
    const auto truth = getEffectiveTruth();
    juce::StringArray lines;

    // Applies the same confidence rule as the snapshot, but to the current preview: an analytic
    // fallback that carries no confidence reads conf=0.20, not 0.00.
    lines.add (juce::String ("truth=") + truthText (truth) + "  conf=" +
               fixed (getShownConfidence (preview.truthConfidence, truth), 2) + "  profile=" + getRenderProfileLabel() +
               "  proj=" + m.projectionLabel);

    // A forced class is shown even when the profile is unusable, and the "*" added below tells it
    // apart from an analysed one. The record holds the class as an integer, hence the cast back to
    // the enum.
    const auto className = (m.structureProfileUsable || m.classForced)
                               ? ORLUNE::Visualization::Atlas::toDisplayText ((WavetableAtlasStructureClass)m.shownClass)
                               : juce::String ("Unavailable");
    auto classLine = "class=" + className + (m.classForced ? "*" : "") + "  sConf=" + fixed (m.confidence, 2) +
                     "  shell=" + fixed (m.shellWorthiness, 2) + "  cost=" + fixed (m.analysisCostMs, 3) + "ms";
    // Tests usability alone, so a forced class over an unusable profile shows both its starred
    // name and the failure reason.
    if (!m.structureProfileUsable)
        classLine << "  fail="
                  << ORLUNE::Visualization::Atlas::toDisplayText ((WavetableAtlasAnalysisFailureReason)m.failureReason);
    lines.add (classLine);

    lines.add ("policy=" + m.policyFamilyLabel + "  tmpl=" + m.policyTemplate + "  host=" + m.hostLabel +
               "  q=" + m.qualityLabel);
    lines.add ("hostMods=" + m.hostModifiers);

    // Per-feature flags, costs and host ownership take six lines, so they are added only when
    // instrumentation is on.
    if (presentation.instrumentation)
    {
        lines.add (juce::String ("presentation=") + m.presentationLabel + "  camV2=" + flag (m.cameraV2) +
                   "  stableFb=" + flag (m.stableFallback) + "  fit=" + flag (m.cameraFit) +
                   "  matV2=" + flag (m.materialV2) + "  sculptFb=" + flag (m.sculptedFallback) +
                   "  lite=" + flag (m.frontLite) + "  own=" + flag (m.runtimeOwnership));
        // Costs in this block use three decimals, because at two a cost of 0.004 ms would read as
        // 0.00.
        lines.add ("camFit occ=" + fixed (m.fitOccupancyX, 2) + "x" + fixed (m.fitOccupancyY, 2) +
                   "  scale=" + fixed (m.fitScaleX, 2) + "/" + fixed (m.fitScaleY, 2) +
                   "  fitMs=" + fixed (m.cameraFitMs, 3));
        lines.add ("material slices=" + juce::String (m.materialSlices) + "  drawMs=" + fixed (m.materialDrawMs, 3) +
                   "  avg=" + fixed (m.materialDrawMsAvg, 3));
        lines.add ("sculptFb ribs=" + juce::String (m.sculptedRibs) + "  drawMs=" + fixed (m.sculptedDrawMs, 3) +
                   "  avg=" + fixed (m.sculptedDrawMsAvg, 3));
        lines.add (juce::String ("frontLite hit=") + flag (m.frontLiteHit) + "  deferred=" + flag (m.frontLiteDeferred) +
                   "  builds=" + juce::String (m.frontLiteBuilds) + "  buildMs=" + fixed (m.frontLiteBuildMs, 3) +
                   "  avg=" + fixed (m.frontLiteBuildMsAvg, 3));
        lines.add (juce::String ("owner atlas=") + flag (m.hostOwnsAtlas) + "  prismTimer=" + flag (m.hostRuntimeActive) +
                   "  child=" + flag (m.atlasRuntimeActive) + "  hostSkip=" + flag (m.hostSkipped) +
                   "  hostSkipN=" + juce::String (m.hostSkipCount) + "  hiddenOrr=" +
                   juce::String (m.hiddenOrreryFrames) + "  hiddenMan=" + juce::String (m.hiddenMandalaFrames));
    }

    lines.add (juce::String ("showcase=") + flag (m.showcaseActive) + "  requested=" + flag (m.showcaseRequested) +
               "  legal=" + flag (m.showcaseLegal) + "  tier=" + m.showcaseTierLabel +
               "  shellOp=" + fixed (m.showcaseShellOpacity, 2) + "  motion=" + fixed (m.showcaseMotion, 2));
    lines.add (juce::String ("analyzer=") + flag (m.analyzerActive) + "  pane=" + flag (m.activeFramePaneShown) +
               "  ribbon=" + flag (m.frameRibbonShown) + "  field=" + flag (m.densityFieldShown) +
               "  micro=" + flag (m.microSpectrumShown));
    lines.add (juce::String ("shell=") + flag (m.shellActive) + "  partial=" + flag (m.partialShell) +
               "  premiumCam=" + flag (m.premiumCamera) + "  hero=" + flag (m.hero) + "  occ=" + flag (m.occupancy));
    lines.add (juce::String ("backdrop=") + flag (m.backdropActive) + "  hostBgMs=" + fixed (m.hostBackdropMs, 3) +
               "  avg=" + fixed (m.hostBackdropMsAvg, 3));
    // Left out altogether when there is no block text, so a missing "block=" line means an empty
    // reason; the emphasis and body labels disappear with it.
    if (m.policyBlock.isNotEmpty())
        lines.add ("block=" + m.policyBlock + "  emph=" + m.emphasisLabel + "  body=" + m.bodyLabel);
    if (m.showcaseWhy.isNotEmpty())
        lines.add ("showcaseWhy=" + m.showcaseWhy + "  legality=" + m.showcaseLegality);
    // The snapshot copies these profile figures whether or not the profile is usable, so numbers
    // can appear here while the class above reads "Unavailable".
    lines.add ("cont=" + fixed (m.continuity, 2) + "  rough=" + fixed (m.roughness, 2) + "  flat=" +
               fixed (m.flatness, 2) + "  delta=" + fixed (m.frameDelta, 2));
    lines.add ("zc=" + fixed (m.zeroCrossDensity, 2) + "  jitter=" + fixed (m.centroidJitter, 2) +
               "  out=" + fixed (m.outlierEnergy, 2) + "  vol=" + fixed (m.volatility, 2));
    lines.add ("corrM=" + fixed (m.correlationMean, 2) + "  corrMin=" + fixed (m.correlationMin, 2) +
               "  deriv=" + fixed (m.derivativeEnergy, 2) + "  crest=" + fixed (m.crestFactor, 2) +
               "  ent=" + fixed (m.entropy, 2));
    if (m.analysisReason.isNotEmpty())
        lines.add ("reason=" + m.analysisReason);
    lines.add ("paint=" + fixed (m.paintMs, 2) + "ms  avg=" + fixed (m.paintMsAvg, 2) +
               "ms  rebuilds=" + juce::String (m.projectionRebuilds) + "  slices=" + juce::String (m.projectedSliceCount));
    lines.add ("acq=" + fixed (m.acquireMs, 2) + "ms  policy=" + fixed (m.policyMs, 3) + "ms  cont=" +
               fixed (m.continuityMs, 3) + "ms  overlay=" + fixed (m.overlayMs, 2) + "ms");
    // The wake value comes from the cadence state, not from the metrics record, so it can be newer
    // than its neighbours on this line.
    lines.add ("shellQ=" + juce::String (m.shellQuads) + "  shellT=" + juce::String (m.shellTriangleCount) +
               "  depth=" + fixed (m.projectedDepth, 2) + "  wake=" + fixed (cadence.scanWake, 2));
    lines.add ("paneMs=" + fixed (m.paneMs, 2) + "  ribbonMs=" + fixed (m.ribbonMs, 2) + "  fieldMs=" +
               fixed (m.fieldMs, 2) + "  specMs=" + fixed (m.spectrumMs, 2));
    lines.add ("guard=" + m.guardState);
    lines.add ("degrade=" + m.degradeReasons);
    lines.add ("heavy=" + m.heavyFeatures);
    lines.add ("cadence=" + m.cadenceState);
    lines.add ("rebuild path=" + m.rebuildPath + "  shell=" + m.shellRebuildPath + "  density=" + m.densityRebuildPath);
    // Target telemetry is also read live and has no copy in the record that this text uses.
    const auto& t = targetTelemetry;
    lines.add ("scanV=" + fixed (t.scanVelocity, 2) + "  scanA=" + fixed (t.scanAcceleration, 2) +
               "  event=" + fixed (t.eventEnvelope, 2));
    // Runs the validity check again instead of using the stored displayPreviewValid, so it
    // reflects the resampled preview as it is now.
    lines.add ("warpV=" + fixed (t.warpVelocity, 2) + "  mutateV=" + fixed (t.mutateVelocity, 2) +
               "  hasPreview=" + flag (resampledPreview.isStructurallyValid()));
    return lines;
}

// Paints from back to front: fill, outline, text. Each setColour replaces the one before, so every
// draw call must directly follow its own colour.
void WavetableAtlasVisualizer::drawMetricsOverlay (juce::Graphics& g, const WavetableAtlasViewport& viewport)
{
    // Uses the full viewport bounds, not its content rectangle, so the panel keeps its corner
    // whatever the analyzer layout does.
    const auto layout = makeMetricsOverlayLayout (viewport.bounds);
    // Alpha 0x9E is 158 of 255, about 62% black, so the scene still shows through; the outline
    // below is about 8% white and the text about 88%.
    g.setColour (juce::Colour (0x9E000000u));
    g.fillRoundedRectangle (layout.panel, 6.0f);
    g.setColour (juce::Colour (0x14FFFFFFu));
    g.drawRoundedRectangle (layout.panel, 6.0f, 1.0f);

    g.setColour (juce::Colour (0xE0FFFFFFu));
    g.setFont (juce::Font (11.0f, juce::Font::plain));
    g.drawFittedText (makeMetricsOverlayLines().joinIntoString ("\n"), layout.text, juce::Justification::topLeft, 14);
}
} // namespace orlune::ui
