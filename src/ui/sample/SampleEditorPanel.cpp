/*
 * Runs the popup that edits both sample slots. setActiveSlot is the one place that changes the
 * selection: keys, header buttons, both bays and the dock all come to it, so the bays, the dock
 * and the button lights stay in step. While the popup is open, a timer polls the processor through
 * the bays and the dock. resized and paintFace work out the same header geometry separately, so a
 * number changed in one must be changed in the other. paintFace draws into a cached layer whose
 * key paint builds.
 */
#include "ui/sample/SampleEditorPanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/sample/SamplerStyle.h"

using juce::Colour;
using juce::Rectangle;
using OrluneUI::withAlphaByte;

namespace
{
// applyButtonStyle stores the flag on the button under this name and drawButtonBackground reads it
// back, since the look-and-feel is handed only a juce::Button.
const juce::Identifier chromeStrongProperty ("orluneStrong");

juce::Font headerButtonFont (float buttonHeight)
{
    return SamplerStyle::font (juce::jlimit (11.0f, 13.0f, 0.42f * buttonHeight), true);
}

} // namespace

SampleEditorPanel::SampleEditorPanel (MirewhelpAudioProcessor& p, juce::AudioProcessorValueTreeState& s)
    : processor (p)
    , state (s)
    , bayA (p, s, 1)
    , bayB (p, s, 2)
    , advancedDock (p, s)
{
    setWantsKeyboardFocus (true);
    setVisible (false);

    // applyButtonStyle copies colours out of the material, so the sync has to come first.
    SamplerStyle::syncFromComponent (*this);
    snapZeroToggle.setClickingTogglesState (true);
    snapZeroToggle.setToggleState (true, juce::dontSendNotification);
    for (auto* button : headerButtons)
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        applyButtonStyle (*button, button == &oscAButton || button == &oscBButton);
    }

    addAndMakeVisible (bayA);
    addAndMakeVisible (bayB);
    addAndMakeVisible (advancedDock);

    for (auto* bay : {&bayA, &bayB})
        bay->waveformEditor.readoutHost = this;
    bayA.onSlotSelected = [this] (int slot) { setActiveSlot (slot); };
    bayB.onSlotSelected = [this] (int slot) { setActiveSlot (slot); };
    advancedDock.onCollapsedChanged = [this] (bool)
    {
        // The dock changes width while the panel keeps its size, so JUCE won't call resized by
        // itself.
        resized();
        repaint();
    };
    advancedDock.onSlotSelected = [this] (int slot) { setActiveSlot (slot); };
    advancedDock.setSnapToZero (snapToZero);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.sample", juce::String());
    addChildComponent (*helpHotspot);

    setActiveSlot (1);
}

