/*
 * Builds, lays out and paints the controls of one LFO and keeps its picture moving. The
 * constructor creates the children, ties them to their parameters through the shared attachment
 * lists and starts the timer at the end. From then on the tick drives the picture, a click on the
 * SYNC toggle swaps the rate knob for the division box, and painting takes up the current theme.
 * The layout has a compact and a full form; both cut strips off one shrinking rectangle, so the
 * order of the cuts decides where things land.
 */
#include "ui/modulation/LfoModulePanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace
{
constexpr int kFirstRateDestination = 57; // "LFO1 Rate"; LFO n's rate is 56 + n


// Takes up to `amount` pixels off the top (or left); never more than is left.
juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int amount)
{
    // A negative amount counts as 0. With 10 rows left, asking for 22 returns those 10 and leaves
    // the area empty, so later cuts get zero height instead of a negative one.
    return area.removeFromTop (juce::jlimit (0, area.getHeight(), amount));
}
juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromLeft (juce::jlimit (0, area.getWidth(), amount));
}

// A w x h rectangle centred in the area, the offsets truncated towards zero.
juce::Rectangle<int> centredIn (juce::Rectangle<int> area, int w, int h)
{
    // An item larger than the area hangs over on both sides: 40 wide in 31 gives an offset of -9 /
    // 2 = -4.
    return {area.getX() + (area.getWidth() - w) / 2, area.getY() + (area.getHeight() - h) / 2, w, h};
}
} // namespace

void LfoModulePanel::CaptionToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Set before the base call, which passes the same graphics context on to the look and feel; a
    // look that sets a whole font of its own replaces it.
    g.setFont (juce::Font (OrluneFonts::typefaceName, 12.0f, juce::Font::plain));
    juce::ToggleButton::paintButton (g, highlighted, down);
}

// Runs whenever the attached component moves, and at once when the label is attached.
void LfoModulePanel::RateLabel::componentMovedOrResized (juce::Component& component, bool moved, bool resized)
{
    // The base call gives the label its full height above the component again, so the trimming
    // below has to follow it each time.
    juce::Label::componentMovedOrResized (component, moved, resized);
    if (getAttachedComponent() == nullptr || isAttachedOnLeft())
        return;
    // The text lies at the bottom (centred-bottom): its line and the border under and over it
    // stay, whatever the label's top.
    auto& look = getLookAndFeel();
    // The least height that still shows the text: a border of 1 above and below with a font 12
    // high needs 14 rows.
    const int textRows =
        look.getLabelBorderSize (*this).getTopAndBottom() + (int)std::ceil (look.getLabelFont (*this).getHeight());
    // The top moves down to keepBelow but stops where the text would be cut. For a label from 90
    // to 110 with 14 text rows, keepBelow 100 gives min (100, 96) = 96. The default keepBelow
    // leaves the top where it is.
    const int top = juce::jmin (juce::jmax (getY(), keepBelow), getBottom() - textRows);
    if (top > getY())
        setBounds (getBounds().withTop (top));
}

int LfoModulePanel::sourceIdFor (int index) noexcept
{
    return index < 4 ? index + 1 : index + 5;
}

OrluneUI::ThemeMaterials LfoModulePanel::editorThemeMaterials (MirewhelpAudioProcessorEditor& editor)
{
    // The fallback takes the first row, so the registry must not be empty.
    const auto* row = ThemeManager::findThemeByKey (editor.currentThemeKey());
    return buildMaterialsForDescriptor (row != nullptr ? *row : registry().front());
}

