#include "processor/PluginProcessor.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/FooterInspector.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/arp/StepEditBus.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "support/InertAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the areas a component asked to repaint, instead of repainting.
struct RepaintAreas final : juce::CachedComponentImage
{
    explicit RepaintAreas (std::vector<juce::Rectangle<int>>& store)
        : areas (store)
    {
    }
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return areas.push_back ({-1, -1, -1, -1}), false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.push_back (area), false; }
    void releaseResources() override {}
    std::vector<juce::Rectangle<int>>& areas;
};

struct ArpPage : ::testing::Test
{
    MirewhelpAudioProcessor processor;
    juce::AudioProcessorValueTreeState& parameters = processor.getValueTreeState();
    PanelBase::SliderAttachments sliders;
    PanelBase::ButtonAttachments buttons;
    PanelBase::ComboBoxAttachments boxes;
    std::unique_ptr<ArpPanel> page;

    ArpPage()
    {
        page = std::make_unique<ArpPanel> (parameters, sliders, buttons, boxes);
        page->setSize (1060, 670);
        page->setVisible (true);
        page->setEngine (&processor.getHeliosController());
    }
    ~ArpPage() override
    {
        // The attachments hold the page's controls: they go first.
        sliders.clear();
        buttons.clear();
        boxes.clear();
        page.reset();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }
    float real (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setReal (const juce::String& id, float v) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); }
};

juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
    return texts;
}
} // namespace

TEST_F (ArpPage, BuildsItsDeckMatrixAndHiddenInspector)
{
    const auto steps = page->selection.getChildWithName ("SelectedSteps");
    EXPECT_EQ (page->selection.getNumChildren(), 1);
    ASSERT_TRUE (steps.isValid());
    EXPECT_EQ (steps.getNumChildren(), 0);
    EXPECT_FALSE (page->stepInspector->isVisible());
    EXPECT_TRUE (page->stepMatrix->colourSteps);
    EXPECT_TRUE (page->stepMatrix->visualizerEnabled);
    EXPECT_EQ (page->stepMatrix->getController(), &processor.getHeliosController());
    EXPECT_EQ (page->emblem.getTimerInterval(), 41);
    EXPECT_EQ (itemTexts (page->modeBox), juce::StringArray ({"Up=1", "Down=2", "Up/Down=3", "Random=4"}));
    EXPECT_EQ (page->rateBox.getNumItems(), 16);
    EXPECT_EQ (page->rateBox.getItemText (0), "4 Bars");
    EXPECT_EQ (page->rateBox.getItemText (15), "1/32");
    EXPECT_EQ (page->rateBox.getText(), "1/16");
    EXPECT_EQ (page->octavesKnob.getTextBoxPosition(), juce::Slider::NoTextBox);
    setReal ("ARP_ON", 0.0f);
    page->powerToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (real ("ARP_ON"), 1.0f);

    // The matrix's selection reaches the inspector, which stays hidden.
    page->stepMatrix->selectColumn (3, false);
    EXPECT_TRUE (page->stepInspector->hasSelection);
    EXPECT_FALSE (page->stepInspector->isVisible());

    using R = juce::Rectangle<int>;
    const std::vector<std::pair<juce::Component*, R>> layout{
        {&page->powerToggle, {42, 96, 107, 55}},       {&page->modeCaption, {177, 84, 128, 16}},
        {&page->modeBox, {177, 111, 128, 29}},          {&page->rateBox, {324, 111, 136, 29}},
        {&page->octavesKnob, {521, 99, 54, 54}},        {&page->gateKnob, {664, 99, 54, 54}},
        {&page->swingKnob, {810, 99, 54, 54}},          {&page->coloursToggle, {919, 86, 116, 32}},
        {&page->visualizerToggle, {919, 123, 116, 32}}, {&page->emblem, {24, 10, 48, 48}},
        {page->stepMatrix.get(), {18, 172, 1024, 498}}, {page->stepInspector.get(), {18, 562, 1024, 108}},
        {page->helpHotspot.get(), {1026, 8, 24, 24}}};
    for (const auto& [component, bounds] : layout)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    page->helpModeActive = true;
    page->setSize (19, 670);
    EXPECT_EQ (page->helpHotspot->getX(), -14);
    EXPECT_EQ (page->getChildren().getLast(), page->helpHotspot.get());
}

