#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/panels/ModulatableKnob.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace
{
// Eight popup rows: a section header, plain, ticked, highlighted, a separator and a sub-menu.
class PopupRows : public juce::Component
{
public:
    explicit PopupRows (CustomLookAndFeel& lookAndFeelToUse)
        : lnf (lookAndFeelToUse)
    {
    }

    void paint (juce::Graphics& g) override
    {
        lnf.drawPopupMenuBackground (g, getWidth(), getHeight());
        lnf.drawPopupMenuSectionHeader (g, {0, 4, getWidth(), 22}, "Oscillator");
        const char* texts[] = {"Saw", "Square", "Triangle", "Sine", "Noise", "More", "Other"};
        for (int i = 0; i < 7; ++i)
        {
            const juce::Rectangle<int> area (0, 26 + i * 24, getWidth(), 24);
            lnf.drawPopupMenuItem (g, area, i == 4, true, i == 1, i == 0, i == 5, texts[i], {}, nullptr, nullptr);
        }
    }

private:
    CustomLookAndFeel& lnf;
};

// A 1600 x 1000 page of 64 knobs (half of them modulatable, some bipolar, some stepped),
// 32 combo boxes and 8 popup rows, all drawn by the themed look-and-feel.
class BenchPage : public juce::Component
{
public:
    explicit BenchPage (MirewhelpAudioProcessorEditor& editor)
        : popup (lnf)
    {
        setLookAndFeel (&lnf);
        for (int i = 0; i < 64; ++i)
        {
            std::unique_ptr<juce::Slider> knob;
            if (i % 2 == 0)
                knob = std::make_unique<ModulatableKnob> (editor, 0, -1, juce::String(), juce::String(), 0);
            else
                knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag,
                                                       juce::Slider::NoTextBox);
            knob->setRange (i % 3 == 0 ? -1.0 : 0.0, 1.0);
            knob->setValue (0.1 + 0.8 * (i % 7) / 6.0);
            knob->getProperties().set (CustomLookAndFeel::drawBipolarProperty, i % 5 == 0);
            if (i % 8 == 3)
            {
                knob->getProperties().set (CustomLookAndFeel::discreteStepsProperty, 5);
                knob->getProperties().set (CustomLookAndFeel::quietDetentProperty, true);
            }
            knob->setBounds ((i % 8) * 100, (i / 8) * 110, 96, 96);
            addAndMakeVisible (*knob);
            knobs.push_back (std::move (knob));
        }
        for (int i = 0; i < 32; ++i)
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->addItem ("Saw", 1);
            box->addItem ("Square", 2);
            box->setSelectedId (1 + i % 2, juce::dontSendNotification);
            box->setEnabled (i % 6 != 5);
            box->setBounds (850 + (i / 16) * 240, 10 + (i % 16) * 36, 220, 28);
            addAndMakeVisible (*box);
            boxes.push_back (std::move (box));
        }
        popup.setBounds (1350, 10, 220, 8 * 24 + 10);
        addAndMakeVisible (popup);
        setSize (1600, 1000);
    }

    ~BenchPage() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (lnf.theme.background); }

private:
    CustomLookAndFeel lnf;
    std::vector<std::unique_ptr<juce::Slider>> knobs;
    std::vector<std::unique_ptr<juce::ComboBox>> boxes;
    PopupRows popup;
};

// One full repaint of the page per iteration at interface scale 1 or 2.
void BM_PaintThemedWidgets (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const float scale = (float)state.range (0);
    MirewhelpAudioProcessor processor;
    const auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    BenchPage page (*editor);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (1000 * scale), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        page.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.SetLabel ("64 knobs, 32 combo boxes, 8 popup rows");
}
BENCHMARK (BM_PaintThemedWidgets)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
// The oscillator panels' eight captions beside their pictures (two each of "Voices",
// "Spread", "Detune" and "Blend", 12 px, centred), each repainted in its lower left and
// lower right corners as the pictures' repaints reach them, through the corner rectangles as
// the screen's repaint paints them: the captions' text is drawn where a corner meets its line.
void BM_CaptionsRepaintedInACorner (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CustomLookAndFeel lnf;
    juce::Component panel;
    panel.setLookAndFeel (&lnf);
    panel.setSize (400, 60);
    std::vector<std::unique_ptr<juce::Label>> captions;
    juce::RectangleList<int> corners;
    const char* texts[] = {"Voices", "Spread", "Detune", "Blend"};
    for (int i = 0; i < 8; ++i)
    {
        auto& label = *captions.emplace_back (std::make_unique<juce::Label> (juce::String(), texts[i % 4]));
        label.setFont (juce::Font (12.0f));
        label.setJustificationType (juce::Justification::centred);
        label.setBounds (i * 50, 20, 50, 16);
        panel.addAndMakeVisible (label);
        corners.addWithoutMerging ({i * 50, 28, 14, 8});
        corners.addWithoutMerging ({i * 50 + 36, 28, 14, 8});
    }
    juce::Image image (juce::Image::ARGB, 400, 60, true, juce::SoftwareImageType());
    const auto repaintCorners = [&]
    {
        for (const auto& corner : corners)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (corner);
            g.fillAll (lnf.theme.panel);
            panel.paintEntireComponent (g, false);
        }
    };
    // The screen has shown the captions before: their typefaces are loaded, and what a
    // caption keeps from one paint to the next is there.
    repaintCorners();
    repaintCorners();

    for (auto _ : state)
    {
        repaintCorners();
        benchmark::ClobberMemory();
    }
    panel.setLookAndFeel (nullptr);
    state.SetLabel ("8 captions, 16 corners");
}
BENCHMARK (BM_CaptionsRepaintedInACorner)->Unit (benchmark::kMicrosecond);
} // namespace
