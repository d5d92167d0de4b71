// The page's theme: lane control colours, the visualizers' materials and the page drawing.
#include "ui/mutation/RD_Panel.h"

#include "ui/mutation/RDLocalPalette.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

namespace
{
// The seed's own shifted bits enter the mix, so the order of the colours counts as well as their
// values. Unsigned overflow simply wraps.
uint64_t combine (uint64_t seed, juce::Colour c) noexcept
{
    return seed ^ ((uint64_t)c.getARGB() + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Stands for the materials when deciding whether the visualizers need them again. A colour they
// come to depend on must join this list, or a change to it alone won't reach them. The light flag
// picks the starting seed, so equal colours still differ between light and dark.
uint64_t visualizerThemeSignature (const OrluneUI::ThemeMaterials& m) noexcept
{
    uint64_t seed = isRDLightTheme (m) ? 0x6c1b0e5a2f9d3c47ull : 0x1d7e4b3a95c2f068ull;
    const auto& d = m.display;
    const auto& v = m.oscillatorVisuals;
    for (const auto& c : {m.shell.background, m.forge.shell.background, d.bezel, d.screenDeep, d.screen,
                          d.screenTintTop, d.screenTintBottom, d.gridMinor, v.accent, v.displayAccent, v.outline,
                          v.analogTrace, v.analogTraceAlt, v.atlasTrace, v.atlasTraceAlt, v.forgeTrace,
                          v.forgeTraceAlt, v.sampleTrace, v.sampleTraceAlt})
        seed = combine (seed, c);
    return seed;
}

// Everything the page's own drawing reads besides its size: the palette and the light flag.
uint64_t backgroundSignature (const RDLocalPalette& p, bool light) noexcept
{
    // Keep this list in step with drawPage: a colour drawn there but absent here would leave an
    // outdated pageImage on screen after a theme change.
    uint64_t seed = light ? 0x2f6b0d3e8a1c5947ull : 0x5a3c91e7d2048b6full;
    for (const auto& c : {p.pageGradientTop, p.pageBackground, p.pageGridLine, p.laneGradientTop, p.laneGradientBottom,
                          p.laneOutline, p.laneShadow, p.displayGradientTop, p.displayGradientBottom, p.displayOutline,
                          p.controlStripFill, p.controlStripOutline, p.controlStripDivider})
        seed = combine (seed, c);
    return seed;
}

// Takes alpha as 0..255; the cast selects JUCE's byte overload instead of the 0..1 float one. For
// example, 0x6b is 107, about 42 % opaque.
juce::Colour alphaByte (juce::Colour c, int a) noexcept
{
    return c.withAlpha ((juce::uint8)a);
}
} // namespace

// Runs inside paint, so setters used here must stay quiet when nothing changes, or painting would
// keep requesting repaints. JUCE's setColour notifies the component only if the stored colour
// differs.
void RD_Panel::refreshThemedPresentation()
{
    const auto& materials = resolveRDThemeMaterials (*this);
    const auto palette = makeRDLocalPalette (materials);
    syncSharedLookAndFeel (materials);

    updateModeButtonStates();
    for (int i = 0; i < 2; ++i)
    {
        auto& controls = lane (i);
        setRDButtonColours (controls.mutateButton, palette.actionButton, palette.actionButtonText);

        controls.titleLabel.setColour (juce::Label::textColourId, palette.laneTitleText);
        for (auto* label : {&controls.algoLabel, &controls.amountLabel, &controls.waveLabel, &controls.semiLabel,
                            &controls.fineLabel})
            label->setColour (juce::Label::textColourId, palette.captionText);
        for (auto* label : {&controls.secondaryTitleLabel, &controls.secondaryLabel1, &controls.secondaryLabel2,
                            &controls.secondaryLabel3})
            label->setColour (juce::Label::textColourId, palette.secondaryText);

        controls.modeBox.setColour (juce::ComboBox::backgroundColourId, palette.comboBackground);
        controls.modeBox.setColour (juce::ComboBox::textColourId, palette.comboText);
        controls.modeBox.setColour (juce::ComboBox::outlineColourId, palette.comboOutline);
        controls.modeBox.setColour (juce::ComboBox::arrowColourId, palette.comboArrow);
    }
    updateZOZFluxButtonVisuals (lane1);
    updateZOZFluxButtonVisuals (lane2);
    updateAutoMutateButtonVisuals (lane1);
    updateAutoMutateButtonVisuals (lane2);
}

void RD_Panel::refreshVisualizerThemeMaterials()
{
    const auto& materials = resolveRDThemeMaterials (*this);
    const auto signature = visualizerThemeSignature (materials);
    // The separate flag makes the first call go through whatever the signature is, since 0 is a
    // possible hash too.
    if (themeSignatureValid && signature == themeSignature)
        return;
    themeSignature = signature;
    themeSignatureValid = true;
    // Empty slots are skipped while the signature is already stored, so a visualizer created later
    // gets its materials here only after themeSignatureValid is cleared or the theme changes.
    for (auto& visualizer : visualizers)
        if (visualizer != nullptr)
            visualizer->applyThemeMaterials (materials);
}

void RD_Panel::paint (juce::Graphics& g)
{
    // JUCE paints a component before its children, so the colours set here already apply to the
    // controls in this same pass.
    refreshThemedPresentation();
    const auto& materials = resolveRDThemeMaterials (*this);
    const auto p = makeRDLocalPalette (materials);
    const bool light = isRDLightTheme (materials);
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The page's drawing depends only on its size, the pixel scale and the palette: it is drawn
    // once into an image at the device's resolution and copied on every paint.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At scale 1.5 an 800 by 600 page gets a 1200 by 900 image. The lower limit of 1 keeps a tiny
    // page at a small scale from asking for an empty image.
    const juce::Point<int> imageSize (juce::jmax (1, juce::roundToInt ((float)getWidth() * pixelScale)),
                                      juce::jmax (1, juce::roundToInt ((float)getHeight() * pixelScale)));
    const auto key = backgroundSignature (p, light);
    if (pageImage.isNull() || pageImage.getBounds().getBottomRight() != imageSize || key != pageImageKey)
    {
        // An RGB image has no alpha, so a translucent page background needs ARGB to let what lies
        // behind show through.
        pageImage = juce::Image (p.pageBackground.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, imageSize.x,
                                 imageSize.y, true);
        juce::Graphics into (pageImage);
        // drawPage works in the page's own units; this transform maps them to the image's pixels.
        into.addTransform (juce::AffineTransform::scale (pixelScale));
        drawPage (into, p, light);
        pageImageKey = key;
    }
    // With equal sizes the image is copied as it is. Otherwise it is shrunk by the scale the
    // context will apply again: 1200 pixels at 1.5 cover 800 units, which land on 1200 device
    // pixels.
    if (imageSize == getLocalBounds().getBottomRight())
        g.drawImageAt (pageImage, 0, 0);
    else
        g.drawImageTransformed (pageImage, juce::AffineTransform::scale (1.0f / pixelScale));
}

void RD_Panel::drawPage (juce::Graphics& g, const RDLocalPalette& p, bool light) const
{
    const int width = getWidth(), height = getHeight();

    g.fillAll (p.pageBackground);
    g.setGradientFill (juce::ColourGradient (p.pageGradientTop, (float)width / 2.0f, 0.0f, p.pageBackground,
                                             (float)width / 2.0f, (float)height, false));
    g.fillRect (0, 0, width, height);

    // The guide lines keep 18 units clear at top and bottom, so a page of height 36 or less has no
    // room for them.
    if (height - 18 > 18)
    {
        g.setColour (p.pageGridLine);
        for (int x = 18; x < width; x += 36)
            g.fillRect (x, 18, 1, height - 36);
    }

    const float w = juce::jmax ((float)width - 20.0f, 0.0f), h = juce::jmax ((float)height - 20.0f, 0.0f);
    const float half = w / 2.0f;
    // At width 1020, w is 1000 and half 500: the lanes span 18 to 502 and 518 to 1002, leaving 18
    // units at each side and 16 between them.
    const juce::Rectangle<float> lanes[] = {{18.0f, 18.0f, juce::jmax (half - 16.0f, 0.0f), juce::jmax (h - 16.0f, 0.0f)},
                                            {half + 18.0f, 18.0f, juce::jmax (w - half - 16.0f, 0.0f),
                                             juce::jmax (h - 16.0f, 0.0f)}};
    for (const auto& r : lanes)
    {
        if (r.isEmpty())
            continue; // a page too small for its margins has no lanes to frame
        g.setColour (p.laneShadow);
        g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 6.0f);
        g.setGradientFill (juce::ColourGradient (p.laneGradientTop, r.getCentreX(), r.getY(), p.laneGradientBottom,
                                                 r.getCentreX(), r.getBottom(), false));
        g.fillRoundedRectangle (r, 6.0f);
        g.setColour (p.laneOutline);
        g.drawRoundedRectangle (r, 6.0f, 1.0f);

        const float iw = juce::jmax (r.getWidth() - 20.0f, 0.0f), ih = juce::jmax (r.getHeight() - 20.0f, 0.0f);
        const float ix = r.getX() + 10.0f, iy = r.getY() + 10.0f;
        // The well gives up 132 units at the bottom for the controls and shrinks to nothing, never
        // below, in a short lane. With ih at 400 it is 268 high.
        const float dh = ih - juce::jmin (ih, 132.0f);
        const juce::Rectangle<float> well (ix, iy, iw, dh);
        g.setGradientFill (juce::ColourGradient (p.displayGradientTop, well.getCentreX(), well.getY(),
                                                 p.displayGradientBottom, well.getCentreX(), well.getBottom(), false));
        g.fillRoundedRectangle (well, 3.0f);
        g.setColour (p.displayOutline);
        g.drawRoundedRectangle (well, 3.0f, 1.0f);
        g.setColour (alphaByte (p.laneOutline, light ? 0x6b : 0x0a));
        g.drawRoundedRectangle ({ix + 1.0f, iy + 1.0f, juce::jmax (iw - 2.0f, 0.0f), juce::jmax (dh - 2.0f, 0.0f)}, 2.0f,
                                1.0f);

        const float sh = light ? 122.0f : 108.0f;
        // The strip hangs from the bottom edge: with ih at 400 it starts 278 below iy in the light
        // theme and 292 in the dark, 10 or 24 under the well. If ih is smaller than sh, it starts
        // at iy and takes the whole height.
        const float st = iy + juce::jmax (ih - sh, 0.0f);
        const juce::Rectangle<float> strip (ix, st, iw, juce::jmin (sh, ih));
        g.setColour (p.controlStripFill);
        g.fillRoundedRectangle (strip, 2.5f);
        g.setColour (p.controlStripOutline);
        g.drawRoundedRectangle (strip, 2.5f, 1.0f);
        g.setColour (p.controlStripDivider);
        g.drawLine (ix, st, ix + iw, st, 1.0f);
    }
}