TEST_F (ArpPage, OctaveReadoutAndVisualizerRepaintOnlyTheirAreas)
{
    EXPECT_EQ (page->readouts[0]->getAccent(), juce::Colour (0xff70e8ffu));
    EXPECT_EQ (page->readouts[1]->getAccent(), juce::Colour (0xffff9a2eu));
    EXPECT_EQ (page->readouts[2]->getAccent(), juce::Colour (0xffff9a2eu));

    std::vector<juce::Rectangle<int>> pageAreas, matrixAreas;
    page->setCachedComponentImage (new RepaintAreas (pageAreas));
    page->stepMatrix->stopTimer();
    page->stepMatrix->setCachedComponentImage (new RepaintAreas (matrixAreas));

    page->octavesKnob.setValue (3.0, juce::sendNotificationSync);
    ASSERT_FALSE (pageAreas.empty());
    EXPECT_EQ (pageAreas.back(), juce::Rectangle<int> (510, 150, 76, 19));

    matrixAreas.clear();
    page->visualizerToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (page->stepMatrix->visualizerEnabled);
    ASSERT_EQ (matrixAreas.size(), 1u);
    EXPECT_EQ (matrixAreas.front(), juce::Rectangle<int> (16, 14, 992, 394));

    page->coloursToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (page->stepMatrix->colourSteps);

    // The readout under the knob shows the knob's whole number.
    page->stepMatrix->setCachedComponentImage (nullptr);
    page->setCachedComponentImage (nullptr);
    for (int octaves = 1; octaves <= 4; ++octaves)
    {
        page->octavesKnob.setValue (octaves, juce::sendNotificationSync);
        const auto picture = orlune::test::ui::paintToImage (*page);
        const juce::Rectangle<int> readout (518, 154, 60, 12);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, readout, picture.getPixelAt (518, 154)), 5)
            << octaves;
    }
}

TEST_F (ArpPage, PaintFollowsTheThemeAndSchedulesNoFurtherPaint)
{
    CustomLookAndFeel look;
    page->setLookAndFeel (&look);
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        look.loadTheme (descriptor);
        const auto picture = orlune::test::ui::paintToImage (*page);
        const auto material = OrluneUI::ArpCore::resolveMaterial (look.materials);
        EXPECT_EQ (page->gateCaption.findColour (juce::Label::textColourId), material.textPrimary.withAlpha ((juce::uint8)0xC7));
        EXPECT_EQ (page->pageLookAndFeel.findColour (juce::Slider::textBoxBackgroundColourId), material.recessFill);
        EXPECT_EQ (page->emblem.material, material);

        // Painting again asks for nothing more.
        int repaints = 0;
        struct Count final : juce::CachedComponentImage
        {
            int& n;
            explicit Count (int& c) : n (c) {}
            void paint (juce::Graphics&) override {}
            bool invalidateAll() override { return ++n, false; }
            bool invalidate (const juce::Rectangle<int>&) override { return ++n, false; }
            void releaseResources() override {}
        };
        for (auto* caption : {&page->modeCaption, &page->octavesCaption, &page->rateCaption, &page->gateCaption,
                              &page->swingCaption})
            caption->setCachedComponentImage (new Count (repaints));
        repaints = 0; // installing an image repaints once
        (void)orlune::test::ui::paintToImage (*page);
        EXPECT_EQ (repaints, 0);
        for (auto* caption : {&page->modeCaption, &page->octavesCaption, &page->rateCaption, &page->gateCaption,
                              &page->swingCaption})
            caption->setCachedComponentImage (nullptr);

        orlune::test::ui::writeToGallery (picture, "arp-page-" + descriptor.key + ".png");
        // Title, subtitle and captions carry readable ink.
        for (auto area : {juce::Rectangle<int> (88, 11, 120, 27), juce::Rectangle<int> (89, 37, 200, 18),
                          page->gateCaption.getBounds(), page->modeCaption.getBounds()})
        {
            const auto plate = picture.getPixelAt (area.getX(), area.getY());
            EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (picture, area, plate), plate), 3.0)
                << area.toString();
        }
    }
    page->setLookAndFeel (nullptr);
}

