/*
 * Checks the Prism card on two levels: the panel, with its knobs, value popups, layouts and
 * snapshot feed, and the spectral display on its own, with its band geometry, gliding values,
 * bypass look and texts. Panel tests put real modules into the rack, publish snapshots into their
 * rings and call timerCallback, which sets the display's target. The display then moves towards
 * that target one step per advance call, so a test must tick it before it looks at shown values.
 * The last test draws complete cards in two themes and writes them to the gallery.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/SpectralPrism.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/prism/PrismSpectralVisualizer.h"
#include "ui/fx/prism/ZuzorudivPrismPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PrismCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        // The readout mode outlives the fixture, so a mode set by one test would otherwise carry
        // over into the next.
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        // makeShownPanel adds one window and one panel per call, so equal indices belong together.
        // Each panel is taken out of its window before either is destroyed.
        for (size_t i = 0; i < panels.size(); ++i)
            windows[i]->removeChildComponent (panels[i].get());
        panels.clear();
        windows.clear();
        // The modules go only after the panels that read their rings have been destroyed. Removal
        // by id is followed by the rack's cleanup of modules waiting for deletion.
        auto& rack = *processor->getZuzorudivEngine();
        for (const auto& id : insertedModules)
            rack.removeModule (id);
        rack.cleanupPendingDeletion();
    }

    std::unique_ptr<Zuzorudiv::ZuzorudivPrismPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivPrismPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                lane);
    }

    // Returns a pointer that the fixture keeps owning; it stays valid until TearDown, also when
    // later calls make the vectors grow, because those move only the unique_ptrs. The window is
    // really shown because a hidden panel ignores its timer.
    Zuzorudiv::ZuzorudivPrismPanel* makeShownPanel (int lane, int width = 300, int height = 200)
    {
        auto& window = *windows.emplace_back (std::make_unique<orlune::test::ui::HeadlessWindow>());
        window.setSize (width, height);
        panels.push_back (makePanel (lane));
        auto* panel = panels.back().get();
        panel->setBounds (0, 0, width, height);
        window.addAndMakeVisible (*panel);
        window.addToDesktop (0);
        window.setVisible (true);
        return panel;
    }

    // Appends a Prism at the end of the rack and then looks it up by lane, the same lookup by
    // which tests reach a lane's rings. The id is kept for TearDown.
    SpectralPrism& insertPrism (int lane)
    {
        auto& rack = *processor->getZuzorudivEngine();
        const auto id = rack.insertModuleAtWithLane (rack.getMirrorCount(), "Prism", lane);
        EXPECT_TRUE (id.isNotEmpty());
        insertedModules.add (id);
        auto* prism = Zuzorudiv::findLaneModule<SpectralPrism> (processor->getZuzorudivEngine(), lane);
        EXPECT_NE (prism, nullptr);
        return *prism;
    }

    // What the audio thread offers: a snapshot at a focus, with a hump around a band.
    static bool offerPrismSnapshot (SpectralPrism& prism, float focus, int peakBand = 30)
    {
        auto& ring = prism.getSnapshots();
        const auto slot = ring.claim();
        if (slot < 0)
            return false;
        auto& snapshot = ring.slot (slot);
        // A slot may still hold an earlier snapshot, so it is reset first. Fields not set below
        // then carry their defaults, such as the span, warp and memory that the gallery test
        // expects as text.
        snapshot = SpectralPrismSnapshot();
        for (int i = 0; i < SpectralPrismSnapshot::kNumBands; ++i)
        {
            // The hump is 9 bands wide on each side: nine bands from the peak d is 1, and the
            // input part has fallen from 0.55 to about 0.20. The factor 2.5 makes the output hump
            // narrower. Every value stays between 0.1 and 0.85, inside the display's range.
            const float d = (float)(i - peakBand) / 9.0f;
            snapshot.inputBands[(size_t)i] = 0.15f + 0.55f * std::exp (-d * d) + 0.05f * std::sin ((float)i * 0.9f);
            snapshot.outputBands[(size_t)i] = 0.1f + 0.75f * std::exp (-d * d * 2.5f);
        }
        snapshot.focus = focus;
        snapshot.energyShift = 0.3f;
        ring.publish (slot);
        return true;
    }

    juce::StringArray insertedModules;
    // Declared before the panels, so members are destroyed in the order panels, then windows.
    std::vector<std::unique_ptr<orlune::test::ui::HeadlessWindow>> windows;
    std::vector<std::unique_ptr<Zuzorudiv::ZuzorudivPrismPanel>> panels;
};

juce::Rectangle<int> prismRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

const char* const prismCaptions[] = {"Focus", "Span", "Warp", "Diffuse", "Memory", "Tilt", "Split", "Mix"};
} // namespace

TEST_F (PrismCard, BindsEveryKnobToItsLane)
{
    const char* suffixes[] = {"focus", "span", "warp", "diffuse", "memory", "tilt", "split", "mix"};
    // The two lanes show that the lane reaches parameter id, name and tooltip. Ids use the lane as
    // it is, while the texts add 1, so lane 7 reads "Prism 8".
    for (const int lane : {0, 7})
    {
        SCOPED_TRACE (lane);
        auto panel = makePanel (lane);
        EXPECT_EQ (panel->titleLabel.getText(), "PRISM");
        EXPECT_TRUE (panel->titleLabel.getTooltip().startsWith ("PRISM spectral texturing."));
        for (int i = 0; i < Zuzorudiv::ZuzorudivPrismPanel::numKnobs; ++i)
        {
            auto& knob = *panel->knobs[(size_t)i];
            const juce::String n (lane + 1);
            EXPECT_EQ (knob.getParameterId(), "zuzorudiv_" + juce::String (lane) + "_prism_" + suffixes[i]);
            EXPECT_EQ (knob.getDisplayName(), "Prism " + n + juce::String::fromUTF8 (" \xc2\xb7 ") + prismCaptions[i]);
            EXPECT_EQ (knob.getTooltip(),
                       juce::String (prismCaptions[i]) + " modulation target for PRISM lane " + n + ".");
            // The destination depends on the knob alone and runs from 175 for Focus to 182 for
            // Mix, the same in both lanes.
            EXPECT_EQ (knob.destinationId, 175 + i);
            EXPECT_EQ (knob.getMouseDragSensitivity(), 190);
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
            EXPECT_EQ (panel->captions[(size_t)i].getText(), juce::String (prismCaptions[i]).toUpperCase());

            auto* parameter = processor->getValueTreeState().getParameter (knob.getParameterId());
            ASSERT_NE (parameter, nullptr);
            const auto range = knob.getRange();
            // Three quarters of the way up is sent synchronously, so the attachment has already
            // written the parameter when the next line reads it. The tolerance scales with the
            // range because the knobs' units differ widely.
            knob.setValue (range.getStart() + range.getLength() * 0.75, juce::sendNotificationSync);
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), knob.getValue(),
                         1.0e-3 * range.getLength());
            // Puts the default back, so the moved value does not stay behind in the processor that
            // the fixture works with.
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }
    }
}

// The value popup shows on a press only in the Legacy mode, and there only for Focus, Warp
// and Mix, in the panel.
TEST_F (PrismCard, LegacyValuePopupOnFocusWarpAndMixOnly)
{
    for (const int mode : {OrluneReadouts::legacy, OrluneReadouts::native, OrluneReadouts::off})
    {
        SCOPED_TRACE (mode);
        // Set before the panel is built, so each of the three panels is constructed under the mode
        // it is tested with.
        OrluneReadouts::modeStorage() = mode;
        auto* panel = makeShownPanel (0);
        for (int i = 0; i < Zuzorudiv::ZuzorudivPrismPanel::numKnobs; ++i)
        {
            auto& knob = *panel->knobs[(size_t)i];
            // Focus is pressed in the compact view. Span is the first knob hidden there, so the
            // panel switches to expanded at the second knob and stays so for the rest.
            if (!knob.isVisible())
                panel->setExpandedView (true);
            const auto centre = knob.getLocalBounds().getCentre().toFloat();
            knob.mouseDown (orlune::test::ui::mouseEventAt (knob, centre));
            auto* popup = knob.getCurrentPopupDisplay();
            // The indices are those of the caption list: 0 is Focus, 2 is Warp and 7 is Mix. The
            // other two modes must give no popup for any knob.
            const bool expected = mode == OrluneReadouts::legacy && (i == 0 || i == 2 || i == 7);
            EXPECT_EQ (popup != nullptr, expected) << prismCaptions[i];
            if (popup != nullptr)
            {
                EXPECT_EQ (popup->getParentComponent(), panel);
            }
            // Ends the press, so that no popup or drag is still open when the next knob is
            // pressed.
            knob.mouseUp (orlune::test::ui::mouseEventAt (knob, centre));
        }
    }
}

TEST_F (PrismCard, LaysOutCompactExpandedAndNarrow)
{
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    EXPECT_EQ (panel->sectionLabel.getText(), "SPECTRAL FIELD");
    EXPECT_EQ (panel->sectionLabel.getBounds(), prismRect (13, 38, 124, 18));
    EXPECT_EQ (panel->visualizer->getBounds(), prismRect (14, 56, 272, 64));
    EXPECT_FALSE (panel->visualizer->expanded);
    // The 272 pixels inside the margins give columns of 90, 90 and 92. Each cell is inset by 4 on
    // both sides, which makes widths of 82, 82 and 84 at x 18, 108 and 198. Here the captions sit
    // below the knobs: 126 + 51 is 177.
    EXPECT_EQ (panel->knobs[0]->getBounds(), prismRect (18, 126, 82, 51));
    EXPECT_EQ (panel->captions[0].getBounds(), prismRect (18, 177, 82, 15));
    EXPECT_EQ (panel->knobs[2]->getBounds(), prismRect (108, 126, 82, 51));
    EXPECT_EQ (panel->knobs[7]->getBounds(), prismRect (198, 126, 84, 51));
    for (int i = 0; i < 8; ++i)
    {
        const bool compact = i == 0 || i == 2 || i == 7;
        EXPECT_EQ (panel->knobs[(size_t)i]->isVisible(), compact) << i;
        EXPECT_EQ (panel->captions[(size_t)i].isVisible(), compact) << i;
    }

    panel->setSize (600, 300);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->sectionLabel.getText(), "PRISM SPECTRUM");
    EXPECT_TRUE (panel->visualizer->expanded);
    EXPECT_EQ (panel->sectionLabel.getBounds(), prismRect (13, 37, 138, 18));
    EXPECT_EQ (panel->visualizer->getBounds(), prismRect (14, 55, 572, 137));
    // Four columns of 143 share the 572 pixels, and each cell is inset by 3, so column four starts
    // at 14 + 3 * 143 + 3 = 446. The first four knobs fill the upper row and the last four the
    // lower.
    EXPECT_EQ (panel->knobs[0]->getBounds(), prismRect (17, 197, 137, 32));
    EXPECT_EQ (panel->captions[0].getBounds(), prismRect (17, 229, 137, 16));
    EXPECT_EQ (panel->knobs[3]->getBounds(), prismRect (446, 197, 137, 32));
    EXPECT_EQ (panel->knobs[4]->getBounds(), prismRect (17, 246, 137, 29));
    EXPECT_EQ (panel->captions[7].getBounds(), prismRect (446, 275, 137, 16));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (panel->knobs[(size_t)i]->isVisible()) << i;

    // W 55: inner 27 gives columns of 6, 6, 6 and 9; only the last can hold a cell.
    panel->setSize (55, 300);
    // The inset of 3 on both sides uses up a column of 6 completely, while the last column of 9
    // keeps 3 pixels. That column starts at 14 + 18, so its knob lies at 35.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (panel->knobs[(size_t)i]->getWidth() > 0, i == 3 || i == 7) << i;
    EXPECT_EQ (panel->knobs[7]->getBounds(), prismRect (35, 246, 3, 29));

    // Back to compact: Focus, Warp and Mix in one row again.
    panel->setSize (300, 200);
    // The size changes while the view is still expanded, so the compact bounds below must come
    // from the switch itself.
    panel->setExpandedView (false);
    EXPECT_EQ (panel->sectionLabel.getText(), "SPECTRAL FIELD");
    EXPECT_FALSE (panel->knobs[1]->isVisible());
    EXPECT_EQ (panel->knobs[7]->getBounds(), prismRect (198, 126, 84, 51));
}

// Fake chain, real rings: each panel takes the newest snapshot of its own lane's module and
// empties the ring; a lane without a Prism keeps the default band; the bypass follows B.
TEST_F (PrismCard, FeedsTheNewestSnapshotOfItsOwnLane)
{
    auto& prism1 = insertPrism (1);
    auto& prism6 = insertPrism (6);
    // The first shown panel, so its window is windows[0], which is hidden further down.
    auto* panel1 = makeShownPanel (1);
    auto* panel6 = makeShownPanel (6);
    auto* lonely = makeShownPanel (3);

    // Three snapshots wait at once, so a panel that took only the oldest per tick would show 300
    // and leave two behind.
    ASSERT_TRUE (offerPrismSnapshot (prism1, 300.0f));
    ASSERT_TRUE (offerPrismSnapshot (prism1, 500.0f));
    ASSERT_TRUE (offerPrismSnapshot (prism1, 700.0f));
    ASSERT_TRUE (offerPrismSnapshot (prism6, 9000.0f));
    for (auto* panel : {panel1, panel6, lonely})
        panel->timerCallback();
    EXPECT_EQ (panel1->visualizer->target.focus, 700.0f);
    EXPECT_EQ (panel6->visualizer->target.focus, 9000.0f);
    EXPECT_EQ (lonely->visualizer->target.focus, 2600.0f);
    EXPECT_FALSE (prism1.getSnapshots().readOldest ([] (const SpectralPrismSnapshot&) {})) << "drained";

    // After 30 ticks a glide would be nearly complete, so an unchanged readout shows that the
    // target itself is still the default and not merely slow to arrive.
    for (int i = 0; i < 30; ++i)
        lonely->visualizer->advance();
    EXPECT_EQ (lonely->visualizer->readoutText(), "2600 Hz");
    EXPECT_NEAR (lonely->visualizer->shownSpan, 2.0f, 1.0e-4f);

    // No notification is sent, so the display can learn of the change only from the tick. This
    // panel has no module, which shows that the bypass state does not depend on one.
    lonely->bypassButton.setToggleState (true, juce::dontSendNotification);
    lonely->timerCallback();
    EXPECT_TRUE (lonely->visualizer->bypassed);

    // Hidden: the tick does nothing.
    windows[0]->setVisible (false);
    // Both inputs change while the panel is hidden, a new snapshot and the bypass button, and the
    // tick must pass on neither.
    ASSERT_TRUE (offerPrismSnapshot (prism1, 4000.0f));
    panel1->bypassButton.setToggleState (true, juce::dontSendNotification);
    panel1->timerCallback();
    EXPECT_EQ (panel1->visualizer->target.focus, 700.0f);
    EXPECT_FALSE (panel1->visualizer->bypassed);
}

TEST (PrismDisplay, BandContourAndReadout)
{
    using Display = Zuzorudiv::PrismSpectralVisualizer;
    struct Case
    {
        float focus, span, centre, lo, hi;
    };
    // The centres fit a logarithmic axis from 120 to 12000 Hz, on which 1200 Hz is the middle. The
    // band reaches 0.1 per octave of span to each side: half an octave around 0.5 gives 0.45 to
    // 0.55. Focus values outside the axis stick to its ends, the edges are cut at 0 and 1, and a
    // span of 0.1 still reaches 0.02 to each side instead of 0.01.
    for (const auto& c : {Case{120.0f, 2.0f, 0.0f, 0.0f, 0.2f}, Case{1200.0f, 0.5f, 0.5f, 0.45f, 0.55f},
                          Case{12000.0f, 2.0f, 1.0f, 0.8f, 1.0f}, Case{60.0f, 2.0f, 0.0f, 0.0f, 0.2f},
                          Case{30000.0f, 1.0f, 1.0f, 0.9f, 1.0f}, Case{1200.0f, 5.0f, 0.5f, 0.0f, 1.0f},
                          Case{1200.0f, 0.1f, 0.5f, 0.48f, 0.52f}})
    {
        SCOPED_TRACE (juce::String (c.focus) + " Hz, " + juce::String (c.span) + " oct");
        const auto band = Display::bandSpan (c.focus, c.span);
        EXPECT_NEAR (band.centre, c.centre, 1.0e-5f);
        EXPECT_NEAR (band.lo, c.lo, 1.0e-5f);
        EXPECT_NEAR (band.hi, c.hi, 1.0e-5f);
    }
    // The three points lie on a line, 1.1 plus 0.55 times the argument, so the exponent stays
    // positive from one end to the other.
    EXPECT_FLOAT_EQ (Display::contourExponent (-1.0f), 0.55f);
    EXPECT_FLOAT_EQ (Display::contourExponent (0.0f), 1.1f);
    EXPECT_FLOAT_EQ (Display::contourExponent (1.0f), 1.65f);

    Display display;
    // Without any target the display already shows its defaults. The span is added to the text
    // only in the expanded view.
    EXPECT_EQ (display.readoutText(), "2600 Hz");
    display.setExpanded (true);
    EXPECT_EQ (display.readoutText(), juce::String::fromUTF8 ("2600 Hz  \xc2\xb7  2.0 oct"));
}

// A step converges to 1 % within 15 ticks (scalars) and 24 (spectra), and not a tick
// earlier; targets are limited to their ranges, a negative balance to 0.
TEST (PrismDisplay, GlidesTowardsTheTarget)
{
    Zuzorudiv::PrismSpectralVisualizer display;
    SpectralPrismSnapshot target;
    // Full steps from the defaults: focus goes to the top of its axis, and the output spectrum
    // asks for 3 to test the limit of 1.
    target.focus = 12000.0f;
    target.warp = 1.0f;
    target.inputBands.fill (1.0f);
    target.outputBands.fill (3.0f);
    display.setTarget (target);
    // The share of the way from the default 2600 Hz that is still left, 1 at the start and 0 on
    // arrival.
    const auto focusLeft = [&display] { return (12000.0f - display.shownFocus) / (12000.0f - 2600.0f); };
    for (int tick = 1; tick <= 24; ++tick)
    {
        display.advance();
        if (tick == 14)
        {
            EXPECT_GT (focusLeft(), 0.01f);
        }
        // Together with tick 14 this pins the speed. If each tick leaves a fixed share of the
        // distance, that share must lie between about 0.72 and 0.735.
        if (tick == 15)
        {
            EXPECT_LE (focusLeft(), 0.01f);
            // Divided by 0.9 because warp starts at 0.1 and goes to 1.
            EXPECT_LE ((1.0f - display.shownWarp) / 0.9f, 0.01f);
        }
        if (tick == 23)
        {
            // The spectra glide more slowly: 1 % left after 24 ticks but not after 23 means a
            // share of about 0.82 per tick.
            EXPECT_GT (1.0f - display.shownInput[10], 0.01f);
        }
    }
    EXPECT_LE (1.0f - display.shownInput[10], 0.01f);
    EXPECT_LE (1.0f - display.shownOutput[63], 0.01f) << "spectra limited to 1";
    // The phase grows by a fixed amount per tick, whatever the target. After 24 ticks it is 0.156,
    // which makes the pulse about 0.915.
    EXPECT_NEAR (display.phase, 24 * 0.0065f, 1.0e-5f);
    EXPECT_NEAR (display.pulse, 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * display.phase), 1.0e-5f);

    // Both values lie outside their ranges and must end at the limits, balance at 0 and focus at
    // 120 Hz.
    target.energyShift = -0.8f;
    target.focus = 50.0f;
    display.setTarget (target);
    // Sixty ticks are four times the 15 that leave 1 %, so of about 11900 Hz only some 0.0001 Hz
    // remains, well inside the tolerance.
    for (int tick = 0; tick < 60; ++tick)
        display.advance();
    EXPECT_EQ (display.shownBalance, 0.0f);
    EXPECT_NEAR (display.shownFocus, 120.0f, 1.0e-2f);
}

// Bypassed, every alpha is 0.42 of its own, except the inner vertical grid (0.8), then the
// veil (0x40) and "BYPASSED" (0x8c) go on top.
TEST (PrismDisplay, BypassDimsAllButTheGridVeilAndText)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE (wide);
        Zuzorudiv::PrismSpectralVisualizer display;
        display.setExpanded (wide);
        display.setSize (wide ? 568 : 272, wide ? 137 : 64);
        SpectralPrismSnapshot target;
        target.inputBands.fill (0.4f);
        target.outputBands.fill (0.6f);
        target.energyShift = 0.5f;
        display.setTarget (target);
        // Moves the shown values off their start so that there is a spectrum to draw. No tick
        // follows, so both recordings draw the same state and differ only by the bypass.
        for (int i = 0; i < 10; ++i)
            display.advance();
        const auto draw = [&display] (juce::Graphics& g) { display.paint (g); };
        const auto lit = orlune::test::ui::recordFills (display.getWidth(), display.getHeight(), draw);
        display.setBypassed (true);
        const auto dim = orlune::test::ui::recordFills (display.getWidth(), display.getHeight(), draw);
        // The fills are compared pair by pair, which works only if the bypass changes no fill's
        // position and adds just the veil at the end.
        ASSERT_EQ (dim.size(), lit.size() + 1);

        // The grid is recognised by its colour, white with alpha 204, which is 0.8 of 255, and
        // must stay exactly as it was. For the rest only the alpha is compared, with a margin of
        // one step for rounding: 100 becomes 42, and 41 or 43 also pass.
        const auto expectDimmed = [] (juce::Colour before, juce::Colour after, size_t index)
        {
            if (before == juce::Colours::white.withAlpha ((juce::uint8)204))
                EXPECT_EQ (after, before) << "fill " << index;
            else
                EXPECT_NEAR (after.getAlpha(), before.getAlpha() * 0.42f, 1.01f) << "fill " << index;
        };
        // Counts the exempt fills. Without this a grid that was missing, or drawn in another
        // colour, would slip through the comparison.
        int grid = 0;
        for (size_t i = 0; i < lit.size(); ++i)
        {
            const auto& before = lit[i].fill;
            const auto& after = dim[i].fill;
            ASSERT_EQ (before.isGradient(), after.isGradient()) << i;
            if (before.isColour())
            {
                grid += before.colour == juce::Colours::white.withAlpha ((juce::uint8)204) ? 1 : 0;
                expectDimmed (before.colour, after.colour, i);
            }
            else if (before.isGradient())
                for (int stop = 0; stop < before.gradient->getNumColours(); ++stop)
                    expectDimmed (before.gradient->getColour (stop), after.gradient->getColour (stop), i);
        }
        EXPECT_EQ (grid, 7) << "the inner vertical grid";
        EXPECT_EQ (dim.back().fill.colour, juce::Colours::black.withAlpha ((juce::uint8)0x40)) << "the veil";

        // Text is recorded separately because its colour is checked by what it says, not by its
        // place among the fills.
        const auto text = orlune::test::ui::recordText (display.getWidth(), display.getHeight(), draw);
        const auto* bypassed = text.find ("BYPASSED");
        ASSERT_NE (bypassed, nullptr);
        EXPECT_EQ (bypassed->colour, juce::Colours::white.withAlpha ((juce::uint8)0x8c));
    }
}

// Titles, readouts and the footer at the defaults are really drawn; a tiny display draws
// nothing.
TEST (PrismDisplay, DrawsItsTexts)
{
    // Given no target and no ticks, so the numbers in the texts are the display's own defaults.
    Zuzorudiv::PrismSpectralVisualizer display;
    display.setSize (272, 64);
    const auto draw = [&display] (juce::Graphics& g) { display.paint (g); };
    auto text = orlune::test::ui::recordText (272, 64, draw);
    EXPECT_TRUE (text.contains ("PRISM BAND")) << text.all();
    EXPECT_TRUE (text.contains ("2600 Hz")) << text.all();

    display.setExpanded (true);
    display.setSize (568, 137);
    text = orlune::test::ui::recordText (568, 137, draw);
    for (const auto* expected : {"INPUT / OUTPUT SPECTRUM", "2600 Hz  \xc2\xb7  2.0 oct", "Warp 0.10", "Mem 0.20",
                                 "Diff 0.25", "Split 0.25"})
        EXPECT_TRUE (text.contains (juce::String::fromUTF8 (expected))) << expected << ": " << text.all();

    display.setSize (1, 40);
    // Starts fully transparent, so a single painted pixel would be counted.
    juce::Image image (juce::Image::ARGB, 1, 40, true);
    juce::Graphics g (image);
    display.paint (g);
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack), 0);
}

// Rows 1 and 9: the card built by the rack's module card, compact 300 x 200 and expanded
// 600 x 300, fed a fixture snapshot at the default settings.
TEST_F (PrismCard, GalleryCardsInBothThemes)
{
    // One module serves both themes; each pass builds a new card for lane 0 that reads the same
    // ring.
    auto& prism = insertPrism (0);
    for (const int row : {0, 8})
    {
        // Rows are counted from 1 in the comment above and from 0 here, so row 9 is index 8.
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Holds both cards side by side with margins of 10: 10 + 300 + 10 + 600 + 10 is 930 wide,
        // and 10 + 300 + 10 is 320 high.
        juce::Image sheet (juce::Image::ARGB, 930, 320, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));

        auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
            *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor, processor->getValueTreeState(),
            nullptr, 0, Zuzorudiv::Prism);
        auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivPrismPanel*> (card->modulePanel.get());
        ASSERT_NE (panel, nullptr);
        // Declared after the card, so it is destroyed first. It has to be visible before feed is
        // called, because the panel's tick does nothing while hidden.
        orlune::test::ui::HeadlessWindow window;
        window.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
        window.setSize (600, 300);
        window.addAndMakeVisible (*card);
        window.addToDesktop (0);
        window.setVisible (true);

        // Runs the whole path once: publish a snapshot, let the panel take it, then tick the
        // display until it has settled. The failed assertion would leave only this lambda, not the
        // test.
        const auto feed = [&]
        {
            ASSERT_TRUE (offerPrismSnapshot (prism, 2600.0f, 36));
            panel->timerCallback();
            // The glide test needs 24 ticks to bring the spectra within 1 %, so after 40 the
            // picture is practically at rest and comes out the same on each run.
            for (int i = 0; i < 40; ++i)
                panel->visualizer->advance();
        };
        const auto drawCard = [&card] (juce::Graphics& cardGraphics) { card->paintEntireComponent (cardGraphics, true); };

        card->setSize (300, 200);
        feed();
        const auto compact = orlune::test::ui::paintToImage (*card);
        auto text = orlune::test::ui::recordText (300, 200, drawCard);
        for (const auto* expected : {"SPECTRAL FIELD", "PRISM BAND", "2600 Hz", "FOCUS", "WARP", "MIX"})
            EXPECT_TRUE (text.contains (expected)) << expected << ": " << text.all();
        // Leaves out a border of 12 at the sides and 16 at top and bottom, so that the trace
        // colour has to be found inside the plot.
        const auto plot = panel->visualizer->getBounds().reduced (12, 16);
        EXPECT_LT (orlune::test::ui::nearestDistance (compact, plot, juce::Colour (0xffb8ffff)), 90) << "the trace";
        g.drawImageAt (compact, 10, 10);

        card->setSize (600, 300);
        panel->setExpandedView (true);
        // Feeds again after the switch, so the expanded picture also shows a display that has just
        // settled on a fresh snapshot.
        feed();
        const auto expanded = orlune::test::ui::paintToImage (*card);
        text = orlune::test::ui::recordText (600, 300, drawCard);
        for (const auto* expected : {"PRISM SPECTRUM", "INPUT / OUTPUT SPECTRUM", "Warp 0.10", "Mem 0.20", "Diff 0.25",
                                     "Split 0.25", "SPAN", "TILT"})
            EXPECT_TRUE (text.contains (expected)) << expected << ": " << text.all();
        g.drawImageAt (expanded, 320, 10);

        // The card leaves the window before the window is destroyed, and the window lets go of the
        // editor's look and feel, which it does not own.
        window.removeChildComponent (card.get());
        window.setLookAndFeel (nullptr);
        // Takes what follows the first dot of the theme key, so a key such as "group.name" gives
        // "fx-prism-name.png" and each theme gets its own file.
        const auto key = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-prism-" + key + ".png");
    }
}