// The raw shape value is null when the tree has no parameter of that id; the tick then reads shape
// 0. The pointer belongs to the parameter tree, which must outlive the module.
LfoModulePanel::LfoModulePanel (juce::AudioProcessor& owner, MirewhelpAudioProcessorEditor& editor,
                                juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                                ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons,
                                const juce::String& title, const juce::String& shapeId, const juce::String& rateId,
                                const juce::String& syncId, const juce::String& rateSyncId,
                                const juce::String& bipolarId, const juce::String& envelopeId, int index,
                                bool isCompact)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
    , lfoIndex (index)
    , compact (isCompact)
    , shapeParamId (shapeId)
    , shapeValue (parameters.getRawParameterValue (shapeId))
{
    addAndMakeVisible (titleLabel);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::whitesmoke);
    titleLabel.setInterceptsMouseClicks (false, false);

    const auto themeMaterials = editorThemeMaterials (editor);
    visualizer = std::make_unique<LFOVisualizer> (processor, parameters, shapeId, bipolarId, envelopeId, index);
    visualizer->materials = themeMaterials;
    visualizer->repaint();
    addAndMakeVisible (*visualizer);

    const auto divisions = choiceNames (parameters, rateSyncId);
    setupComboBox (shapeBox, choiceNames (parameters, shapeId), shapeId.toRawUTF8());

    rateKnob = std::make_unique<ModulatableKnob> (editor, kFirstRateDestination + index, -1, juce::String(),
                                                  juce::String(), 0);
    rateKnob->setLookAndFeel (editor.getCustomLookAndFeel());
    setupRotarySlider (*rateKnob, rateLabel, "Rate", true, rateId.toRawUTF8());
    // This and the label font come after setupRotarySlider, so they win over whatever it chose.
    rateKnob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    rateLabel.setFont (juce::Font (OrluneFonts::typefaceName, 12.0f, juce::Font::plain));
    // The mode is read once, here. In mode 1 the knob shows its value in a popup while dragged,
    // not on hover, with this panel as the popup's parent; in other modes it shows none.
    const bool legacy = OrluneReadouts::modeStorage() == 1;
    rateKnob->setPopupDisplayEnabled (legacy, false, legacy ? this : nullptr, 2000);

    addAndMakeVisible (syncButton);
    syncButton.addListener (this);
    // When the parameter is already on, creating the attachment clicks the toggle, and
    // buttonClicked runs inside this constructor. The rate knob must therefore exist by now.
    buttonAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, syncId, syncButton));

    addAndMakeVisible (envelopeButton);
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, envelopeId, envelopeButton));

    setupComboBox (divisionBox, divisions, rateSyncId.toRawUTF8());

    addAndMakeVisible (bipolarButton);
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, bipolarId, bipolarButton));

    if (compact)
    {
        syncButton.setButtonText ("SYNC");
        bipolarButton.setButtonText ("BIP");
        envelopeButton.setButtonText ("ENV");
    }

    // Added after the picture, whose top right corner it covers, so that it lies in front and gets
    // the mouse first.
    sourceChip = std::make_unique<ModSourceComponent>();
    sourceChip->setModSourceId (sourceIdFor (index));
    addAndMakeVisible (*sourceChip);

    // Starting materials for the panel itself; paint replaces them once it finds a
    // CustomLookAndFeel.
    materials = themeMaterials;
    visualizer->materials = themeMaterials;
    visualizer->repaint();
    titleLabel.setColour (juce::Label::textColourId,
                          materials.shell.tone == 1 ? materials.shell.textPrimary : juce::Colours::whitesmoke);
    repaint();

    const auto prefix = title + ": ";
    setTooltip (prefix + (compact ? "compact low-frequency modulation module." : "low-frequency modulation module."));
    titleLabel.setTooltip (prefix + "low-frequency modulation source.");
    visualizer->setTooltip (prefix + "live waveform preview and modulation activity display.");
    shapeBox.setTooltip (prefix + "select the LFO waveform shape.");
    rateKnob->setTooltip (prefix + "free-running LFO rate. Enable SYNC to use musical divisions.");
    rateLabel.setTooltip (prefix + "free-running LFO rate.");
    syncButton.setTooltip ("SYNC: lock this LFO to the host tempo and use musical note divisions.");
    divisionBox.setTooltip (prefix + "tempo-synced rate division used when SYNC is enabled.");
    bipolarButton.setTooltip (
        compact ? "BIP: bipolar modulation output. The LFO swings below and above the destination value."
                : "Bipolar: modulation output swings below and above the destination value.");
    envelopeButton.setTooltip (
        compact ? "ENV: envelope-style LFO behaviour instead of continuous cyclic modulation."
                : "Envelope: envelope-style LFO behaviour instead of continuous cyclic modulation.");
    sourceChip->setTooltip (prefix + "drag this orb to a destination to create a modulation route.");

    // Settles the starting view explicitly. A toggle that starts off has sent no click, so without
    // this the division box and the knob could both show in the same place.
    const bool synced = syncButton.getToggleState();
    divisionBox.setVisible (synced);
    rateKnob->setVisible (!synced);
    rateLabel.setVisible (!synced);

    startTimer (16);
}