SampleEditorPanel::~SampleEditorPanel()
{
    bayA.cancelActiveGesture();
    bayB.cancelActiveGesture();
    stopTimer();
    // If the popup is still showing, this triggers visibilityChanged, which passes the hiding on
    // to the bays. That works here because the members are still alive and a virtual call in a
    // destructor resolves to this class's version.
    setVisible (false);
    for (auto* button : headerButtons)
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

void SampleEditorPanel::applyButtonStyle (juce::Button& button, bool strong)
{
    const auto& m = SamplerStyle::material();
    button.setLookAndFeel (&chromeLookAndFeel);
    button.getProperties().set (chromeStrongProperty, strong);
    button.setColour (juce::TextButton::buttonColourId, m.panelBody);
    button.setColour (juce::TextButton::buttonOnColourId, withAlphaByte (m.warmAccent, 0x3D));
    button.setColour (juce::TextButton::textColourOffId, withAlphaByte (juce::Colours::white, strong ? 0xE0 : 0xB2));
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

void SampleEditorPanel::setActiveSlot (int slot)
{
    // Out-of-range numbers settle on the nearest slot: 0 selects 1 and 7 selects 2.
    activeSlot = juce::jlimit (1, 2, slot);
    bayA.setActive (activeSlot == 1);
    bayB.setActive (activeSlot == 2);
    advancedDock.setSlot (activeSlot);
    for (auto* button : {&oscAButton, &oscBButton})
    {
        // A click must not flip the light by itself; only the selection may. The comparison below
        // lights the matching button: for slot 2, OSC A gives true == false, so off, and OSC B
        // gives false == false, so on.
        button->setClickingTogglesState (false);
        button->setToggleState ((button == &oscAButton) == (activeSlot == 1), juce::dontSendNotification);
    }
    repaint();
}

void SampleEditorPanel::open (int slot)
{
    // JUCE gives keyboard focus only to a component that is showing, so this has to come before
    // grabKeyboardFocus at the end.
    setVisible (true);
    toFront (true);
    advancedDock.setCollapsed (true);
    setActiveSlot (slot);
    repaint();
    bayA.refreshFromProcessor();
    bayB.refreshFromProcessor();
    advancedDock.refreshFromProcessor();
    startTimerHz (18);
    grabKeyboardFocus();
}

void SampleEditorPanel::closePanel()
{
    // With a callback set, the cancelling, the timer stop and the hiding below don't run, so
    // whoever sets it takes those on.
    if (onClose)
    {
        onClose();
        return;
    }
    bayA.cancelActiveGesture();
    bayB.cancelActiveGesture();
    stopTimer();
    setVisible (false);
}

bool SampleEditorPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        closePanel();
        return true;
    }
    switch (key.getTextCharacter())
    {
    case 'A':
    case 'a':
        setActiveSlot (1);
        return true;
    case 'B':
    case 'b':
        setActiveSlot (2);
        return true;
    case 'F':
    case 'f':
        // Goes through the button so that it flashes as if pressed. JUCE delivers the click
        // asynchronously, and buttonClicked then fits both bays.
        fitButton.triggerClick();
        return true;
    default:
        return false;
    }
}

void SampleEditorPanel::buttonClicked (juce::Button* button)
{
    if (button == &samplerButton || button == &closeButton)
        closePanel();
    else if (button == &oscAButton)
        setActiveSlot (1);
    else if (button == &oscBButton)
        setActiveSlot (2);
    else if (button == &snapZeroToggle)
    {
        // JUCE has already flipped the toggle when the listener is called, so this reads the new
        // state.
        snapToZero = snapZeroToggle.getToggleState();
        bayA.waveformEditor.snapToZeroCrossings = snapToZero;
        bayB.waveformEditor.snapToZeroCrossings = snapToZero;
        advancedDock.setSnapToZero (snapToZero);
    }
    else if (button == &fitButton)
    {
        bayA.fitWaveform();
        bayB.fitWaveform();
    }
}

void SampleEditorPanel::timerCallback()
{
    bayA.refreshFromProcessor();
    bayB.refreshFromProcessor();
    advancedDock.refreshFromProcessor();
}

void SampleEditorPanel::visibilityChanged()
{
    bayA.visibilityChanged();
    bayB.visibilityChanged();
}

void SampleEditorPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // 18 px stay free on either side, and the header is at most 46 px high. For a popup of 1000 x
    // 600, W is 964 and H is 46; the examples below use that size.
    const int W = juce::jmax (0, w - 36);
    const int H = juce::jmax (0, juce::jmin (h - 24, 46));

    // Header buttons: SAMPLER from the left, the rest from the right, each in its slot.
    Rectangle<int> row (20, 20, W, juce::jmax (0, H - 16));
    // Each button is 4 px narrower than its slot. The row starts at x 20 and is W wide, so X ends
    // at 980, 2 px inside the header plate, just as SAMPLER starts 2 px inside it.
    const auto place = [] (juce::Button& button, Rectangle<int> slot)
    { button.setBounds (slot.withWidth (slot.getWidth() < 5 ? 0 : slot.getWidth() - 4)); };
    place (samplerButton, row.removeFromLeft (juce::jmin (W, 112)));
    place (closeButton, row.removeFromRight (38));
    row.removeFromRight (8);
    place (fitButton, row.removeFromRight (54));
    row.removeFromRight (6);
    place (snapZeroToggle, row.removeFromRight (106));
    row.removeFromRight (14);
    place (oscBButton, row.removeFromRight (70));
    row.removeFromRight (6);
    place (oscAButton, row.removeFromRight (70));

    if (helpHotspot != nullptr)
    {
        // The right edge of paintFace's title box: 32 + 936 - 432 = 536. OSC A starts at 612, so
        // the 24 px hotspot goes to x 562, centred in between, and to y 23, centred on the header
        // plate. Once the title box reaches OSC A, the hotspot gets empty bounds instead.
        const int titleEnd = 32 + (W - 28) - juce::jmin (juce::jmax (W - 28 - 122, 0), 432);
        const int oscAX = oscAButton.getX();
        if (titleEnd < oscAX)
            helpHotspot->setBounds ((titleEnd + oscAX) / 2 - 12, H / 2, 24, 24);
        else
            helpHotspot->setBounds ({});
        if (helpModeActive)
            helpHotspot->toFront (false);
    }

    // The height below the header goes first to the gap, then to 28 px kept free for the floor
    // strip, and the body takes the rest. 600 - 24 - 46 leaves 530, so the body starts at 68, is
    // 492 high and ends at 560, just above the strip at 566.
    const int spare = juce::jmax (0, h - 24 - H);
    const int gap = juce::jmin (spare, 10);
    const int bodyY = 12 + H + gap;
    const int bodyHeight = (spare - gap) - juce::jmin (spare - gap, 28);

    // The open dock runs from x 730 to 982 and leaves the bays 702 px; collapsed, it leaves them
    // 920.
    const int dockWidth = juce::jmin (advancedDock.collapsed ? 34 : 252, W);
    advancedDock.setBounds (18 + W - dockWidth, bodyY, dockWidth, bodyHeight);

    const int bayWidth = W - dockWidth - juce::jmin (W - dockWidth, 10);
    // Halves the body less a 10 px gap: 492 gives 241 each. Bay B takes the remainder, so an odd
    // height gives it the extra pixel. In a body of 10 px or less bay A gets 0.
    const int firstHeight = juce::jmax (0, juce::jmin ((bodyHeight - 10) / 2, bodyHeight));
    const int bayGap = juce::jmin (bodyHeight - firstHeight, 10);
    bayA.setBounds (18, bodyY, bayWidth, firstHeight);
    bayB.setBounds (18, bodyY + firstHeight + bayGap, bayWidth, bodyHeight - firstHeight - bayGap);
}

void SampleEditorPanel::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    // The face changes only with the size and the palette: it is drawn once and copied.
    const auto& m = SamplerStyle::material();
    // A 32-bit FNV-1a hash over the material's raw bytes represents the palette. It tracks only
    // values held in the struct itself: a field that pointed to its data would count by address,
    // and a change behind it would go unseen.
    std::uint32_t paletteHash = 2166136261u;
    const auto* bytes = reinterpret_cast<const unsigned char*> (&m);
    for (std::size_t i = 0; i < sizeof (m); ++i)
        paletteHash = (paletteHash ^ bytes[i]) * 16777619u;
    OrluneUI::LayerKey key;
    // Whatever paintFace reads that can change must be in this key, or the cached image goes
    // stale. The selected slot isn't in it, so the face can't show the selection.
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)SamplerStyle::lightShell()).add (paletteHash);
    faceCache.draw (g, key, getLocalBounds().toFloat(), [this] (juce::Graphics& layer) { paintFace (layer); });
}

