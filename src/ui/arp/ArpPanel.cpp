/*
 * Builds the arpeggiator page at fixed pixel positions, ties its controls to the ARP_ parameters
 * and paints the deck behind them. The constructor makes the shared selection tree first, then the
 * step edit bus, the inspector that writes through it, and the matrix. At paint time the theme's
 * material is resolved, handed to the page's look-and-feel and the emblem, and used for a cached
 * deck picture; the octave count goes on top. setEngine() passes an engine to the matrix and a
 * step length to the matrix and the inspector.
 */
#include "ui/arp/ArpPanel.h"

#include "core/BeatSync.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/arp/FooterInspector.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/arp/StepEditBus.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

ArpPanel::ArpPanel (juce::AudioProcessorValueTreeState& parameters, PanelBase::SliderAttachments& sliders,
                    PanelBase::ButtonAttachments& buttons, PanelBase::ComboBoxAttachments& boxes)
    : PanelBase (parameters, sliders, boxes, buttons)
    , captionFont (OrluneFonts::bold (10.8f, 0.055f))
{
    emblem.startTimer (41);
    addAndMakeVisible (emblem);

    addAndMakeVisible (powerToggle);
    powerToggle.setLookAndFeel (&pageLookAndFeel);
    powerToggle.getProperties().set (OrluneUI::ArpCore::LookAndFeel::powerProperty, true);
    if (parameters.getParameter ("ARP_ON") != nullptr)
        buttonAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "ARP_ON", powerToggle));

    for (auto* caption : captions())
        addAndMakeVisible (*caption);

    setupComboBox (modeBox, choiceNames (parameters, "ARP_MODE"), "ARP_MODE");
    setupLabel (modeCaption, "Mode");
    setupRotarySlider (octavesKnob, octavesCaption, "Octaves", true, "ARP_OCTAVES");
    octavesKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setupComboBox (rateBox, choiceNames (parameters, "ARP_RATE_SYNC"), "ARP_RATE_SYNC");
    setupLabel (rateCaption, "Rate");
    setupRotarySlider (gateKnob, gateCaption, "Gate", false, "ARP_GATE");
    setupRotarySlider (swingKnob, swingCaption, "Swing", false, "ARP_SWING");

    for (auto* caption : captions())
    {
        caption->setLookAndFeel (&pageLookAndFeel);
        caption->getProperties().set (OrluneUI::ArpCore::LookAndFeel::smallProperty, true);
        caption->setJustificationType (juce::Justification::centred);
        caption->setInterceptsMouseClicks (false, false);
    }

    // `slot` is the index into `readouts`, so the order octaves, gate, swing has to match that
    // array.
    for (auto [slot, knob, id, title, accent] :
         {std::tuple{0, &octavesKnob, "ARP_OCTAVES", "Octaves", 0xff70e8ffu},
          std::tuple{1, &gateKnob, "ARP_GATE", "Gate", 0xffff9a2eu}, std::tuple{2, &swingKnob, "ARP_SWING", "Swing", 0xffff9a2eu}})
    {
        readouts[(size_t)slot] = std::make_unique<OrlunePlainSliderReadoutAdapter>();
        readouts[(size_t)slot]->attach (*knob, *this, parameters, id, title, juce::Colour (accent));
    }
    // The page, not the knob, draws the octave count, so a knob move must repaint the page there.
    // The area, x 510 to 586 and y 150 to 169, encloses the text rectangle of paint(), x 518 to
    // 578 and y 153 to 166.
    octavesKnob.onValueChange = [this] { repaint (octaveReadoutArea().getIntersection (getLocalBounds())); };

    // View switches with no parameter attached here: both start on, matching the two flags set on
    // the matrix below. The state is set silently, before the matrix exists.
    for (auto* toggle : {&coloursToggle, &visualizerToggle})
    {
        addAndMakeVisible (*toggle);
        toggle->setLookAndFeel (&pageLookAndFeel);
        toggle->setClickingTogglesState (true);
        toggle->setToggleState (true, juce::dontSendNotification);
    }
    coloursToggle.onClick = [this]
    {
        if (stepMatrix == nullptr)
            return;
        stepMatrix->colourSteps = coloursToggle.getToggleState();
        stepMatrix->repaint();
    };
    visualizerToggle.onClick = [this]
    {
        if (stepMatrix == nullptr)
            return;
        stepMatrix->visualizerEnabled = visualizerToggle.getToggleState();
        const auto w = stepMatrix->getWidth(), h = stepMatrix->getHeight();
        // Repaints just the area inside the matrix's margins: at 1024 × 498 that is x 16 to 1008
        // and y 14 to 408. The jmax calls keep the height from going negative on a small matrix.
        stepMatrix->repaint (16, 14, w - 32, juce::jmax (0, juce::jmax (0, h - 82) - 22));
    };

    if (! selection.getChildWithName ("SelectedSteps").isValid())
        selection.appendChild (juce::ValueTree ("SelectedSteps"), nullptr);
    // A ValueTree copy refers to the same data, so the bus, the inspector and this page share one
    // selection. The inspector keeps a pointer to the bus: the bus must be made first, and its
    // earlier declaration in the class makes it outlive the inspector.
    stepEditBus = std::make_unique<StepEditBus> (parameters, selection);
    stepInspector = std::make_unique<FooterInspector> (*stepEditBus, selection);
    stepInspector->refreshFromSelection();
    addChildComponent (*stepInspector);

    stepMatrix = std::make_unique<HeliosArpComponent> (parameters);
    stepMatrix->setSize (1024, 498);
    stepMatrix->colourSteps = true;
    stepMatrix->visualizerEnabled = true;
    stepMatrix->repaint();
    stepMatrix->selectionTree = selection;
    // Only the number is stored; the inspector applies it at its next refresh or timing edit.
    stepMatrix->onStepSecondsChanged = [this] (double seconds) { stepInspector->stepSeconds = seconds; };
    stepMatrix->onSelectionChanged = [this]
    {
        if (stepInspector != nullptr && stepInspector->isVisible())
            stepInspector->setVisible (false);
    };
    addAndMakeVisible (*stepMatrix);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.arp", juce::String());
    addChildComponent (*helpHotspot);

    if (stepInspector->isVisible())
        stepInspector->setVisible (false);
}