// A selection tree and its steps' lane values in a small tree of test parameters.
struct BusFixture : ::testing::Test
{
    orlune::test::InertAudioProcessor processor{"Steps"};
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    juce::ValueTree selection{"ArpSelection"};

    BusFixture()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < 16; ++i)
        {
            const auto n = juce::String (i);
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"arpStepProb_" + n, 1}, "P",
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f), 1.0f));
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"arpStepPitch_" + n, 1}, "N",
                                                                     juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f));
            if (i != 7)
                layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"arpStepHVel_" + n, 1}, "V",
                                                                         juce::NormalisableRange<float> (-0.2f, 0.2f), 0.0f));
        }
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (processor, nullptr, "PARAMS_V2", std::move (layout));
        selection.appendChild (juce::ValueTree ("SelectedSteps"), nullptr);
    }

    void select (std::initializer_list<int> steps)
    {
        auto list = selection.getChildWithName ("SelectedSteps");
        list.removeAllChildren (nullptr);
        for (int step : steps)
        {
            juce::ValueTree child ("Step");
            child.setProperty ("index", step, nullptr);
            list.appendChild (child, nullptr);
        }
    }
    void set (const juce::String& id, float v)
    {
        auto* p = parameters->getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }
    float real (const juce::String& id)
    {
        auto* p = parameters->getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
};

TEST_F (BusFixture, ReadsAgreementAndWritesEverySelectedStep)
{
    StepEditBus bus (*parameters, selection);
    float f = -7.0f;
    int n = -7;
    select ({});
    EXPECT_FALSE (bus.readFloatForSelection ("arpStepProb_", f));
    EXPECT_FALSE (bus.readIntForSelection ("arpStepPitch_", n));
    EXPECT_EQ (f, -7.0f);
    EXPECT_EQ (n, -7);

    struct Case
    {
        std::vector<float> values;
        bool agree;
        float first;
    };
    for (const auto& c : {Case{{0.5f, 0.5f, 0.8f}, false, 0.5f}, Case{{0.5f, 0.5000005f}, true, 0.5f},
                          Case{{0.5f, 0.500002f}, false, 0.5f}})
    {
        auto list = selection.getChildWithName ("SelectedSteps");
        list.removeAllChildren (nullptr);
        for (size_t i = 0; i < c.values.size(); ++i)
        {
            set ("arpStepProb_" + juce::String ((int)i), c.values[i]);
            juce::ValueTree child ("Step");
            child.setProperty ("index", (int)i, nullptr);
            list.appendChild (child, nullptr);
        }
        EXPECT_EQ (bus.readFloatForSelection ("arpStepProb_", f), c.agree);
        EXPECT_EQ (f, c.first);
    }

    select ({2});
    for (auto [stored, expected] : {std::pair{2.5f, 3}, std::pair{-2.5f, -3}})
    {
        set ("arpStepPitch_2", stored);
        ASSERT_TRUE (bus.readIntForSelection ("arpStepPitch_", n));
        EXPECT_EQ (n, expected);
    }

    // One value to four steps: four begins, four sets, four ends, in the selection's order.
    struct Log : juce::AudioProcessorParameter::Listener
    {
        std::vector<juce::String>& events;
        juce::String name;
        Log (std::vector<juce::String>& e, juce::String n) : events (e), name (std::move (n)) {}
        void parameterValueChanged (int, float) override { events.push_back ("set " + name); }
        void parameterGestureChanged (int, bool starting) override { events.push_back ((starting ? "begin " : "end ") + name); }
    };
    std::vector<juce::String> events;
    std::vector<std::unique_ptr<Log>> logs;
    select ({9, 1, 4, 12});
    for (int step : {9, 1, 4, 12})
    {
        logs.push_back (std::make_unique<Log> (events, juce::String (step)));
        parameters->getParameter ("arpStepProb_" + juce::String (step))->addListener (logs.back().get());
    }
    bus.setProbabilityForAllSelected (1.7f); // beyond the range: stored as its end
    const std::vector<juce::String> expected{"begin 9", "begin 1", "begin 4", "begin 12", "set 9", "set 1", "set 4",
                                             "set 12",  "end 9",   "end 1",   "end 4",   "end 12"};
    EXPECT_EQ (events, expected);
    for (int step : {9, 1, 4, 12})
        EXPECT_EQ (real ("arpStepProb_" + juce::String (step)), 1.0f);
    for (size_t i = 0; i < logs.size(); ++i)
        parameters->getParameter ("arpStepProb_" + juce::String (std::vector<int>{9, 1, 4, 12}[i]))->removeListener (logs[i].get());

    // An empty selection writes nothing; a step without the parameter is skipped.
    select ({7, 3});
    bus.setHumanizeVelocityForAllSelected (0.1f);
    EXPECT_NEAR (real ("arpStepHVel_3"), 0.1f, 1e-6);
    ASSERT_TRUE (bus.readFloatForSelection ("arpStepHVel_", f));
    select ({7});
    EXPECT_FALSE (bus.readFloatForSelection ("arpStepHVel_", f));
}