void SampleEditorPanel::paintFace (juce::Graphics& g)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const float w = (float)getWidth(), h = (float)getHeight();
    const float W2 = juce::jmax (0.0f, w - 26.0f), H2 = juce::jmax (0.0f, h - 26.0f);
    const float W = juce::jmax (0.0f, w - 36.0f), H = juce::jmax (0.0f, juce::jmin (h - 24.0f, 46.0f));
    const auto positive = [] (float v) { return juce::jmax (0.0f, v); };

    // Backdrop.
    if (light)
        SamplerStyle::fillVerticalGradient (g, getLocalBounds().toFloat(),
                           {{0.0, m.lightBackdropTop},
                            {0.44, m.lightBackdropTop.interpolatedWith (m.lightBackdropBottom, 0.28f)},
                            {1.0, m.lightBackdropBottom}},
                           0.0f);
    else
        SamplerStyle::fillVerticalGradient (g, getLocalBounds().toFloat(),
                           {{0.0, m.panelDeep},
                            {0.36, withAlphaByte (m.panelMid, 0xEB)},
                            {0.78, m.panelDeep},
                            {1.0, m.panelLow}},
                           0.0f);

    SamplerStyle::fillHardwarePanel (g, {5.0f, 5.0f, positive (w - 10.0f), positive (h - 10.0f)}, 15.0f, 0.92f);

    // Inner well.
    const Rectangle<float> well (13.0f, 13.0f, W2, H2);
    if (light)
    {
        SamplerStyle::fillVerticalGradient (g, well,
                           {{0.0, m.lightWellTop}, {0.52, withAlphaByte (m.lightPanelLow, 0xEB)}, {1.0, m.lightWellBottom}},
                           12.0f);
        g.setColour (withAlphaByte (m.lightEdge, 0x47));
        g.drawRoundedRectangle ({13.5f, 13.5f, positive (W2 - 1.0f), positive (H2 - 1.0f)}, 12.0f, 1.0f);
    }
    else
    {
        SamplerStyle::fillVerticalGradient (g, well,
                           {{0.0, m.panelBody.darker (0.08f)},
                            {0.52, withAlphaByte (m.panelLow, 0xF5)},
                            {1.0, m.panelDeep.darker (0.08f)}},
                           12.0f);
    }

    SamplerStyle::drawSilkGrainHexTexture (g, {17.0f, 17.0f, positive (W2 - 8.0f), positive (H2 - 8.0f)}, m.coolAccent,
                                           m.hexTextureStrength, 16.0f);

    g.setColour (withAlphaByte (m.shadowTint, light ? 0x2E : 0x6B));
    g.drawRoundedRectangle ({14.0f, 15.0f, positive (W2 - 2.0f), positive (H2 - 2.0f)}, 11.0f, 1.0f);

    // Header plate.
    const Rectangle<float> plate (18.0f, 12.0f, W, H);
    SamplerStyle::fillHardwarePanel (g, plate, 9.0f, 0.82f);
    g.setColour (withAlphaByte (m.warmAccent, 0x0C));
    g.drawRoundedRectangle ({18.75f, 12.75f, positive (W - 1.5f), positive (H - 1.5f)}, 9.0f, 0.75f);
    g.setColour (withAlphaByte (m.warmAccent, 0x1F));
    g.drawLine (138.0f, 12.0f + H - 1.0f, 18.0f + W - 50.0f, 12.0f + H - 1.0f, 1.0f);

    // Title and subtitle between SAMPLER and the right-hand buttons.
    auto text = plate.reduced (14.0f, 4.0f);
    // Each cut is limited to the width that is left, so a narrow popup ends at 0 and draws no
    // text. At W 964 the box ends up running from 156 to 534.
    text.removeFromLeft (juce::jmin (text.getWidth(), 122.0f));
    text.removeFromRight (juce::jmin (text.getWidth(), 432.0f));
    text = text.withTrimmedLeft (juce::jmin (text.getWidth(), 2.0f));
    text = text.withTrimmedRight (juce::jmin (text.getWidth(), 2.0f));
    if (text.getWidth() > 0.0f)
    {
        const auto title = text.removeFromTop (juce::jmin (text.getHeight(), 25.0f));
        g.setFont (SamplerStyle::font (21.0f, false));
        g.setColour (light ? m.lightPrimaryText : m.primaryText);
        g.drawFittedText ("SAMPLER EDITOR", title.toNearestInt(), juce::Justification::centredLeft, 1, 0.82f);
        g.setFont (SamplerStyle::font (10.5f, true));
        g.setColour (SamplerStyle::readableOnPanels (withAlphaByte (light ? m.coolAccent : m.warmAccentHot, 0xD1), 10.5f, true));
        g.drawFittedText ("DUAL SAMPLE ENGINE", text.toNearestInt(), juce::Justification::centredLeft, 1, 0.9f);
    }

    // Floor strip.
    const float stripHeight = juce::jmin (h - 20.0f, 24.0f);
    const float stripY = (h - 20.0f) - stripHeight + 10.0f;
    g.setColour (light ? withAlphaByte (m.lightPanelLow, 0xA8) : withAlphaByte (m.shadowTint, 0x42));
    g.fillRoundedRectangle ({18.0f, stripY, W, positive (stripHeight)}, 7.0f);
    g.setColour (light ? withAlphaByte (m.lightEdge, 0x2E) : withAlphaByte (m.coolAccent, 0x11));
    g.drawLine (30.0f, stripY + 1.0f, w - 30.0f, stripY + 1.0f, 1.0f);
}

