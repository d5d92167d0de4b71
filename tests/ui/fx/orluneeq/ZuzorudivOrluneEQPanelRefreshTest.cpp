/*
 * Drives a real EQ panel for lane 0 against a fake analyzer and checks what one refresh accepts,
 * computes and repaints. The fixture stops the panel's timer, so a test changes parameters through
 * set() or the fake's publications through link, calls tick(), then reads the graph's flags, the
 * fake's call log or a repaint count. The response builder is also tested alone, with unusable
 * values. The last test paints the panel in two themes and two sizes for the gallery.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivStateIds.h"
#include "dsp/fx/OrluneEQResponseTopology.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/orluneeq/OrluneEQAnalyzerLink.h"
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/support/FakeOrluneEQAnalyzerLink.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
using RefreshPanel = Zuzorudiv::ZuzorudivOrluneEQPanel;

using FakeAnalyzerLink = orlune::test::ui::FakeOrluneEQAnalyzerLink;

// The panel owns the fake analyzer and link only points into it, so link is valid from SetUp until
// TearDown resets the panel.
class OrluneEQPanelRefresh : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void SetUp() override
    {
        FxRackEditorSuite::SetUp();
        auto& tree = processor->getValueTreeState();
        // Lane 0's module state names the instance the fake analyzer knows.
        savedState = tree.state.createCopy();
        // Installed after the state was copied, so TearDown's restore also takes this instance
        // away again.
        orlune::test::ui::installOrluneEQInstance (tree, "eq-fake");
        // Puts the lane's parameters at their defaults, so no test depends on values set before
        // it; a schema field without a parameter is skipped.
        for (const auto& field : Orlune::OrluneEQSchema::kFields)
            if (auto* parameter = tree.getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field.field)))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
        panel = std::make_unique<RefreshPanel> (*editor, *processor, tree, 0, sliders, combos, buttons);
        panel->stopTimer(); // the test runs the ticks
        auto fake = std::make_unique<FakeAnalyzerLink>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
        link = fake.get();
        panel->analyzerLink = std::move (fake);
        orlune::test::ui::stampOrluneEQPublications (*link);
        link->response.sequence = 7;
        window.setSize (220, 320);
        window.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 220, 320);
        // JUCE counts a component as showing only when it and its parents are visible and the
        // topmost one is on the desktop, so the window needs both steps.
        window.addToDesktop (0);
        window.setVisible (true);
        panel->setAnalyzerEnabled (true);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        // The attachments refer to the panel's controls, so they go before the panel does.
        buttons.clear();
        combos.clear();
        sliders.clear();
        panel.reset();
        // Copies the saved content into the existing root rather than replacing the root, and does
        // so once the panel is gone and can no longer react to it.
        processor->getValueTreeState().state.copyPropertiesAndChildrenFrom (savedState, nullptr);
    }

    void tick() { panel->timerCallback(); }

    // Takes the value in the parameter's own units, such as 19000 for a frequency, and the field
    // without its lane prefix. A failed ASSERT leaves only this function, so the calling test
    // carries on after an unknown field.
    void set (const juce::String& field, float value)
    {
        auto* parameter = processor->getValueTreeState().getParameter (Orlune::OrluneEQSchema::makeLaneParamId (0, field));
        ASSERT_NE (parameter, nullptr) << field;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Members are destroyed in reverse order, which would drop the panel before these three; that
    // is why TearDown clears them by hand.
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    juce::ValueTree savedState;
    orlune::test::ui::HeadlessWindow window;
    std::unique_ptr<RefreshPanel> panel;
    FakeAnalyzerLink* link = nullptr;
};
} // namespace

// A refresh reports visible, analyzer on and the bypass, accepts the live snapshot and the
// spectrum of its identity and hands the graph the parameters' response at the live rate.
TEST_F (OrluneEQPanelRefresh, ATickReportsReadsAndFeedsTheGraph)
{
    using Call = FakeAnalyzerLink::Call;
    // Above the limit at the live rate of 32000: 0.45 x 32000 = 14400, which is the frequency
    // expected below.
    set ("b3_freq", 19000.0f);
    set ("b2_type", 1.0f); // HighPass
    // Slope index 3 is 48 dB/oct, made of four second-order stages of 12 dB/oct each.
    set ("b2_slope", 3.0f);
    set ("b6_on", 0.0f);
    tick();
    EXPECT_EQ (panel->instanceId, "eq-fake");
    // The whole log is compared, so an extra, missing or reordered report fails too.
    EXPECT_EQ (link->calls, (std::vector<Call>{{"visible", 1}, {"enabled", 1}, {"bypassed", 0}}));
    auto& graph = panel->graph;
    EXPECT_TRUE (graph.liveResponseValid);
    EXPECT_EQ (graph.liveResponse.sequence, 7u);
    EXPECT_TRUE (graph.spectrumAvailable);
    EXPECT_TRUE (graph.spectrumFresh);
    EXPECT_TRUE (graph.curvesDirty);
    ASSERT_TRUE (graph.parameterResponseValid);
    const auto& computed = graph.parameterResponse;
    EXPECT_DOUBLE_EQ (computed.sampleRate, 32000.0);
    EXPECT_FLOAT_EQ (computed.bands[2].frequency, 14400.0f) << "0.45 of the live rate";
    EXPECT_EQ (computed.bands[1].bankA.stageCount, 4);
    EXPECT_EQ (computed.bands[5].bankA.stageCount, 0);
    EXPECT_EQ (computed.lane, -1);

    // Bypassed, a frame 600 ms old, and one stamped in the future.
    link->calls.clear();
    // Set without notification, so the bypass reported next is read from the button's own state.
    panel->bypassButton.setToggleState (true, juce::dontSendNotification);
    // An old frame stays available and only loses its freshness; the two flags are separate.
    link->now = 10500.0;
    tick();
    EXPECT_EQ (link->calls.back(), (Call{"bypassed", 1}));
    EXPECT_TRUE (graph.bypassed);
    EXPECT_TRUE (graph.spectrumAvailable);
    EXPECT_FALSE (graph.spectrumFresh);
    // The clock now lies before the frame's stamp, which must not pass for a very recent frame. It
    // stays there for the table below, which checks availability and not freshness.
    link->now = 9000.0;
    tick();
    EXPECT_FALSE (graph.spectrumFresh);

    struct Foreign
    {
        const char* what;
        std::function<void (FakeAnalyzerLink&)> change;
        bool liveKept, spectrumKept;
    };
    // Each row spoils one thing the panel matches. The response and the spectrum are judged apart,
    // so a wrong owner key costs only the live curve and a wrong generation only the spectrum,
    // while a lost binding costs both. The rate row differs by a millionth of a hertz and is still
    // refused.
    for (const auto& c : std::vector<Foreign>{
             {"owner token", [] (FakeAnalyzerLink& l) { l.response.ownerKey = 99; }, false, true},
             {"processor token", [] (FakeAnalyzerLink& l) { l.spectrum.instanceKey = 99; }, true, false},
             {"generation", [] (FakeAnalyzerLink& l) { l.spectrum.generation = 4; }, true, false},
             {"rate", [] (FakeAnalyzerLink& l) { l.response.sampleRate = 32000.0 + 1.0e-6; }, false, true},
             {"moving publications", [] (FakeAnalyzerLink& l) { l.hasResponse = l.hasSpectrum = false; }, false, false},
             {"another binding", [] (FakeAnalyzerLink& l) { l.bound = false; }, false, false},
             {"lane idle", [] (FakeAnalyzerLink& l) { l.active = false; }, true, false}})
    {
        SCOPED_TRACE (c.what);
        // Saved and put back around each row, so a row fails for its own change only. Row two
        // expects the live response right after row one lost it, so the panel must also take up a
        // matching one again.
        const auto response = link->response;
        const auto spectrum = link->spectrum;
        const auto flags = std::make_tuple (link->hasResponse, link->hasSpectrum, link->bound, link->active);
        c.change (*link);
        tick();
        EXPECT_EQ (graph.liveResponseValid, c.liveKept);
        EXPECT_EQ (graph.spectrumAvailable, c.spectrumKept);
        // A refused response does not lend its rate either: the parameter curve falls back to
        // 48000, even in the rate row, where the response still says about 32000.
        if (!c.liveKept)
        {
            EXPECT_DOUBLE_EQ (graph.parameterResponse.sampleRate, 48000.0) << "no live rate";
        }
        link->response = response;
        link->spectrum = spectrum;
        std::tie (link->hasResponse, link->hasSpectrum, link->bound, link->active) = flags;
    }
}

// A hidden panel, or one under a disabled parent, tells the analyzer it is not seen and
// reads no spectrum; without an instance the tick calls nothing and clears the live data.
TEST_F (OrluneEQPanelRefresh, HiddenDisabledOrUnownedPanelsAskNothing)
{
    using Call = FakeAnalyzerLink::Call;
    panel->setVisible (false);
    tick();
    // The analyzer switch is still on from SetUp, yet enabled is reported as 0, since a panel that
    // is not seen does not count as using it.
    EXPECT_EQ (link->calls, (std::vector<Call>{{"visible", 0}, {"enabled", 0}, {"bypassed", 0}}));
    EXPECT_EQ (link->spectrumReads, 0);
    panel->setVisible (true);

    link->calls.clear();
    // Only the parent is disabled; JUCE treats a child of a disabled component as disabled too.
    window.setEnabled (false);
    tick();
    EXPECT_EQ (link->calls, (std::vector<Call>{{"visible", 0}, {"enabled", 0}, {"bypassed", 0}}));
    // The read counter is not reset between the two cases, so 0 here covers both ticks.
    EXPECT_EQ (link->spectrumReads, 0);
    EXPECT_TRUE (panel->graph.liveResponseValid) << "a disabled panel still draws";
    EXPECT_FALSE (panel->graph.spectrumAvailable);
    window.setEnabled (true);

    // The lane's module loses its id.
    auto slot = processor->getValueTreeState().state.getChildWithName (orlune::state::zuzorudivChainType).getChild (0);
    slot.setProperty ("oeqInstanceId", "", nullptr);
    link->calls.clear();
    link->knownId = "nothing";
    // Cleared by hand, so a true value after the tick could only come from that tick.
    panel->graph.parameterResponseValid = false;
    tick();
    EXPECT_TRUE (panel->instanceId.isEmpty());
    EXPECT_TRUE (link->calls.empty());
    EXPECT_FALSE (panel->graph.liveResponseValid);
    EXPECT_FALSE (panel->graph.spectrumAvailable);
    EXPECT_TRUE (panel->graph.curvesDirty);
    EXPECT_FALSE (panel->graph.parameterResponseValid) << "no parameter snapshot either";
}

// The tick repaints the whole panel only when the selected band's type, on, dynamics or the
// lane mode change; the lane mode reads rounded, halves to even.
TEST_F (OrluneEQPanelRefresh, PresentationChangesRepaintThePanel)
{
    // JUCE calls invalidateAll for a repaint of the whole component and invalidate for a part,
    // which includes repaints passed up by children, so only whole repaints are counted. Returning
    // false stops the repaint from travelling on to the window.
    struct WholeRepaints final : juce::CachedComponentImage
    {
        explicit WholeRepaints (int& c) : count (c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return ++count, false; }
        bool invalidate (const juce::Rectangle<int>&) override { return false; }
        void releaseResources() override {}
        int& count;
    };
    // Bands count from 0 here but from 1 in the parameter names, so this selects the band of the
    // b2 fields.
    panel->setSelectedBand (1);
    set ("b2_type", 4.0f);
    // Lets the panel take in Peak as its starting point before counting begins.
    tick();
    int repaints = 0;
    panel->setCachedComponentImage (new WholeRepaints (repaints)); // owned by the panel
    // The controls repaint for their own changes; counted is what the tick adds.
    set ("b2_freq", 300.0f);
    repaints = 0;
    tick();
    EXPECT_EQ (repaints, 0);
    set ("b2_type", 0.0f); // Peak to LowPass
    repaints = 0;
    tick();
    EXPECT_EQ (repaints, 1);
    // Nothing changed since the last tick, so the count must stay at 1.
    tick();
    EXPECT_EQ (repaints, 1);
    const auto p = panel->presentationFor (1);
    EXPECT_EQ (p.type, 0);
    EXPECT_TRUE (p.showsSlope);
    EXPECT_FALSE (p.showsGain);
    // The counter refers to a local variable, and the panel outlives the test body, so it is
    // removed here.
    panel->setCachedComponentImage (nullptr);

    auto* mode = processor->getValueTreeState().getRawParameterValue ("zuzorudiv_0_oeq_mode");
    // 0.5 tells the rounding apart: halves to even gives 0, where rounding halves up would give 1.
    for (const auto& [raw, rounded] : {std::pair (1.5f, 2), std::pair (0.5f, 0), std::pair (1.4f, 1)})
    {
        // Writes the raw value directly, past the parameter's own conversion, so that fractions
        // reach the reader.
        mode->store (raw);
        EXPECT_EQ (panel->readLaneInt ("mode"), rounded) << raw;
    }
    mode->store (0.0f);
}

// The parameters' response: the rate and its frequency limit, the stage counts, unusable
// values replaced, a flat gain band as identity stages.
TEST (OrluneEQParameterResponse, BuildsTheStagesTheParametersAskFor)
{
    Zuzorudiv::OrluneEQLaneReading reading;
    for (auto& band : reading.bands)
        band.on = true;
    // The values run type, on, slope, frequency, Q, gain, threshold, amount.
    reading.bands[0] = {1, true, 3, 100.0f, 0.7f, 0.0f, -12.0f, 0.0f};           // HighPass 48 dB/oct
    reading.bands[1] = {4, true, 1, 1000.0f, 1.0f, 0.0f, -12.0f, 0.0f};          // Peak at 0 dB
    // The frequency is in range at 48000, where the limit is 0.45 x 48000 = 21600, and is cut only
    // at 32000. Slope 7 becomes 1, Q 40 becomes 18 and gain 30 becomes 24.
    reading.bands[2] = {4, true, 7, 19000.0f, 40.0f, 30.0f, -12.0f, 0.0f};       // out of range
    reading.bands[3] = {2, false, 1, 200.0f, 1.0f, 6.0f, -12.0f, 0.0f};          // off
    reading.bands[4] = {3, true, 1, std::nanf (""), std::nanf (""), std::nanf (""), -12.0f, 0.0f};
    reading.mode = 5;
    reading.outputGain = 30.0f;

    // A rate of 0 is unusable and is replaced by 48000.
    const auto at48 = Zuzorudiv::buildOrluneEQParameterResponse (reading, 0.0);
    EXPECT_DOUBLE_EQ (at48.sampleRate, 48000.0);
    EXPECT_EQ (at48.mode, 2);
    EXPECT_EQ (at48.previousMode, 2);
    EXPECT_FLOAT_EQ (at48.outputGain, 24.0f);
    EXPECT_FALSE (at48.transitioning);
    EXPECT_EQ (at48.bands[0].bankA.stageCount, 4);
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ (at48.bands[0].bankA.stages[(size_t)s].b1, at48.bands[0].bankA.stages[0].b1);
    // A flat band that is on keeps one stage which passes the signal unchanged, unlike band 4,
    // which is off and has no stage.
    EXPECT_EQ (at48.bands[1].bankA.stageCount, 1);
    EXPECT_EQ (at48.bands[1].bankA.stages[0].b0, 1.0);
    EXPECT_EQ (at48.bands[1].bankA.stages[0].a1, 0.0) << "identity";
    EXPECT_FLOAT_EQ (at48.bands[2].frequency, 19000.0f);
    EXPECT_EQ (at48.bands[2].slope, 1);
    EXPECT_FLOAT_EQ (at48.bands[2].q, 18.0f);
    EXPECT_FLOAT_EQ (at48.bands[2].staticGain, 24.0f);
    EXPECT_EQ (at48.bands[3].bankA.stageCount, 0);
    EXPECT_FLOAT_EQ (at48.bands[4].frequency, 8000.0f) << "band 5's default";
    EXPECT_FLOAT_EQ (at48.bands[4].q, 0.707f);
    EXPECT_FLOAT_EQ (at48.bands[4].staticGain, 0.0f);
    EXPECT_EQ (at48.bands[0].bankB.stageCount, 4) << "the previous topology is a copy";

    const auto at32 = Zuzorudiv::buildOrluneEQParameterResponse (reading, 32000.0);
    EXPECT_DOUBLE_EQ (at32.sampleRate, 32000.0);
    EXPECT_FLOAT_EQ (at32.bands[2].frequency, 14400.0f);
    // NaN fails every ordered comparison, so a rate check has to be written to catch it as well as
    // 0.
    EXPECT_DOUBLE_EQ (Zuzorudiv::buildOrluneEQParameterResponse (reading, std::nan ("")).sampleRate, 48000.0);
}

// Equal publications redraw nothing: the graph repaints for a new spectrum frame without
// resampling its curves, and resamples them (and renders its halo once) only when a response
// changes.
TEST_F (OrluneEQPanelRefresh, TheGraphRedrawsOnlyWhatMoved)
{
    Zuzorudiv::OrluneEQLaneReading reading;
    reading.bands[0] = {4, true, 1, 1000.0f, 1.0f, 9.0f, -12.0f, 0.0f};
    link->response = Zuzorudiv::buildOrluneEQParameterResponse (reading, 32000.0);
    // The assignment above replaced the whole response, identity included, so it is stamped again;
    // otherwise the tick would not accept it.
    orlune::test::ui::stampOrluneEQPublications (*link);
    auto& graph = panel->graph;
    tick();
    ASSERT_TRUE (graph.liveResponseValid);
    orlune::test::ui::paintToImage (graph);
    EXPECT_FALSE (graph.curvesDirty);
    EXPECT_EQ (graph.haloRenders, 1);

    int repaints = 0;
    graph.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints)); // owned by the graph
    // Installing a cached image makes JUCE repaint the component, so the count starts again from
    // 0.
    repaints = 0;
    link->response.sequence += 1; // published again, the same filters
    tick();
    EXPECT_EQ (repaints, 0);
    EXPECT_FALSE (graph.curvesDirty);

    link->spectrum.frameSequence += 1;
    tick();
    EXPECT_EQ (repaints, 1) << "a new frame";
    EXPECT_FALSE (graph.curvesDirty);

    // The filter coefficients stay as they are; a change of a band's total gain alone is enough to
    // resample the curves.
    link->response.bands[0].totalGain = 6.0f;
    tick();
    EXPECT_EQ (repaints, 2);
    EXPECT_TRUE (graph.curvesDirty);
    graph.setCachedComponentImage (nullptr);
    orlune::test::ui::paintToImage (graph);
    // The second paint finds clean curves and reuses the halo, so the total is 2 and not 3.
    orlune::test::ui::paintToImage (graph);
    EXPECT_EQ (graph.haloRenders, 2);
}

namespace
{
// A lane of five shaping bands and a low-pass; `dynamicCut` is what band 2's dynamics take off.
Zuzorudiv::OrluneEQLaneReading galleryEqReading (float dynamicCut)
{
    Zuzorudiv::OrluneEQLaneReading reading;
    reading.bands[0] = {2, true, 1, 90.0f, 0.8f, 5.0f, -12.0f, 0.0f};
    // The cut is added to the static gain: 0 gives -6 dB for the parameters, 4 gives -10 dB for
    // the live response, which keeps the two curves apart.
    reading.bands[1] = {4, true, 1, 420.0f, 1.4f, -6.0f - dynamicCut, -18.0f, -0.4f};
    reading.bands[2] = {4, true, 1, 2200.0f, 1.2f, 7.0f, -12.0f, 0.0f};
    reading.bands[3] = {3, true, 1, 9000.0f, 0.7f, 3.5f, -12.0f, 0.0f};
    reading.bands[4] = {1, true, 2, 32.0f, 0.7f, 0.0f, -12.0f, 0.0f};
    reading.bands[5] = {0, true, 1, 17000.0f, 0.7f, 0.0f, -12.0f, 0.0f};
    return reading;
}
} // namespace

// The gallery picture of the graph fed by the analyzer: compact and focused at 1040 in the
// dark and the light theme, with spectra, the tinted live curve over the dashed parameter
// curve, nodes, the mid-channel chip and the deck's captions.
TEST_F (OrluneEQPanelRefresh, GalleryShowsTheLiveGraphInBothViews)
{
    const auto parameters = galleryEqReading (0.0f);
    // The names pair by position with the values array in the loop, so both must keep the same
    // order.
    const char* fields[] = {"type", "on", "slope", "freq", "q", "gain", "dyn_thresh", "dyn_amt"};
    for (int b = 0; b < 6; ++b)
    {
        const auto& band = parameters.bands[(size_t)b];
        const float values[] = {(float)band.type, band.on ? 1.0f : 0.0f, (float)band.slope, band.frequency,
                                band.q, band.gain, band.threshold, band.amount};
        for (int k = 0; k < 8; ++k)
            set ("b" + juce::String (b + 1) + "_" + fields[k], values[k]);
    }
    // The lane reading has no field for this switch, so it is set on its own.
    set ("b2_dyn_on", 1.0f);
    set ("mode", 1.0f);
    // Must equal the rate the response is built at, or the panel would refuse the response.
    link->rate = 48000.0;
    link->response = Zuzorudiv::buildOrluneEQParameterResponse (galleryEqReading (4.0f), 48000.0);
    orlune::test::ui::stampOrluneEQPublications (*link);
    for (size_t i = 0; i < link->spectrum.inputDb.size(); ++i)
    {
        // Spaces the points evenly in pitch: index 0 is 20 Hz and index 127 is 20 x 1000 = 20000
        // Hz.
        const float t = (float)i / 127.0f;
        const double f = 20.0 * std::pow (1000.0, (double)t);
        const float input = -16.0f - 24.0f * t + 5.0f * std::sin ((float)i * 0.37f) + 2.5f * std::sin ((float)i * 1.3f);
        link->spectrum.inputDb[i] = input;
        // The output is the input shaped by the live response and lowered by 1.5 dB, so the gap
        // between the two spectra follows the live curve.
        link->spectrum.outputDb[i] =
            input + (float)ORLUNE::DSP::orluneEQDisplayedLevelDb (link->response, f) - 1.5f;
    }
    panel->setSelectedBand (1);

    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // The panel sits in the fixture's window and not in the editor, so it is given the theme
        // directly as well.
        panel->applyThemeDescriptor (descriptor);

        // The second theme starts from the expanded view the first one left, so view and sizes are
        // set back each time.
        panel->setExpandedView (false);
        window.setSize (220, 320);
        panel->setBounds (0, 0, 220, 320);
        tick();
        ASSERT_TRUE (panel->graph.liveResponseValid);
        ASSERT_TRUE (panel->graph.spectrumAvailable);
        const auto compactImage = orlune::test::ui::paintToImage (*panel);

        panel->setExpandedView (true);
        window.setSize (1040, 520);
        panel->setBounds (0, 0, 1040, 520);
        tick();
        const auto expandedImage = orlune::test::ui::paintToImage (*panel);
        const auto text = orlune::test::ui::recordText (1040, 520, [this] (juce::Graphics& g)
                                                        { panel->paintEntireComponent (g, false); });
        // The captions are spelt without spaces to match the recorded text. -6.0dB is band 2's set
        // gain and 0.40 the size of its amount of -0.4, whose sign shows as CUT.
        for (const auto* word : {"MIDCHANNELRESPONSE", "SPECTRALDYNAMICPROCESSOR", "420Hz", "-6.0dB", "1.4",
                                 "AMOUNT(CUT)", "0.40", "EFFECTIVE", "BASE"})
            EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();

        // The live curve takes its bands' colours where they act: at band 3's peak the
        // curve's own pixels lean to band 3's colour.
        const auto& graph = panel->graph;
        // The node position is relative to the graph while the image shows the whole panel, so the
        // graph's own offset is added.
        const auto node = graph.nodePosition (2) + graph.getPosition().toFloat();
        // The square holds 7 x 7 = 49 pixels, and more than 20 of them must stand out from the
        // graph's background.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                       expandedImage, juce::Rectangle<int> ((int)node.x - 3, (int)node.y - 3, 7, 7),
                       graph.material.graphBackground, 60),
                   20);

        // The compact picture is 220 wide, so starting the expanded one at 230 leaves a grey gap
        // of 10.
        juce::Image sheet (juce::Image::ARGB, 1040 + 230, 520, true);
        {
            // The inner scope ends the drawing context before the sheet is written out.
            juce::Graphics g (sheet);
            g.fillAll (juce::Colours::grey);
            g.drawImageAt (compactImage, 0, 0);
            g.drawImageAt (expandedImage, 230, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "eq-graph-" + descriptor.key + ".png");
    }
    // TearDown restores the parameter state but not the theme, so the first one is put back here.
    editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
}
