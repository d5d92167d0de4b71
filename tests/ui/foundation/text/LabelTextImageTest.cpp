#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/OscillatorPanel.h"

#include "support/AllocationCounter.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::largestChannelDifference;
using orlune::test::ui::sameImages;

const ThemeDescriptor& themeWithKey (const char* key)
{
    for (const auto& descriptor : registry())
        if (descriptor.key == key)
            return descriptor;
    return registry().front();
}

// Labels drawn by the themed look-and-feel onto its panel colour, through a transform.
class LabelTextImage : public ::testing::Test
{
protected:
    ~LabelTextImage() override
    {
        for (auto& label : labels)
            label->setLookAndFeel (nullptr);
    }

    juce::Label& makeLabel (const juce::String& text, juce::Justification justification, int width, int height)
    {
        auto& label = *labels.emplace_back (std::make_unique<juce::Label> (juce::String(), text));
        label.setLookAndFeel (&lookAndFeel);
        label.setFont (juce::Font (11.0f));
        label.setJustificationType (justification);
        label.setSize (width, height);
        return label;
    }

    juce::Image paint (juce::Label& label, const juce::AffineTransform& transform = {})
    {
        auto image = blankImage (160, 60);
        juce::Graphics g (image);
        g.fillAll (lookAndFeel.theme.panel);
        g.addTransform (transform);
        label.paintEntireComponent (g, false);
        return image;
    }

    CustomLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::Label>> labels;
};

// The third paint of a label copies the image its second made; it shows what a label
// painting for the first time draws, in a dark and a light theme, for captions placed as the
// pages place them, at whole and fractional device positions and scales. Where the label lands
// on whole pixels the copy makes no heap call: the glyphs are not laid out again.
TEST_F (LabelTextImage, ACopiedCaptionShowsWhatDrawingItShows)
{
    struct Caption
    {
        const char* text;
        juce::Justification justification;
        int width, height;
    };
    const Caption captions[] = {
        {"Voices", juce::Justification::centred, 60, 16},
        {"Spread", juce::Justification::centredTop, 59, 14},
        {"Detune", juce::Justification::centredLeft, 70, 18},
        {"Blend", juce::Justification::bottomRight, 50, 20},
        {"A caption far too long", juce::Justification::centred, 50, 16},
    };
    struct Placement
    {
        const char* name;
        juce::AffineTransform transform;
        bool wholePixels;
    };
    const Placement placements[] = {
        {"at the origin", {}, true},
        {"moved by whole pixels", juce::AffineTransform::translation (37.0f, 11.0f), true},
        {"moved by fractions", juce::AffineTransform::translation (7.5f, 3.25f), false},
        {"scale 2", juce::AffineTransform::scale (2.0f).translated (5.0f, 4.0f), false},
        {"scale 1.25 off the grid", juce::AffineTransform::translation (3.3f, 5.0f).scaled (1.25f), false},
    };
    for (const auto* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        lookAndFeel.loadTheme (themeWithKey (key));
        for (const auto& c : captions)
            for (const auto& p : placements)
            {
                SCOPED_TRACE (std::string (key) + ", " + c.text + ", " + p.name);
                const auto drawn = paint (makeLabel (c.text, c.justification, c.width, c.height), p.transform);
                ASSERT_GT (countPixelsDifferingFrom (drawn, drawn.getBounds(), lookAndFeel.theme.panel), 4);

                auto& label = makeLabel (c.text, c.justification, c.width, c.height);
                paint (label, p.transform);
                paint (label, p.transform);
                auto image = blankImage (160, 60);
                juce::Graphics g (image);
                g.fillAll (lookAndFeel.theme.panel);
                g.addTransform (p.transform);
                g.reduceClipRegion (label.getLocalBounds());
                std::size_t allocations = 0;
                {
                    orlune::test::ScopedAllocationCount count;
                    lookAndFeel.drawLabel (g, label);
                    allocations = count.count();
                }
                // Glyphs overlapping one another blend over each other once in the image, then
                // over the panel: a step of round-off at most.
                EXPECT_LE (largestChannelDifference (image, drawn), 1);
                if (p.wholePixels)
                {
                    EXPECT_EQ (allocations, 0u);
                }
            }
    }
}

