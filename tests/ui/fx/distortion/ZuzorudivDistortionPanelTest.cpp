/*
 * Checks the distortion card from three sides: the panel's controls and layout, the scope's curve,
 * colour and repaint timing, and the fonts the cards draw with. Data goes from lane parameter to
 * panel control, and the panel's tick then copies control values into the scope, whose own tick
 * decides whether to repaint. Tests therefore call the panel's tick before the scope's. Fixture
 * tests make panels against one editor and processor and write the algorithm through its
 * parameter, while the curve and accent tests set the scope's fields directly. The last test
 * paints whole cards into gallery images.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/ActiveMaterials.h"
#include "ui/fx/distortion/DistortionScope.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/distortion/ZuzorudivDistortionPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Adds to the rack editor suite a way to build a panel for a given lane and to switch that lane's
// algorithm. The tests use lanes 0 and 7, so TearDown resets just those two.
class DistortionCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        // Undoes the algorithm and theme changes of the tests, so that neither carries over if the
        // processor or editor outlives a single test. Knob parameters are not reset here; a test
        // that moves them through notifying calls has to put them back itself.
        for (int lane : {0, 7})
            setAlgorithm (lane, 0);
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }

    // The panel gets the fixture's own attachment containers, so panels built one after another in
    // a test work with the same three.
    std::unique_ptr<Zuzorudiv::ZuzorudivDistortionPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivDistortionPanel> (
            *editor, processor->getValueTreeState(), lane, sliders, combos, buttons);
    }

    // Writes the lane's algorithm as a preset load or an undo would: through the parameter.
    static void setAlgorithm (int lane, int index)
    {
        auto* parameter =
            processor->getValueTreeState().getParameter ("zuzorudiv_" + juce::String (lane) + "_dist_algo");
        // ASSERT_NE returns from this helper only, so after a missing parameter the calling test
        // still runs on. It also needs a void function, which is why nothing is returned here.
        ASSERT_NE (parameter, nullptr);
        // setValueNotifyingHost takes a value from 0 to 1, so the plain index has to be converted
        // first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float)index));
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};

// A braced rectangle cannot stand inside EXPECT_EQ, because the macro would split it at its
// commas; a call in parentheses stays one argument.
juce::Rectangle<int> distRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}
} // namespace

TEST_F (DistortionCard, BindsEveryControlToItsLane)
{
    // Parameter ids count lanes from 0 and display names from 1: lane 7 gives
    // "zuzorudiv_7_dist_drive" but "Distortion 8 · Drive".
    for (const int lane : {0, 7})
    {
        SCOPED_TRACE (lane);
        auto panel = makePanel (lane);
        const juce::String prefix = "zuzorudiv_" + juce::String (lane) + "_dist_";
        // The middle dot is two bytes in UTF-8, so it has to go through fromUTF8; the plain char
        // constructor of juce::String expects ASCII.
        const juce::String name = "Distortion " + juce::String (lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ");
        EXPECT_EQ (panel->titleLabel.getText(), "Distortion");
        EXPECT_EQ (panel->driveKnob->getParameterId(), prefix + "drive");
        EXPECT_EQ (panel->driveKnob->getDisplayName(), name + "Drive");
        EXPECT_EQ (panel->toneKnob->getDisplayName(), name + "Tone");
        EXPECT_EQ (panel->mixKnob->getDisplayName(), name + "Mix");
        // The destination ids are the same for both lanes, and the knob's lane field tells the
        // lanes apart. The ids do not follow the order on screen: tone, the middle knob, has 161
        // and mix has 160.
        EXPECT_EQ (panel->driveKnob->destinationId, 159);
        EXPECT_EQ (panel->toneKnob->destinationId, 161);
        EXPECT_EQ (panel->mixKnob->destinationId, 160);
        EXPECT_EQ (panel->driveKnob->lane, lane);

        // The plain knobs move their lane's parameters.
        const std::pair<juce::Slider*, const char*> plain[] = {
            {panel->bitsKnob.get(), "bitdepth"}, {panel->rateKnob.get(), "ratereduce"},
            {panel->downsampleKnob.get(), "downsample"}, {panel->toneKnob.get(), "tone"}};
        for (const auto& [slider, field] : plain)
        {
            auto* parameter = processor->getValueTreeState().getParameter (prefix + field);
            ASSERT_NE (parameter, nullptr) << field;
            const auto range = slider->getRange();
            // The synchronous notification runs the slider's listeners before setValue returns, so
            // the parameter can be read on the next line without a message loop.
            slider->setValue (range.getStart() + range.getLength() * 0.75, juce::sendNotificationSync);
            // Compared in the parameter's own units: getValue is normalised, so it is converted
            // back before it meets the slider's value.
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), slider->getValue(), 1.0e-3) << field;
            // Back to the default, since TearDown does not restore these parameters.
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }
    }

    auto panel = makePanel (0);
    // Stops the test on a wrong count, before the loop asks for items that may not exist.
    ASSERT_EQ (panel->algorithmBox.getNumItems(), 7);
    const char* texts[] = {"Tape", "Tube", "Diode", "HardClip", "BitCrush", "RateReduce", "Wavefold"};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (panel->algorithmBox.getItemText (i), texts[i]);
        // Item ids start at 1 because a juce::ComboBox keeps 0 for "nothing selected"; the
        // algorithm index is thus the id minus 1.
        EXPECT_EQ (panel->algorithmBox.getItemId (i), i + 1);
    }
    EXPECT_EQ (panel->algorithmBox.getTextWhenNothingSelected(), "Tape");
    // Compares addresses: the box has to use the panel's own menu look, not one inherited from a
    // parent.
    EXPECT_EQ (&panel->algorithmBox.getLookAndFeel(), &panel->menuLookAndFeel);

    // No control has a tooltip; the captions are Orbitron 11 plain, white at 0xB8.
    for (auto* child : panel->getChildren())
    {
        // The three header buttons are left out of the tooltip rule.
        const bool headerButton =
            child == &panel->bypassButton || child == &panel->focusButton || child == &panel->removeButton;
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child); client != nullptr && !headerButton)
        {
            EXPECT_TRUE (client->getTooltip().isEmpty()) << child->getName();
        }
    }
    const std::pair<juce::Label*, const char*> captions[] = {
        {&panel->driveLabel, "DRIVE"}, {&panel->toneLabel, "TONE"},   {&panel->mixLabel, "MIX"},
        {&panel->bitsLabel, "BITS"},   {&panel->rateLabel, "RATE"},   {&panel->downsampleLabel, "DOWNSMP"}};
    for (const auto& [label, text] : captions)
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->getFont().getTypefaceName(), "Orbitron");
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
        EXPECT_FALSE (label->getFont().isBold());
        // The cast picks the withAlpha overload that counts from 0 to 255; the float overload
        // expects 0 to 1.
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white.withAlpha ((juce::uint8)0xB8));
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    }
}

// The box follows the parameter from outside; the expanded view shows the extra knobs of
// BitCrush and RateReduce only.
TEST_F (DistortionCard, ExtraKnobsFollowTheAlgorithmInTheExpandedView)
{
    auto panel = makePanel (7);
    panel->setSize (600, 400);
    // Packs six visibility flags into one string, in the order bits, rate, downsample, with a
    // capital for the knob and a small letter for its label. "Bb--Dd" means bits and downsample
    // are shown and rate is hidden. isVisible reads the component's own flag, so the panel needs
    // no window here.
    const auto shown = [&panel]
    {
        juce::String s;
        s << (panel->bitsKnob->isVisible() ? "B" : "-") << (panel->bitsLabel.isVisible() ? "b" : "-")
          << (panel->rateKnob->isVisible() ? "R" : "-") << (panel->rateLabel.isVisible() ? "r" : "-")
          << (panel->downsampleKnob->isVisible() ? "D" : "-") << (panel->downsampleLabel.isVisible() ? "d" : "-");
        return s;
    };

    // Index 4 is BitCrush, which has extra knobs, so the compact view must hide them because of
    // the view and not because of the algorithm.
    setAlgorithm (7, 4);
    EXPECT_EQ (panel->algorithmBox.getSelectedId(), 5);
    EXPECT_EQ (shown(), "------") << "compact";
    EXPECT_TRUE (panel->driveKnob->isVisible() && panel->driveLabel.isVisible());

    panel->setExpandedView (true);
    EXPECT_EQ (shown(), "Bb--Dd");
    EXPECT_EQ (panel->bitsKnob->getX(), 24);
    // Downsample stays in the third column although the second is empty: hiding rate does not
    // close the gap. One column step is 186, a knob of 178 plus a gap of 8.
    EXPECT_EQ (panel->downsampleKnob->getX(), 24 + 2 * 186);

    struct Case
    {
        int index;
        const char* expected;
    };
    // Starts from BitCrush, passes through one other algorithm with extra knobs and two without,
    // and ends on BitCrush again, so both hiding and showing again are covered.
    for (const auto& c : {Case{5, "--RrDd"}, Case{0, "------"}, Case{6, "------"}, Case{4, "Bb--Dd"}})
    {
        SCOPED_TRACE (c.index);
        setAlgorithm (7, c.index);
        EXPECT_EQ (panel->algorithmBox.getSelectedId(), c.index + 1);
        EXPECT_EQ (shown(), c.expected);
    }
    panel->setExpandedView (false);
    EXPECT_EQ (shown(), "------");
}

// Fixes exact bounds for both views. The knob columns share the width less 24 at each side and two
// gaps of 8: at 400 that is 336 / 3 = 112 each, at 600 it is 536 / 3, rounded down to 178. The
// last column takes the remainder, so it is 180 wide and ends at 576.
TEST_F (DistortionCard, LaysOutCompactExpandedAndNarrow)
{
    auto panel = makePanel (0);
    panel->setSize (400, 300);
    EXPECT_EQ (panel->algorithmBox.getBounds(), distRect (246, 40, 136, 22));
    EXPECT_EQ (panel->scope->getBounds(), distRect (20, 66, 360, 116));
    EXPECT_EQ (panel->scope->viewMode, 0);
    EXPECT_EQ (panel->driveKnob->getBounds(), distRect (24, 194, 112, 62));
    EXPECT_EQ (panel->toneKnob->getBounds(), distRect (144, 194, 112, 62));
    EXPECT_EQ (panel->mixKnob->getBounds(), distRect (264, 194, 112, 62));
    EXPECT_EQ (panel->mixLabel.getBounds(), distRect (264, 256, 112, 14));

    // RateReduce shows rate and downsample in the expanded view, so the second row of knobs can be
    // checked as well.
    setAlgorithm (0, 5);
    panel->setSize (600, 400);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->algorithmBox.getBounds(), distRect (426, 40, 156, 22));
    EXPECT_EQ (panel->scope->getBounds(), distRect (20, 66, 560, 138));
    EXPECT_EQ (panel->scope->viewMode, 1);
    EXPECT_EQ (panel->driveKnob->getBounds(), distRect (24, 216, 178, 58));
    // The second row starts at 306: the first row's knobs end at 274, their labels at 288, and 18
    // more are left free.
    EXPECT_EQ (panel->rateKnob->getBounds(), distRect (210, 306, 178, 58));
    EXPECT_EQ (panel->downsampleLabel.getBounds(), distRect (396, 364, 180, 14));

    // 40 wide leaves no room in any column; 16 wide leaves nothing under the header.
    panel->setSize (40, 400);
    for (auto* c : std::initializer_list<juce::Component*>{panel->driveKnob.get(), &panel->driveLabel, panel->toneKnob.get(),
                                                           &panel->toneLabel, panel->mixKnob.get(), &panel->mixLabel,
                                                           panel->rateKnob.get(), &panel->downsampleLabel})
        EXPECT_EQ (c->getBounds(), distRect (0, 0, 0, 0));
    // Bounds from the 40-wide layout, to be compared after the next resize. Box and scope must
    // keep them at 16 wide, unlike the knobs above, which were set to empty.
    const auto box = panel->algorithmBox.getBounds();
    const auto scope = panel->scope->getBounds();
    panel->setSize (16, 300);
    EXPECT_EQ (panel->algorithmBox.getBounds(), box);
    EXPECT_EQ (panel->scope->getBounds(), scope);
    EXPECT_EQ (panel->scope->viewMode, 1);
    panel->setExpandedView (false);
    EXPECT_EQ (panel->scope->viewMode, 1) << "nothing under the header: layout stops before the view mode";
}

// Needs no panel or window, since evalCurve works from the algorithm index and drive set on the
// scope.
TEST (DistortionScopeCurve, MatchesTheAlgorithms)
{
    Zuzorudiv::DistortionScope scope;
    struct Case
    {
        int algorithm;
        float drive, input, output;
    };
    // HardClip's values fit a ceiling of 0.4 - 0.25 * drive: 0.4 at drive 0, 0.275 at 0.5 and 0.15
    // at 1, with 0.1 below the ceiling passing unchanged. Tape at drive 0.5 fits tanh (2.4 *
    // input), so 0.5 gives tanh (1.2) = 0.8337. Diode is lopsided, with -0.35 for -1 but 0.9705
    // for 0.5, and RateReduce gives -0.1578 even for input 0. Index -1 stands for no algorithm and
    // has a curve of its own, tanh (3 * input) at drive 0.5.
    for (const auto& c : {Case{0, 0.5f, 0.5f, 0.8337f}, Case{0, 0.5f, 1.0f, 0.9837f}, Case{2, 0.5f, -1.0f, -0.35f},
                          Case{2, 0.5f, 0.5f, 0.9705f}, Case{4, 0.0f, 0.3f, 0.3125f}, Case{5, 0.25f, 0.0f, -0.1578f},
                          Case{6, 0.5f, 1.0f, -0.2334f}, Case{3, 0.0f, 1.0f, 0.4f}, Case{3, 0.5f, -1.0f, -0.275f},
                          Case{3, 1.0f, 0.9f, 0.15f}, Case{3, 0.0f, 0.1f, 0.1f}, Case{-1, 0.5f, 0.2f, std::tanh (0.6f)},
                          Case{1, 0.5f, -0.5f, std::tanh ((0.05f - 0.5f) * 3.6f)}})
    {
        SCOPED_TRACE (juce::String (c.algorithm) + " " + juce::String (c.drive) + " " + juce::String (c.input));
        scope.algorithmIndex = c.algorithm;
        scope.drive = c.drive;
        EXPECT_NEAR (scope.evalCurve (c.input), c.output, 1.0e-4);
    }
}

TEST (DistortionScopeCurve, AccentFollowsAlgorithmToneAndMix)
{
    Zuzorudiv::DistortionScope scope;
    // One base colour per algorithm, in the order of the box's items.
    const juce::uint32 bases[] = {0xffde9744, 0xffcf4e32, 0xffec5e68, 0xfff2f2f2, 0xff32c0b0, 0xff96b3ff, 0xfffa7e3d};
    for (int algorithm = 0; algorithm < 7; ++algorithm)
        for (const float tone : {0.0f, 0.5f, 1.0f})
            for (const float mix : {0.0f, 0.3f, 1.0f})
            {
                SCOPED_TRACE (juce::String (algorithm) + " " + juce::String (tone) + " " + juce::String (mix));
                scope.algorithmIndex = algorithm;
                scope.tone = tone;
                scope.mix = mix;
                auto expected = juce::Colour (bases[algorithm]);
                // Tone 1 gives 0.15 and tone 0 gives -0.15, negated below because darker takes a
                // positive amount. Tone 0.5 lies between the two thresholds and leaves the base as
                // it is.
                const float shift = tone * 0.3f - 0.15f;
                if (tone > 0.75f)
                    expected = expected.brighter (shift);
                else if (tone < 0.25f)
                    expected = expected.darker (-shift);
                // The saturation is replaced, not scaled, after the brightness step: mix 0 gives
                // 0.5, mix 0.3 gives 0.65 and mix 1 gives 1. Since the colours are compared
                // exactly, the order of the two steps matters.
                expected = expected.withSaturation (mix * 0.5f + 0.5f);
                EXPECT_EQ (scope.getAccentColour(), expected);
            }
    // Without an algorithm the accent starts from the same base as index 0.
    scope.algorithmIndex = -1;
    scope.tone = 0.5f;
    scope.mix = 1.0f;
    EXPECT_EQ (scope.getAccentColour(), juce::Colour (0xffde9744).withSaturation (1.0f));
}

// The panel's tick copies only real changes into the scope; the scope's tick repaints the
// compact look only after one and the expanded look on every tick.
TEST_F (DistortionCard, TickFeedsTheScopeAndRepaintsOnlyOnChange)
{
    auto panel = makePanel (0);
    panel->setSize (400, 300);
    // The ticks work only while shown, so the panel goes into a visible window. The test calls
    // both ticks by hand to know how many have run.
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& scope = *panel->scope;
    int repaints = 0;
    // The scope takes ownership of the tally, which counts into the local variable. That variable
    // is destroyed before the panel, so the tally has to come off again at the end of the test.
    scope.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));

    // One round of ticks takes over the starting values; the count is cleared after it so that
    // this first repaint is not counted.
    panel->timerCallback();
    scope.timerCallback();
    repaints = 0;
    for (int i = 0; i < 3; ++i)
    {
        panel->timerCallback();
        scope.timerCallback();
    }
    EXPECT_EQ (repaints, 0) << "a still compact scope";

    // A drive move below 1e-4 of the range is not copied.
    const auto range = panel->driveKnob->getRange();
    const float before = scope.drive;
    // Half the threshold, set without notification: the panel's tick has to notice a move by
    // reading the knob itself.
    panel->driveKnob->setValue (panel->driveKnob->getValue() + range.getLength() * 5.0e-5, juce::dontSendNotification);
    panel->timerCallback();
    EXPECT_FALSE (scope.needsRepaint);
    EXPECT_EQ (scope.drive, before);
    panel->driveKnob->setValue (range.getStart() + range.getLength() * 0.7, juce::dontSendNotification);
    panel->timerCallback();
    EXPECT_TRUE (scope.needsRepaint);
    // The scope holds drive as a share of the knob's range, not in the knob's units.
    EXPECT_NEAR (scope.drive, 0.7f, 1.0e-4);
    scope.timerCallback();
    EXPECT_EQ (repaints, 1);

    // B switches the curve to its bypassed alpha within one tick; the frame keeps its alpha.
    const auto curveAlphaPixel = [&scope] (bool bypassed)
    {
        scope.bypassed = bypassed;
        juce::Image image (juce::Image::ARGB, scope.getWidth(), scope.getHeight(), true);
        juce::Graphics g (image);
        scope.paint (g);
        return image;
    };
    const auto lit = curveAlphaPixel (false);
    // The scope is still lit from the paint above, so only the panel's tick can have set the flag
    // that is checked next.
    panel->bypassButton.setToggleState (true, juce::dontSendNotification);
    panel->timerCallback();
    EXPECT_TRUE (scope.bypassed);
    const auto dim = curveAlphaPixel (true);
    const auto accent = scope.getAccentColour();
    // A strip along the top edge, away from the curve: its pixel closest to the accent must be the
    // same in both images.
    const auto frameArea = juce::Rectangle<int> (40, 2, 40, 2);
    EXPECT_EQ (orlune::test::ui::nearest (lit, frameArea, accent), orlune::test::ui::nearest (dim, frameArea, accent));
    const auto screen = scope.getLocalBounds().reduced (12);
    // A smaller distance means a pixel closer to the full accent, so the lit curve must come
    // nearer to it than the bypassed one.
    EXPECT_LT (orlune::test::ui::nearestDistance (lit, screen, accent.withAlpha (1.0f)),
               orlune::test::ui::nearestDistance (dim, screen, accent.withAlpha (1.0f)));
    panel->bypassButton.setToggleState (false, juce::dontSendNotification);

    // An empty selection draws the fallback.
    panel->algorithmBox.setSelectedId (0, juce::dontSendNotification);
    panel->timerCallback();
    // No selection is id 0, which gives index -1, the value the curve and accent tests use for the
    // fallback.
    EXPECT_EQ (scope.algorithmIndex, -1);

    // Expanded: every tick repaints.
    panel->setSize (600, 400);
    panel->setExpandedView (true);
    // Takes over the changes made so far before counting. The loop then runs the scope's tick
    // alone, so its repaints do not depend on new values from the panel.
    panel->timerCallback();
    scope.timerCallback();
    repaints = 0;
    for (int i = 0; i < 3; ++i)
        scope.timerCallback();
    EXPECT_EQ (repaints, 3);

    // Hidden, neither tick does anything.
    window.setVisible (false);
    // The view is still expanded and a change is pending, so a tick that did its work would raise
    // the count to 4.
    scope.needsRepaint = true;
    scope.timerCallback();
    EXPECT_EQ (repaints, 3);
    EXPECT_TRUE (scope.needsRepaint) << "the first tick on showing catches up";
    // Deletes the tally while the counter it refers to still exists.
    scope.setCachedComponentImage (nullptr);
}

TEST (DistortionScopeCurve, ZeroSizedScopeDrawsNothing)
{
    Zuzorudiv::DistortionScope scope;
    // Width 0 with a real height, painted straight into a larger image, so that any stray drawing
    // would leave visible pixels.
    scope.setSize (0, 40);
    juce::Image image (juce::Image::ARGB, 10, 40, true);
    juce::Graphics g (image);
    scope.paint (g);
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack), 0);
}

// Displays find the materials of the themed look in effect for them, else one default set.
TEST_F (DistortionCard, DisplayLookupAndThemeFallback)
{
    // Has no parent and no look of its own, so the lookup must fall back to the default set. Equal
    // addresses show that the set is one shared object and is not built anew for each call.
    juce::Component loose;
    const auto& first = Zuzorudiv::activeMaterialsFor (loose);
    EXPECT_EQ (&first, &Zuzorudiv::activeMaterialsFor (loose));

    auto panel = makePanel (0);
    // As a child of the editor, the scope inherits the editor's look through its parents, and the
    // lookup must return that look's own materials, not a copy.
    editor->addAndMakeVisible (*panel);
    EXPECT_EQ (&Zuzorudiv::activeMaterialsFor (*panel->scope),
               &PluginEditorTestAccess::lookAndFeel (*editor)->materials);
    editor->applyThemeByKey (registry()[8].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    EXPECT_EQ (Zuzorudiv::activeMaterialsFor (*panel->scope).shell.tone, 1);

    // A look without materials, set directly on the scope, hides the editor's look and leads back
    // to the default set.
    juce::LookAndFeel_V4 plain;
    panel->scope->setLookAndFeel (&plain);
    EXPECT_EQ (&Zuzorudiv::activeMaterialsFor (*panel->scope), &first);
    // The look is destroyed before the panel, so the scope has to let go of it first.
    panel->scope->setLookAndFeel (nullptr);
    editor->removeChildComponent (panel.get());

    // An unknown key gives the first theme in the registry, so callers always get a valid
    // reference.
    EXPECT_EQ (&Zuzorudiv::ZuzorudivDistortionPanel::themeForKey ("nonsense"), &registry()[0]);
    EXPECT_EQ (Zuzorudiv::ZuzorudivDistortionPanel::themeForKey (registry()[8].key).key, registry()[8].key);
}

TEST (OrbitronFaces, ByNameFontsGetTheEmbeddedFaces)
{
    // Has to come first, because JUCE asks its default look for the typeface of a font made by
    // name. The checks compare typeface pointers, since a matching name alone would not prove that
    // the embedded face is used.
    OrluneUI::installDefaultLook();
    EXPECT_EQ (juce::Font ("Orbitron", 11.0f, juce::Font::bold).getTypefacePtr(), OrluneFonts::getDisplayBoldTypeface());
    EXPECT_EQ (juce::Font ("Orbitron", 11.0f, juce::Font::plain).getTypefacePtr(),
               OrluneFonts::getDisplayRegularTypeface());
    EXPECT_EQ (OrluneFonts::getDisplayRegularTypeface()->getName(), "Orbitron");
    EXPECT_EQ (juce::Font ("Rajdhani", 11.0f, juce::Font::bold).getTypefacePtr(), OrluneFonts::getBoldTypeface());
}

namespace
{
// A character the face really has, not its missing-glyph box.
bool faceHasGlyph (juce::Typeface& face, juce::juce_wchar c)
{
    return OrluneFonts::covers (face, juce::String::charToString (c));
}

// Returns the characters of the text that the face lacks, once per occurrence, so a failing check
// prints them. The pointer steps by whole characters, not bytes, and an empty text gives an empty
// result.
juce::String missingGlyphs (juce::Typeface& face, const juce::String& text)
{
    juce::String missing;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!faceHasGlyph (face, *p))
            missing << *p;
    return missing;
}
} // namespace

// The texts the FX cards and displays draw in Orbitron, as literals and in their number
// formats; texts with a middle dot or a caret go to Rajdhani, those with an arrow, a micro
// sign or infinity to DejaVu Sans.
TEST (OrbitronFaces, CoverTheTextsTheCardsDraw)
{
    auto regular = OrluneFonts::getDisplayRegularTypeface();
    auto bold = OrluneFonts::getDisplayBoldTypeface();
    EXPECT_FALSE (faceHasGlyph (*regular, '^')) << "the check finds a character the face lacks";
    EXPECT_FALSE (faceHasGlyph (*bold, (juce::juce_wchar)0x00B7));

    const char* orbitronTexts[] = {
        "DRIVE", "TONE", "MIX", "BITS", "RATE", "DOWNSMP", "TIME", "FEEDBACK", "RHYTHM", "SPREAD", "CHAR", "MOD RT",
        "MOD DP", "STEREO FIELD", "FIELD MONITOR", "RERARERA MONITOR", "STEP ENGINE", "THR", "GR", "OUT", "IN",
        "RATIO", "KNEE", "MODE", "CLIP", "CEIL", "CEILING", "THRESH", "THRESHOLD", "ATTACK", "RELEASE", "MAKEUP",
        "AMOUNT", "INPUT", "OUTPUT", "SC HPF", "DETECTOR", "BAND MODE", "QUALITY", "AUTO MAKEUP", "MANUAL MAKEUP",
        "CLEAN / FULL", "LIMIT / FULL", "UP/DN MB / 2-BAND", "UP/DN MB / 3-BAND", "PUNCH", "GLUE", "LIMIT", "UP/DN MB",
        "UNKNOWN", "SOFT", "HARD", "OFF", "PEAK", "RMS", "HYBRID", "ECO", "HIGH", "O/S", "LOW", "MID", "LOW / MID",
        "MID / HIGH", "LOW/MID", "MID/HIGH", "LOW XO", "HIGH XO", "LOW TRIM", "MID TRIM", "HIGH TRIM", "SPLIT",
        "RIRAR BYPASSED", "RIRAR DYNAMICS", "RIRAR DYN", "ZUZORUDIV SHIELD PROCESSOR", "PRIMARY DYNAMICS", "SYSTEM",
        "WIDTH", "DEPTH", "BLOOM", "AIR", "SKEW", "ANCHOR", "PRECEDENCE", "CENTER LOCK", "CORR", "WIDE", "FOCUSED",
        "IMMERSIVE", "BALANCED", "AIRLIT", "DEEP", "FORWARD", "SYNC", "FREE", "FREE-RUN", "HOST LOCKED",
        "HOST STOPPED", "HOST ACQUIRE", "LOCAL CLOCK", "LOW CONF", "CAPTURE OK", "SLICE", "HOLD", "REVERSE", "LOOPS",
        "TAIL HOLD", "WINDOW", "TIMING", "LIVE", "LOCKED", "GRID 1/16T", "DELAY", "DRY", "% MIX", "-inf dB", "-inf",
        "4.0 : 1", "20 : 1", "-18.0 dB", "+3.0", "0.0", "-35%", "120 Hz", "2.50 kHz", "120Hz", "2.50k", "HIGH 3.0",
        "6.0 dB", "1/4D", "1/8T", "1/2 D", "1 Bar", "2 Bars", "4 Bars", "250 ms", "1.20 s", "x2"};
    // Each text is checked in both weights, so a caption can change weight without losing a
    // character.
    for (const char* text : orbitronTexts)
    {
        EXPECT_EQ (missingGlyphs (*regular, text), "") << text;
        EXPECT_EQ (missingGlyphs (*bold, text), "") << text;
    }

    auto rajdhani = OrluneFonts::getRegularTypeface();
    // The space after \xb7 ends the hex escape; a "D" or "C" directly behind it would be read as
    // further hex digits.
    for (const auto* text : {"Distortion 1 \xc2\xb7 Drive", "Delay 8 \xc2\xb7 Character", "2^12"})
        EXPECT_EQ (missingGlyphs (*rajdhani, juce::String::fromUTF8 (text)), "") << text;
    // Arrow, micro sign and infinity. Both faces must lack them, which is why texts with these
    // characters need a third font.
    for (const juce::juce_wchar c : {0x2192, 0x00B5, 0x221E})
    {
        EXPECT_FALSE (faceHasGlyph (*rajdhani, c));
        EXPECT_FALSE (faceHasGlyph (*regular, c));
    }
}

// Rows 1 and 9: compact and expanded cards in Tape and BitCrush at drive 0.7.
TEST_F (DistortionCard, GalleryCardsInBothThemes)
{
    // Zero-based registry rows, so 8 is the ninth theme.
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Room for two columns of cards with margins of 10: 10 + 600 + 10 + 600 = 1220 across. The
        // expanded cards start at 410 and are 400 high, which with the margin gives 820.
        juce::Image sheet (juce::Image::ARGB, 1220, 820, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
        int x = 10;
        for (const int algorithm : {0, 4})
        {
            // Set before the card is built, so its panel starts from this algorithm.
            setAlgorithm (0, algorithm);
            auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
                *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor,
                processor->getValueTreeState(), nullptr, 0, Zuzorudiv::Distortion);
            // The card creates its panel itself, so the cast also confirms that a Distortion
            // module gets this panel type.
            auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivDistortionPanel*> (card->modulePanel.get());
            ASSERT_NE (panel, nullptr);
            // Shown in a window of the editor's look, so both ticks run.
            orlune::test::ui::HeadlessWindow window;
            window.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
            window.setSize (600, 400);
            window.addAndMakeVisible (*card);
            window.addToDesktop (0);
            window.setVisible (true);
            // Moves a knob to a share of its range and notifies at once, so the bound parameter
            // follows before the card is painted.
            const auto setKnob = [] (juce::Slider& knob, double proportion)
            {
                const auto range = knob.getRange();
                knob.setValue (range.getStart() + range.getLength() * proportion, juce::sendNotificationSync);
            };
            setKnob (*panel->driveKnob, 0.7);
            setKnob (*panel->mixKnob, 0.8);
            panel->applyThemeDescriptor (descriptor);

            card->setSize (400, 300);
            // Copies the knob values into the scope by hand, since no message loop drives the
            // timer between here and the painting.
            panel->timerCallback();
            const auto compact = orlune::test::ui::paintToImage (*card);
            // Labels and the box text are drawn.
            for (auto* label : {&panel->driveLabel, &panel->mixLabel})
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                               compact, label->getBounds(), compact.getPixelAt (label->getX() + 1, label->getY() + 1), 40),
                           10)
                    << descriptor.key;
            const auto screen = panel->scope->getBounds().reduced (12);
            EXPECT_LT (orlune::test::ui::nearestDistance (compact, screen, panel->scope->getAccentColour()), 60);
            g.drawImageAt (compact, x, 10);

            card->setSize (600, 400);
            panel->setExpandedView (true);
            panel->timerCallback();
            g.drawImageAt (orlune::test::ui::paintToImage (*card), x, 410);
            EXPECT_EQ (panel->scope->algorithmIndex, algorithm);
            EXPECT_NEAR (panel->scope->drive, 0.7f, 1.0e-3);
            // One expanded card of 600 plus a margin of 10.
            x += 610;
            // The knobs wrote to lane 0's parameters, which TearDown leaves alone, so both go back
            // to the start of their range.
            setKnob (*panel->driveKnob, 0.0);
            setKnob (*panel->mixKnob, 0.0);
            // Takes the card out and drops the editor's look while card, window and look all still
            // exist.
            window.removeChildComponent (card.get());
            window.setLookAndFeel (nullptr);
        }
        // The part of the key after its first dot names the image. A key without a dot would give
        // an empty string, so two such themes would write to the same file name.
        const auto key = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-distortion-" + key + ".png");
    }
}
