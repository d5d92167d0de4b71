/*
 * Keeps the dock's copies of one slot's state and sample, switches between strip and open column,
 * lays the column out and paints the strip. refreshFromProcessor fills slotState and currentAsset,
 * effectiveFacts merges them into the values the open view shows, and resized cuts the rectangles
 * drawOpenDock paints into. A press on the dock opens it and the close button shuts it, both
 * through setCollapsed, which sets the flag before the layout because resized reads it.
 */
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/sample/SampleAdvancedDock.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Rectangle;
using OrluneUI::withAlphaByte;

namespace
{
const juce::String closeDockTooltip ("Close advanced dock");

// A colour enabled components draw at full strength and disabled ones at 0.36.
float dockEnabledFactor (const juce::Component& component) noexcept
{
    return component.isEnabled() ? 1.0f : 0.36f;
}
} // namespace

SampleAdvancedDock::SampleAdvancedDock (MirewhelpAudioProcessor& p, juce::AudioProcessorValueTreeState& s)
    : processor (p)
    , state (s)
{
    setWantsKeyboardFocus (false);
    // addChildComponent leaves the button hidden, which matches the collapsed start state;
    // setCollapsed shows it later.
    addChildComponent (closeDockButton);
    closeDockButton.setLookAndFeel (&dockLookAndFeel);
    closeDockButton.addListener (this);
    closeDockButton.setButtonText ({});
    closeDockButton.setTooltip (closeDockTooltip);
    refreshFromProcessor();
}

SampleAdvancedDock::~SampleAdvancedDock()
{
    // The button lets go of the listener and the member look and feel while all of them still
    // exist, so the teardown doesn't hang on the order in which the members are declared.
    closeDockButton.removeListener (this);
    closeDockButton.setLookAndFeel (nullptr);
}

void SampleAdvancedDock::setCollapsed (bool shouldBeCollapsed)
{
    if (shouldBeCollapsed == collapsed)
        return;
    collapsed = shouldBeCollapsed;
    closeDockButton.setVisible (!collapsed);
    closeDockButton.setButtonText ({});
    closeDockButton.setTooltip (closeDockTooltip);
    // The flag alone changes no bounds, so the layout is run by hand. The callback comes last: an
    // owner that resizes the dock from it finds the new state in place.
    resized();
    repaint();
    if (onCollapsedChanged)
        onCollapsedChanged (collapsed);
}

void SampleAdvancedDock::mouseDown (const juce::MouseEvent&)
{
    // The slot is reported on a press in the open dock too, while the press itself can only open,
    // not close.
    if (onSlotSelected)
        onSlotSelected (slot);
    if (collapsed)
        setCollapsed (false);
}

void SampleAdvancedDock::buttonClicked (juce::Button* button)
{
    // The button is visible only while the dock is open, so this toggle closes it.
    if (button == &closeDockButton)
        setCollapsed (!collapsed);
}

void SampleAdvancedDock::refreshFromProcessor()
{
    const auto previous = slotState;
    const auto previousAsset = currentAsset;
    slotState = processor.getSampleSlotUIState (slot);
    // The slot member is public and can bypass the clamp in setSlot, so a number other than 1 or 2
    // gives no sample here. The shared pointer keeps the sample alive for painting even if the
    // slot publishes another one meanwhile.
    currentAsset = (slot == 1 || slot == 2) ? processor.sampleSlots().publication (slot).snapshot() : nullptr;
    // The popup refreshes 18 times a second; the dock shows only the slot's state and asset.
    if (currentAsset != previousAsset || slotState.revision != previous.revision || slotState.status != previous.status
        || slotState.displayName != previous.displayName || slotState.message != previous.message)
        repaint();
}

juce::String SampleAdvancedDock::statusText() const
{
    // effectiveFacts, fileText, dockStatusColour and the INFO section test the same numbers, so
    // renumbering the statuses touches them as well.
    switch ((int)slotState.status)
    {
    case 0:
        return "Empty";
    case 1:
        return "Loading";
    case 2:
        return "Loaded";
    case 3:
        return "Missing";
    case 4:
        return "Error";
    default:
        return {};
    }
}