void SampleEditorPanel::ChromeLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                 const juce::Colour&, bool highlighted, bool down)
{
    const auto& m = SamplerStyle::material();
    const bool on = button.getToggleState();
    const bool strong = (bool)button.getProperties().getWithDefault (chromeStrongProperty, false);
    // The close button is recognised by its caption and keeps the cool accent even if toggled on.
    const Colour accent = button.getButtonText() == "X" ? m.coolAccent : (on ? m.warmAccent : m.coolAccent);
    const bool lit = on || (strong && highlighted);

    const auto tile = button.getLocalBounds().toFloat().reduced (0.75f);
    SamplerStyle::drawCommandTile (g, tile, accent, lit, highlighted, down, button.isEnabled(), 5.0f);

    if (on)
    {
        const juce::Point<float> centre (tile.getRight() - 10.0f, tile.getCentreY());
        const auto disc = [&g, centre] (float diameter, float dy, Colour colour)
        {
            g.setColour (colour);
            g.fillEllipse (Rectangle<float> (diameter, diameter).withCentre (centre.translated (0.0f, dy)));
        };
        // Back to front: a black shadow set 0.8 px lower, a soft halo, then the core. The white
        // glint is centred 0.6 px up and left of the LED's centre.
        disc (8.6f, 0.8f, withAlphaByte (juce::Colours::black, 0x85));
        disc (11.0f, 0.0f, withAlphaByte (accent, 0x2E));
        disc (5.0f, 0.0f, withAlphaByte (accent, 0xDB));
        g.setColour (withAlphaByte (juce::Colours::white, 0x38));
        g.fillEllipse (centre.x - 1.95f, centre.y - 1.95f, 2.7f, 2.7f);
    }
}

juce::Font SampleEditorPanel::ChromeLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return headerButtonFont ((float)buttonHeight);
}

void SampleEditorPanel::ChromeLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                             bool highlighted, bool down)
{
    // Draws the same tile as the other header buttons in place of JUCE's tick box. The background
    // colour is passed empty because drawButtonBackground doesn't use it.
    drawButtonBackground (g, button, {}, highlighted, down);
    const auto& m = SamplerStyle::material();
    const bool on = button.getToggleState();
    const auto font = headerButtonFont ((float)button.getHeight());
    g.setFont (font);
    auto ink = withAlphaByte (on ? m.warmAccentHot : juce::Colours::white, button.isEnabled() ? 0xE0 : 0x61);
    if (on && button.isEnabled())
    {
        // The lit caption reads on its tile, which the accent tints.
        const auto tint = OrluneUI::withAlphaAmount (m.warmAccent, 0.035f + 0.05f * 0.55f);
        ink = OrluneUI::inkReaching (ink, {m.panelTop.overlaidWith (tint), m.panelBody.overlaidWith (tint)},
                                     OrluneUI::inkContrastFor (font.getHeight(), true));
    }
    g.setColour (ink);
    g.drawText (button.getButtonText().toUpperCase(),
                Rectangle<int> (8, 0, juce::jmax (0, button.getWidth() - 16), button.getHeight()),
                juce::Justification::centred, false);
}