TEST_F (BusFixture, InspectorShowsSharedValuesMixedAndNothing)
{
    StepEditBus bus (*parameters, selection);
    select ({});
    FooterInspector inspector (bus, selection);
    inspector.setSize (1024, 108);

    const auto texts = [&inspector]
    {
        juce::StringArray shown;
        for (auto* slider : {&inspector.pitchSlider, &inspector.ratchetSlider, &inspector.probabilitySlider,
                             &inspector.humanizeTimingSlider, &inspector.humanizeVelocitySlider})
            shown.add (slider->getTextFromValue (slider->getValue()));
        return shown;
    };
    EXPECT_EQ (texts(), juce::StringArray ({"0", "1", "100.0%", "0.0ms", "0.0%"}));
    EXPECT_FALSE (inspector.probabilitySlider.isEnabled());
    EXPECT_EQ (inspector.probabilitySlider.getTooltip(), "Select a step to edit");

    set ("arpStepProb_4", 0.25f);
    select ({4});
    EXPECT_TRUE (inspector.probabilitySlider.isEnabled());
    EXPECT_EQ (inspector.probabilitySlider.getTooltip(), "");
    EXPECT_EQ (texts()[2], "25.0%");

    // Pitches 3 and 5: "---"; touching the knob first writes 0 to both, then the new value.
    set ("arpStepPitch_1", 3.0f);
    set ("arpStepPitch_2", 5.0f);
    select ({1, 2});
    EXPECT_TRUE (inspector.pitchMixed);
    EXPECT_EQ (texts()[0], "---");
    inspector.pitchSlider.onDragStart();
    EXPECT_EQ (real ("arpStepPitch_1"), 0.0f);
    EXPECT_EQ (real ("arpStepPitch_2"), 0.0f);
    inspector.pitchSlider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (real ("arpStepPitch_1"), 7.0f);
    EXPECT_EQ (real ("arpStepPitch_2"), 7.0f);

    // Removing the last selected step writes nothing and puts the idle values back.
    select ({1});
    set ("arpStepPitch_1", 9.0f);
    selection.getChildWithName ("SelectedSteps").removeAllChildren (nullptr);
    EXPECT_FALSE (inspector.hasSelection);
    EXPECT_EQ (texts(), juce::StringArray ({"0", "1", "100.0%", "0.0ms", "0.0%"}));
    EXPECT_EQ (real ("arpStepPitch_1"), 9.0f);

    // Text boxes of the linear controls.
    for (auto [slider, x, w] : {std::tuple{&inspector.probabilitySlider, 39, 89},
                                std::tuple{&inspector.humanizeTimingSlider, 34, 95},
                                std::tuple{&inspector.humanizeVelocitySlider, 34, 89}})
    {
        const auto layout = inspector.arpLookAndFeel.getSliderLayout (*slider);
        EXPECT_EQ (layout.textBoxBounds.getX(), x);
        EXPECT_EQ (layout.textBoxBounds.getWidth(), w);
    }
}