SampleAdvancedDock::EffectiveFacts SampleAdvancedDock::effectiveFacts() const
{
    // Length, rate and channels fall back to the asset one by one, so the result can mix both
    // sources: a slot with length 0 and rate 48000 beside an asset of 96000 samples gives 96000 at
    // 48000, or 2 s.
    EffectiveFacts facts;
    const auto* asset = currentAsset.get();
    if (slotState.lengthSamples > 0)
        facts.length = slotState.lengthSamples;
    else if (asset != nullptr && asset->lengthSamples > 0)
        facts.length = asset->lengthSamples;

    if (slotState.sourceSampleRate > 0.0)
        facts.sampleRate = slotState.sourceSampleRate;
    else if (asset != nullptr && asset->sampleRate > 0.0)
        facts.sampleRate = asset->sampleRate;

    if (slotState.numChannels > 0)
        facts.channels = slotState.numChannels;
    else if (asset != nullptr)
        facts.channels = asset->numChannels;

    // hasAudio vouches for a positive length and rate, which markerTimeText relies on for its
    // division. hasTrace adds that currentAsset is not null, which drawWaveAnalysis needs before
    // it reads the asset.
    facts.hasAudio = (int)slotState.status == 2 && facts.length > 0 && facts.sampleRate > 0.0 && facts.channels > 0;
    facts.hasTrace = facts.hasAudio && asset != nullptr;
    return facts;
}

void SampleAdvancedDock::resized()
{
    if (collapsed)
    {
        // The section rectangles keep their last open values here; the closed strip reads none of
        // them.
        closeDockButton.setBounds (0, 0, 0, 0);
        return;
    }

    // At the open width of 252 the content is 236 wide, the close column starts at x 210 and the
    // 28 px button lands at x 213, y 17.
    const int W = juce::jmax (0, getWidth() - 16);
    const int H = juce::jmax (0, getHeight() - 16);
    Rectangle<int> content (8, 8, W, H);

    auto header = content.removeFromTop (juce::jmin (H, 46));
    const auto closeColumn = header.removeFromRight (juce::jmin (W, 34));
    closeDockButton.setBounds (closeColumn.getX() + (closeColumn.getWidth() - 28) / 2,
                               closeColumn.getY() + (closeColumn.getHeight() - 28) / 2, 28, 28);
    headerArea = header;

    const auto nextSection = [&content] (int height)
    {
        // removeFromTop takes no more than is left, so in a low dock the lower sections shrink to
        // nothing. Header, sections and gaps use 526 px; the analyzer gets the rest and needs 64,
        // so it shows from a dock height of 606.
        content.removeFromTop (7);
        return content.removeFromTop (height);
    };
    viewStatusArea = nextSection (56);
    navReadoutArea = nextSection (48);
    editStateArea = nextSection (58);
    // Room for the table header and all four marker rows.
    markersArea = nextSection (134);
    infoArea = nextSection (142);
    content.removeFromTop (7);
    analyzerArea = content;
}

void SampleAdvancedDock::paint (juce::Graphics& g)
{
    // The style is synced with this component before either branch reads material() or
    // lightShell().
    SamplerStyle::syncFromComponent (*this);
    if (collapsed)
        drawClosedStrip (g);
    else
        drawOpenDock (g);
}