ArpPanel::~ArpPanel()
{
    for (auto& readout : readouts)
        readout.reset();
    // The components let go of the page's look-and-feel before it is destroyed; null makes them
    // inherit their parent's again.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &powerToggle, &modeBox, &rateBox, &octavesKnob, &gateKnob, &swingKnob, &coloursToggle, &visualizerToggle,
             &modeCaption, &octavesCaption, &rateCaption, &gateCaption, &swingCaption})
        c->setLookAndFeel (nullptr);
    emblem.stopTimer();
}

// Coordinates are matched by hand with paintDeck() and paint(): the power switch, x 42 to 149 and
// y 96 to 151, sits inside the inset plate drawn at x 35 to 157 and y 91 to 157, so move both
// together. The matrix, inspector and hotspot are dereferenced here, so the page may be sized only
// once the constructor has made them.
void ArpPanel::resized()
{
    powerToggle.setBounds (42, 96, 107, 55);
    modeCaption.setBounds (177, 84, 128, 16);
    modeBox.setBounds (177, 111, 128, 29);
    rateCaption.setBounds (324, 84, 136, 16);
    rateBox.setBounds (324, 111, 136, 29);
    octavesCaption.setBounds (493, 82, 110, 14);
    octavesKnob.setBounds (521, 99, 54, 54);
    gateCaption.setBounds (645, 82, 92, 14);
    gateKnob.setBounds (664, 99, 54, 54);
    swingCaption.setBounds (790, 82, 94, 14);
    swingKnob.setBounds (810, 99, 54, 54);
    coloursToggle.setBounds (919, 86, 116, 32);
    visualizerToggle.setBounds (919, 123, 116, 32);
    emblem.setBounds (24, 10, 48, 48);
    stepMatrix->setBounds (18, 172, 1024, 498);
    stepInspector->setBounds (18, 562, 1024, 108);
    helpHotspot->setBounds (juce::jmax (0, getWidth() - 20) - 14, 8, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void ArpPanel::paint (juce::Graphics& g)
{
    using namespace OrluneUI::ArpCore;
    OrluneUI::ArpCoreMaterial m;
    auto lightTheme = false;
    // Under a look-and-feel without theme materials the page falls back to the first registered
    // theme, built once and kept.
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
    {
        m = resolveMaterial (themed->materials);
        lightTheme = themed->materials.shell.tone == 1;
    }
    else
    {
        static const auto firstRow = buildMaterialsForDescriptor (registry().front());
        m = resolveMaterial (firstRow);
    }
    // JUCE paints a parent before its children, so the controls and the emblem draw with this
    // material in the same pass.
    pageLookAndFeel.material = m;
    pageLookAndFeel.setColour (juce::Slider::textBoxTextColourId, m.textPrimary);
    pageLookAndFeel.setColour (juce::Slider::textBoxBackgroundColourId, m.recessFill);
    pageLookAndFeel.setColour (juce::Slider::textBoxOutlineColourId, m.hazeLine);
    emblem.material = m;

    // Captions change only when they differ, so painting schedules no further paint.
    const auto captionColour = m.textPrimary.withAlpha ((juce::uint8)0xC7);
    for (auto* caption : captions())
    {
        if (caption->findColour (juce::Label::textColourId) != captionColour)
            caption->setColour (juce::Label::textColourId, captionColour);
        if (caption->getFont() != captionFont)
            caption->setFont (captionFont);
    }

    // The deck does not change while the emblem turns over it: it is copied from a cached layer,
    // redrawn when the size or the material changed.
    if (!(m == paintedMaterial))
    {
        paintedMaterial = m;
        ++materialRevision;
    }
    // Whatever paintDeck() depends on has to be part of this key, or a stale picture is copied.
    // The light flag is added separately because the title's brightness depends on it as well as
    // on the material.
    OrluneUI::LayerKey key;
    key.add (getLocalBounds().toFloat()).add (materialRevision).add ((std::uint32_t) (lightTheme ? 1 : 0));
    deckCache.draw (g, key, getLocalBounds().toFloat(),
                    [this, &m, lightTheme] (juce::Graphics& layer) { paintDeck (layer, m, lightTheme); }, true);

    // The octave count in a size whose lone "1", a single stem, reads at its pixels.
    const juce::Rectangle<float> octaves (518.0f, 153.0f, 60.0f, 13.0f);
    // Drawn outside the cached layer because it follows the knob, and skipped when the repainted
    // region, such as the emblem's, does not touch it.
    if (g.clipRegionIntersects (octaves.getSmallestIntegerContainer()))
    {
        g.setColour (m.textSecondary.withAlpha ((juce::uint8)0xE0));
        g.setFont (OrluneFonts::bold (12.0f, 0.035f));
        g.drawText (juce::String ((int)octavesKnob.getValue()), octaves, juce::Justification::centred);
    }
}

void ArpPanel::paintDeck (juce::Graphics& g, const OrluneUI::ArpCoreMaterial& m, bool lightTheme) const
{
    using namespace OrluneUI::ArpCore;
    const auto h = (float)getHeight();
    g.setGradientFill (juce::ColourGradient (m.backgroundTop, 0.0f, 0.0f, m.backgroundBottom, 0.0f, h, false));
    g.fillAll();
    drawMachinedPanel (g, {4.0f, 3.0f, 1052.0f, 66.0f}, m, 10.0f, false, true);
    drawSilkGrainField (g, {342.0f, 7.0f, 682.0f, 50.0f}, m, 15.0f, 0.82f);

    // The light theme's blue accent is pale: its title is drawn at half brightness there.
    const auto title = m.accentLight.withAlpha ((juce::uint8)0xF0);
    g.setColour (lightTheme ? title.darker (1.0f) : title);
    g.setFont (OrluneFonts::bold (22.0f, 0.055f));
    g.drawText ("ARP CORE", juce::Rectangle<float> (88.0f, 11.0f, 250.0f, 27.0f), juce::Justification::centredLeft);
    g.setColour (m.textSecondary.withAlpha ((juce::uint8)0xB8));
    g.setFont (OrluneFonts::bold (10.2f, 0.23f));
    g.drawText ("ADVANCED ARPEGGIATOR", juce::Rectangle<float> (89.0f, 37.0f, 260.0f, 18.0f),
                juce::Justification::centredLeft);

    g.setColour (m.bevelDark.withMultipliedAlpha (0.46f));
    g.drawLine (372.0f, 60.0f, 1028.0f, 60.0f, 0.65f);
    g.setColour (m.bevelLight.withMultipliedAlpha (0.34f));
    g.drawLine (372.0f, 61.0f, 1028.0f, 61.0f, 0.55f);

    drawMachinedPanel (g, {18.0f, 74.0f, 1024.0f, 96.0f}, m, 10.0f, false, true);
    drawSilkGrainField (g, {171.0f, 77.0f, 724.0f, 4.0f}, m, 10.0f, 0.34f);
    drawMachinedPanel (g, {35.0f, 91.0f, 122.0f, 66.0f}, m, 6.0f, true, false);

    g.setColour (m.frameLine.withMultipliedAlpha (0.8f));
    // Each divider stands in the gap between two neighbouring groups: x 314, for example, lies
    // between the mode box ending at 305 and the rate box starting at 324.
    for (auto x : {165, 314, 470, 620, 765, 900})
        g.fillRect (x, 85, 1, 73);
    g.setColour (m.accentWarm.withAlpha ((juce::uint8)0xB8));
    g.fillRect (juce::Rectangle<float> (25.0f, 101.0f, 1.5f, 38.0f));
}

// Seconds per beat times beats per step: 120 BPM with index -1 gives 60 / 120 × 1 = 0.5 s, which
// is also what setEngine() gets without the synthesizer's processor. `tempo` is a divisor and must
// be above zero.
double ArpPanel::stepDurationSeconds (double tempo, int rateIndex) noexcept
{
    const double beats = rateIndex >= 0 && rateIndex < (int)BeatSync::kDurations.size()
                             ? (double)BeatSync::kDurations[(size_t)rateIndex]
                             : 1.0;
    return 60.0 / tempo * beats;
}

// The pointer is kept but not owned, so the engine must outlive its use here or be replaced by
// null first. With null the matrix is told, and the step length stays as it was.
void ArpPanel::setEngine (const HeliosController* newEngine)
{
    engine = newEngine;
    stepMatrix->setController (engine);
    if (engine == nullptr)
        return;

    auto* processor = dynamic_cast<MirewhelpAudioProcessor*> (&valueTreeState.processor);
    const double tempo = processor != nullptr ? processor->getHostTempo() : 120.0;
    const int rateIndex = processor != nullptr ? processor->getArpRateIndex() : -1;
    stepDuration = stepDurationSeconds (tempo, rateIndex);
    stepMatrix->stepSeconds = stepDuration;
    stepInspector->stepSeconds = stepDuration;
    repaint();
}