TEST (ArpInspectorTiming, HumanisedTimingInMilliseconds)
{
    MirewhelpAudioProcessor processor;
    auto& parameters = processor.getValueTreeState();
    juce::ValueTree selection{"ArpSelection"};
    selection.appendChild (juce::ValueTree ("SelectedSteps"), nullptr);
    StepEditBus bus (parameters, selection);
    FooterInspector inspector (bus, selection);
    auto* timing = parameters.getParameter ("arpStepHTiming_0");
    const auto setTiming = [timing] (float v) { timing->setValueNotifyingHost (timing->convertTo0to1 (v)); };
    const auto stored = [timing] { return timing->convertFrom0to1 (timing->getValue()); };
    const auto selectStep0 = [&selection]
    {
        auto list = selection.getChildWithName ("SelectedSteps");
        list.removeAllChildren (nullptr);
        juce::ValueTree step ("Step");
        step.setProperty ("index", 0, nullptr);
        list.appendChild (step, nullptr);
    };
    auto& slider = inspector.humanizeTimingSlider;

    inspector.stepSeconds = 0.125;
    setTiming (0.04f);
    selectStep0();
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "5.0ms");
    slider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_NEAR (stored(), 0.05f, 1e-6);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "20.0ms");

    inspector.stepSeconds = 0.0;
    setTiming (0.01f);
    selectStep0();
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "10.0ms");
    slider.setValue (25.0, juce::sendNotificationSync);
    EXPECT_NEAR (stored(), 0.025f, 1e-6);
}

// The inspector shown (the page keeps it hidden) for three steps: pitches differ ("---"),
// the rest agree.
TEST_F (BusFixture, InspectorGallery)
{
    StepEditBus bus (*parameters, selection);
    for (int step : {2, 3, 5})
    {
        set ("arpStepPitch_" + juce::String (step), (float)step);
        set ("arpStepProb_" + juce::String (step), 0.625f);
    }
    select ({2, 3, 5});
    FooterInspector inspector (bus, selection);
    CustomLookAndFeel look;
    look.loadTheme (registry().front());
    inspector.setLookAndFeel (&look);
    inspector.setSize (1024, 108);
    (void)orlune::test::ui::paintToImage (inspector); // the first paint hands the material to the controls
    const auto picture = orlune::test::ui::paintToImage (inspector);
    orlune::test::ui::writeToGallery (picture, "arp-inspector.png");
    EXPECT_TRUE (inspector.pitchMixed);
    EXPECT_FALSE (inspector.probabilityMixed);
    EXPECT_EQ (inspector.probabilitySlider.getTextFromValue (inspector.probabilitySlider.getValue()), "62.5%");
    for (auto area : {juce::Rectangle<int> (39, 82, 60, 15), juce::Rectangle<int> (450, 70, 89, 24),
                      inspector.pitchLabel.getBounds()})
    {
        const auto plate = picture.getPixelAt (area.getX() + 1, area.getY() + 1);
        EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (picture, area, plate), plate), 3.0)
            << area.toString();
    }
    inspector.setLookAndFeel (nullptr);
}