void SampleAdvancedDock::drawClosedStrip (juce::Graphics& g)
{
    const auto& m = SamplerStyle::material();
    const float w = (float)getWidth(), h = (float)getHeight();

    SamplerStyle::fillHardwarePanel (g, {1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f)}, 9.0f,
                                     0.88f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x0B));
    g.fillRoundedRectangle ({3.0f, 3.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 6.0f)}, 7.0f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x63));
    g.drawLine (10.0f, 2.5f, w - 10.0f, 2.5f, 1.15f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x28));
    g.drawRoundedRectangle ({1.75f, 1.75f, juce::jmax (0.0f, w - 3.5f), juce::jmax (0.0f, h - 3.5f)}, 9.0f, 1.0f);

    // In a 34 px strip at least 50 px high the glyph box starts at x 6, y 14 and ends at y 36,
    // above the letter's box at 48.
    const Rectangle<float> glyphArea (1.0f + (w - 2.0f - 22.0f) / 2.0f,
                                      1.0f + (juce::jmin (h - 2.0f, 48.0f) - 22.0f) / 2.0f, 22.0f, 22.0f);
    OrluneIconography::drawGlyph (g, glyphArea, OrluneIconography::GlyphArchetype::dockOpen, m.warmAccentHot, 0.78f, 0.0f);

    // The slot's letter reads on the strip's top, deepened where the accent is too pale there.
    const auto tint = withAlphaByte (m.warmAccentHot, 0x0B);
    // The letter has to reach its contrast on two backgrounds, each with the tint of the fill
    // above laid over it.
    const auto top = SamplerStyle::lightShell() ? m.lightPanelHigh : m.panelTop;
    const auto below = SamplerStyle::lightShell() ? m.lightPanelHigh.interpolatedWith (m.lightPanelLow, 0.28f) : m.panelBody;
    g.setColour (OrluneUI::inkReaching (withAlphaByte (m.warmAccentHot, 0xDB), {top.overlaidWith (tint), below.overlaidWith (tint)},
                                        OrluneUI::inkContrastFor (10.5f, true)));
    g.setFont (SamplerStyle::font (10.5f, true));
    g.drawText (slot == 2 ? "B" : "A", Rectangle<float> (0.0f, 48.0f, w, 22.0f), juce::Justification::centred, false);

    const int cx = getWidth() / 2, cy = getHeight() / 2;
    juce::Graphics::ScopedSaveState saved (g);
    // A quarter turn to the left about the centre makes the text read upwards. Its box is h wide
    // and w high, so once turned it covers the strip.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, (float)cx, (float)cy));
    g.setColour (withAlphaByte (SamplerStyle::text(), 0xAD));
    g.setFont (SamplerStyle::font (12.0f, true));
    g.drawText ("ADVANCED DOCK", Rectangle<float> (h, w).withCentre ({(float)cx, (float)cy}),
                juce::Justification::centred, false);
}

void SampleAdvancedDock::DockLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                const juce::Colour&, bool highlighted, bool down)
{
    if (!button.isVisible() || !(highlighted || down))
        return;
    SamplerStyle::syncFromComponent (button);
    // A press outweighs hovering, and a disabled button scales the result: 0.16 * 0.36 gives an
    // alpha of about 0.058.
    const float k = down ? 0.16f : 0.09f;
    g.setColour (SamplerStyle::material().warmAccentHot.withAlpha (k * dockEnabledFactor (button)));
    g.fillEllipse (2.0f, 2.0f, (float)button.getWidth() - 4.0f, (float)button.getHeight() - 4.0f);
}

juce::Font SampleAdvancedDock::DockLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return SamplerStyle::font (juce::jlimit (10.0f, 12.0f, 0.42f * (float)buttonHeight), true);
}

void SampleAdvancedDock::DockLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                                          bool highlighted, bool down)
{
    if (!button.isVisible())
        return;
    SamplerStyle::syncFromComponent (button);
    // The button's own text stays empty and a glyph is drawn in its place, 22 px square and
    // centred, which leaves 3 px on each side of the 28 px button.
    const float intensity = (down ? 1.0f : (highlighted ? 0.95f : 0.78f)) * dockEnabledFactor (button);
    const Rectangle<float> area ((float)(button.getWidth() - 22) / 2.0f, (float)(button.getHeight() - 22) / 2.0f,
                                 22.0f, 22.0f);
    OrluneIconography::drawGlyph (g, area, OrluneIconography::GlyphArchetype::dockClose, SamplerStyle::material().warmAccentHot,
                                  intensity, 0.0f);
}