// Whatever the text's drawing reads changes on a label that copies an image of it: the next
// paint shows the change, as a label drawn for the first time in the new state does.
TEST_F (LabelTextImage, AChangeShowsAtTheNextPaint)
{
    using Change = std::function<void (juce::Label&, CustomLookAndFeel&)>;
    struct Case
    {
        const char* name;
        Change change;
        juce::AffineTransform transform;
    };
    const Case cases[] = {
        {"text", [] (juce::Label& l, CustomLookAndFeel&) { l.setText ("Detune", juce::dontSendNotification); }, {}},
        {"font size", [] (juce::Label& l, CustomLookAndFeel&) { l.setFont (juce::Font (14.0f)); }, {}},
        {"bold font",
         [] (juce::Label& l, CustomLookAndFeel&) { l.setFont (juce::Font (11.0f, juce::Font::bold)); },
         {}},
        {"text colour",
         [] (juce::Label&, CustomLookAndFeel& lnf) { lnf.setColour (juce::Label::textColourId, juce::Colours::lime); },
         {}},
        {"theme",
         [] (juce::Label&, CustomLookAndFeel& lnf) { lnf.loadTheme (themeWithKey ("orlune.paper_lantern")); },
         {}},
        {"width", [] (juce::Label& l, CustomLookAndFeel&) { l.setSize (30, 16); }, {}},
        {"height", [] (juce::Label& l, CustomLookAndFeel&) { l.setSize (60, 24); }, {}},
        {"justification",
         [] (juce::Label& l, CustomLookAndFeel&) { l.setJustificationType (juce::Justification::centredRight); },
         {}},
        {"border",
         [] (juce::Label& l, CustomLookAndFeel&) { l.setBorderSize (juce::BorderSize<int> (1, 6, 1, 0)); },
         {}},
        {"half a pixel along", [] (juce::Label&, CustomLookAndFeel&) {},
         juce::AffineTransform::translation (0.5f, 0.0f)},
        {"scale 2", [] (juce::Label&, CustomLookAndFeel&) {}, juce::AffineTransform::scale (2.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lookAndFeel.loadTheme (themeWithKey ("orlune.ember_night"));
        auto& label = makeLabel ("Voices", juce::Justification::centredLeft, 60, 16);
        paint (label);
        paint (label);
        const auto before = paint (label);

        c.change (label, lookAndFeel);
        const auto after = paint (label, c.transform);
        auto& fresh = makeLabel ("", label.getJustificationType(), label.getWidth(), label.getHeight());
        fresh.setText (label.getText(), juce::dontSendNotification);
        fresh.setFont (label.getFont());
        fresh.setBorderSize (label.getBorderSize());
        const auto expected = paint (fresh, c.transform);
        EXPECT_FALSE (sameImages (after, before));
        EXPECT_LE (largestChannelDifference (after, expected), 1);
    }
}

// A renderer that watches the glyphs drawn (the tests' recorder derives from JUCE's) is given
// the text of a label that keeps an image of it.
TEST_F (LabelTextImage, ARecordingRendererSeesTheTextOfACopiedCaption)
{
    auto& label = makeLabel ("Voices", juce::Justification::centred, 60, 16);
    label.setFont (OrluneFonts::regular (11.0f));
    paint (label);
    paint (label);
    const auto text =
        orlune::test::ui::recordText (60, 16, [&label] (juce::Graphics& g) { label.paintEntireComponent (g, false); });
    EXPECT_EQ (text.all(), "Voices");
}

// A label being edited shows its editor: its own paint draws no text, even once it keeps an
// image of it.
TEST_F (LabelTextImage, ALabelBeingEditedDrawsNoText)
{
    auto& label = makeLabel ("Voices", juce::Justification::centred, 60, 16);
    paint (label);
    paint (label);
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    auto image = blankImage (160, 60);
    juce::Graphics g (image);
    g.fillAll (lookAndFeel.theme.panel);
    lookAndFeel.drawLabel (g, label);
    EXPECT_EQ (countPixelsDifferingFrom (image, image.getBounds(), lookAndFeel.theme.panel), 0);
    label.hideEditor (true);
}
// The oscillator's wavetable box shows its "cleanText" in place of its label's text: a box
// painted alike before and then given another clean text shows the new one at the next paint.
TEST_F (LabelTextImage, AWavetableBoxShowsItsCleanTextAsItChanges)
{
    OscillatorPanel::WavetableMenuLookAndFeel look;
    const auto paintBox = [] (juce::ComboBox& box)
    {
        auto image = blankImage (160, 28);
        juce::Graphics g (image);
        box.paintEntireComponent (g, false);
        return image;
    };
    const auto makeBox = [&] (const char* cleanText)
    {
        auto box = std::make_unique<juce::ComboBox>();
        box->setLookAndFeel (&look);
        box->addItem ("Glass.wav (user)", 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->getProperties().set ("cleanText", cleanText);
        box->setSize (160, 28);
        return box;
    };
    const auto box = makeBox ("Glass");
    const auto first = paintBox (*box);
    paintBox (*box);
    EXPECT_LE (largestChannelDifference (paintBox (*box), first), 1);

    box->getProperties().set ("cleanText", "Choir");
    const auto changed = paintBox (*box);
    const auto other = makeBox ("Choir");
    EXPECT_FALSE (sameImages (changed, first));
    EXPECT_LE (largestChannelDifference (changed, paintBox (*other)), 1);
    box->setLookAndFeel (nullptr);
    other->setLookAndFeel (nullptr);
}
} // namespace