LfoModulePanel::~LfoModulePanel()
{
    // The knob refers to the editor's look and feel without owning it, and lets go of it before
    // being destroyed.
    rateKnob->setLookAndFeel (nullptr);
    // The timer base class is destroyed after the members, so the ticks are stopped while the
    // picture still exists.
    stopTimer();
    syncButton.removeListener (this);
}

void LfoModulePanel::resized()
{
    // A module of 300 x 200 leaves 276 x 186 here. The picture takes round (126.48) = 126 rows and
    // the gap 6, which leaves 54 for the controls.
    auto content = getLocalBounds().reduced (12, 7);
    if (sourceChip != nullptr)
        sourceChip->setBounds (content.getRight() - 24, content.getY() + 6, 18, 18);
    visualizer->setBounds (takeTop (content, juce::roundToInt ((float)content.getHeight() * 0.68f)));
    takeTop (content, 6);

    // The origin moves by the full inset even when the size runs out: a rectangle 3 wide with dx 2
    // starts 2 further right with width 0.
    const auto reducedBy = [] (juce::Rectangle<int> r, int dx, int dy)
    {
        return juce::Rectangle<int> (r.getX() + dx, r.getY() + dy, juce::jmax (0, r.getWidth() - 2 * dx),
                                     juce::jmax (0, r.getHeight() - 2 * dy));
    };

    if (compact)
    {
        // The rate column takes 30 % of the width, held to 46..58: a width of 176 gives 53, while
        // 120 would give 36 and gets 46.
        const int target = juce::jlimit (46, 58, juce::roundToInt ((float)content.getWidth() * 0.3f));
        auto column = takeLeft (content, target);
        takeLeft (content, 6);
        if (rateKnob != nullptr)
        {
            rateLabel.keepBelow = std::numeric_limits<int>::min();
            // Detached before it gets its own bounds; otherwise placing the knob below would pull
            // the label back to the spot above it.
            rateLabel.attachToComponent (nullptr, false);
            rateLabel.setJustificationType (juce::Justification::centred);
            rateLabel.setBounds (takeTop (column, 13));
            takeTop (column, 1);
            // Square, with 4 px free on either side when the width decides: a column 53 wide and
            // 40 high gives min (45, 40) = 40.
            const int side = juce::jlimit (1, 40, juce::jmin (column.getWidth() - 8, column.getHeight()));
            rateKnob->setBounds (centredIn (column, side, side));
            // Shares the knob's centre, which works because SYNC shows one of the two at a time.
            divisionBox.setBounds (centredIn (column, target - 2, juce::jlimit (18, 22, column.getHeight())));
        }
        shapeBox.setBounds (reducedBy (takeTop (content, 22), 2, 1));
        takeTop (content, 3);
        auto row = takeTop (content, 22);
        // The last toggle takes the pixels the division drops: a row of 100 splits into 33, 33 and
        // 34.
        const int third = row.getWidth() / 3;
        syncButton.setBounds (reducedBy (takeLeft (row, third), 2, 1));
        bipolarButton.setBounds (reducedBy (takeLeft (row, third), 2, 1));
        envelopeButton.setBounds (reducedBy (row, 2, 1));
        return;
    }

    auto half = takeLeft (content, content.getWidth() / 2);
    if (rateKnob != nullptr)
    {
        // The label above the knob is taller than the space there. With the picture ending at 133
        // the knob starts at 133 + 6 + 7 = 146; a label 20 high would start at 126, inside the
        // picture, and keepBelow 130 brings its top down.
        rateKnob->setBounds (reducedBy (half, 7, 7));
        // Below the picture's glass frame (3 px above its bottom) lies only its shadow, which
        // no sweep repaints.
        rateLabel.keepBelow = visualizer->getBottom() - 3;
        // Attaching places the label at once, so the knob's bounds and keepBelow must be set
        // first. On a later layout the knob's move has already placed it by the old limit, and
        // attaching again redoes that with the new one.
        rateLabel.attachToComponent (rateKnob.get(), false);
        rateLabel.setJustificationType (juce::Justification::centredBottom);
        divisionBox.setBounds (reducedBy (rateKnob->getBounds(), 0, 10));
    }
    shapeBox.setBounds (reducedBy (takeTop (content, content.getHeight() / 2), 5, 5));
    auto row = content;
    const int third = row.getWidth() / 3;
    syncButton.setBounds (reducedBy (takeLeft (row, third), 2, 2));
    bipolarButton.setBounds (reducedBy (takeLeft (row, third), 2, 2));
    envelopeButton.setBounds (reducedBy (row, 2, 2));
}

void LfoModulePanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w < 1 || h < 1)
        return;
    // Looked up on each paint, so a new theme shows with the next repaint. Under any other look
    // and feel the last materials stay.
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        materials = themed->materials;

    // The frame changes only with the size and the theme; the picture above it repaints often.
    const auto& shell = materials.shell;
    // The key must hold each size and colour that paintFrame reads. A colour used there but left
    // out here would keep the old image after a theme change.
    OrluneUI::LayerKey key;
    key.add ((float)w).add ((float)h).add ((std::uint32_t)shell.tone).add (shell.background).add (shell.surface);
    key.add (shell.surfaceRaised).add (shell.surfaceSunken).add (shell.highlightStrong);
    frameCache.draw (g, key, getLocalBounds().toFloat(), [this] (juce::Graphics& layer) { paintFrame (layer); });
}

void LfoModulePanel::paintFrame (juce::Graphics& g) const
{
    const int w = getWidth(), h = getHeight();
    const auto& shell = materials.shell;
    const bool light = shell.tone == 1;
    const auto base = light ? shell.surface : shell.background;

    // Insets of 4 at the sides and 3 above and below leave room for the shadow. At 300 x 200 the
    // frame spans 4..296 by 3..197 and the well 7..293 by 6..194, a rim of 3 px all round.
    const float ow = (float)juce::jmax (w - 8, 0), oh = (float)juce::jmax (h - 6, 0);
    juce::Path outer;
    outer.addRoundedRectangle (4.0f, 3.0f, ow, oh, 6.0f);
    // Drawn before the fill, which covers the part of the shadow inside the frame.
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 5, {0, 2}).drawForPath (g, outer);
    g.setGradientFill (light ? juce::ColourGradient (shell.surfaceRaised, 4.0f, 3.0f, shell.surface, 4.0f + ow,
                                                     3.0f + oh, false)
                             : juce::ColourGradient (base.darker (0.1f), 4.0f, 3.0f, base.darker (0.35f), 4.0f + ow,
                                                     3.0f + oh, false));
    g.fillPath (outer);
    g.setColour (light ? shell.highlightStrong.withAlpha (0.45f) : base.brighter (0.1f).withAlpha (0.25f));
    g.strokePath (outer, juce::PathStrokeType (1.0f));

    const float iw = (float)juce::jmax (w - 14, 0), ih = (float)juce::jmax (h - 12, 0);
    // On dark themes the well is darker than even the far end of the frame's gradient (0.45
    // against 0.35), so it looks sunken all over.
    g.setColour (light ? shell.surfaceSunken : base.darker (0.45f));
    g.fillRoundedRectangle (7.0f, 6.0f, iw, ih, 5.0f);
    g.setColour (light ? shell.highlightStrong.withAlpha (0.55f) : juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (7.0f, 6.0f, iw, ih, 5.0f, 0.9f);
}

void LfoModulePanel::buttonClicked (juce::Button* button)
{
    if (button != &syncButton)
        return;
    const bool synced = syncButton.getToggleState();
    rateKnob->setVisible (!synced);
    // In the full layout the attached label follows the knob's visibility by itself; in the
    // compact one it is detached and needs this line.
    rateLabel.setVisible (!synced);
    divisionBox.setVisible (synced);
}

void LfoModulePanel::timerCallback()
{
    // The hub hides the modules of other pages; a hidden page skips the ticks too.
    if (!isVisible() || !OrluneUI::isShowingOnScreen (*this) || visualizer == nullptr)
        return;
    // The raw value of the shape choice is its index held as a float.
    const int shape = shapeValue != nullptr ? (int)shapeValue->load() : 0;
    // The last index starts at -1, so the first tick that gets here repaints. Skipped ticks leave
    // it alone, so a shape changed while the module was hidden is noticed once it shows again.
    if (shape != lastShapeIndex)
    {
        visualizer->repaint();
        lastShapeIndex = shape;
    }
    visualizer->update();
}
