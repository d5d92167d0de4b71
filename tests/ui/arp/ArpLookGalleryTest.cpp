#include "ui/arp/ArpCoreLookAndFeel.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/arp/MiniRozevorozuCore.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace OrluneUI::ArpCore;

// Every piece of the arpeggiator's look on one board, in one theme's material.
struct LookBoard : juce::Component
{
    explicit LookBoard (const OrluneUI::ArpCoreMaterial& m)
        : material (m)
    {
        look.material = m;
        setLookAndFeel (&look);
        emblem.material = m;

        quiet.getProperties().set (LookAndFeel::quietProperty, true);
        power.getProperties().set (LookAndFeel::powerProperty, true);
        for (auto* toggle : {&sync, &power})
        {
            toggle->setToggleState (true, juce::dontSendNotification);
            addAndMakeVisible (*toggle);
        }
        off.setToggleState (false, juce::dontSendNotification);
        addAndMakeVisible (off);
        addAndMakeVisible (plain);
        addAndMakeVisible (quiet);
        footer.getProperties().set (LookAndFeel::footerLinearProperty, true);
        footer.setRange (0.0, 100.0);
        footer.setNumDecimalPlacesToDisplay (0);
        footer.setValue (62.0);
        footer.setTextValueSuffix (" %");
        addAndMakeVisible (footer);
        // Made once the slider draws with the board's look, so its text box takes the look's colours.
        footer.setSliderStyle (juce::Slider::LinearHorizontal);
        footer.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 24);
        addAndMakeVisible (emblem);

        setSize (680, 300);
        plain.setBounds (16, 228, 70, 30);
        quiet.setBounds (96, 228, 70, 30);
        sync.setBounds (180, 228, 80, 30);
        off.setBounds (270, 228, 80, 30);
        power.setBounds (360, 222, 110, 41);
        footer.setBounds (480, 210, 180, 69);
        emblem.setBounds (612, 32, 48, 48);
    }

    ~LookBoard() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (material.backgroundTop, 0, 0, material.backgroundBottom, 0,
                                                 (float) getHeight(), false));
        g.fillAll();
        drawMachinedPanel (g, {16, 16, 180, 80}, material, 10.0f, false, true);
        drawMachinedPanel (g, {212, 16, 180, 80}, material, 10.0f, false, false);
        drawMachinedPanel (g, {408, 16, 180, 80}, material, 10.0f, true, false);
        drawMachinedPanel (g, {16, 120, 180, 80}, material, 8.0f, false, false);
        drawSilkGrainField (g, {22, 126, 168, 68}, material, 12.0f, 1.0f);
        drawRecessedWell (g, {212, 136, 90, 30}, material, 4.0f);
        drawRecessedWell (g, {316, 136, 90, 30}, material, 3.0f);

        g.setColour (material.textSecondary);
        g.setFont (OrluneFonts::bold (10.5f, 0.055f));
        for (auto [text, x, y] : {std::tuple{"RAISED", 28, 26}, std::tuple{"FLAT", 224, 26},
                                  std::tuple{"INSET", 420, 26}, std::tuple{"GRAIN", 28, 130}})
            g.drawText (text, x, y, 80, 14, juce::Justification::centredLeft);
    }

    OrluneUI::ArpCoreMaterial material;
    LookAndFeel look;
    juce::TextButton plain{"RND"}, quiet{"CLR"};
    juce::ToggleButton sync{"SYNC"}, off{"HOLD"}, power{"ARP"};
    juce::Slider footer;
    MiniRozevorozuCore emblem;
};
} // namespace

// Rows 1 and 9: plates, grain, wells, buttons, toggles, a footer slider and the emblem, with
// every caption and button text drawn readable in the theme's material.
TEST (ArpLookGallery, DrawsEveryPieceReadableInTheTheme)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        const auto material = resolveMaterial (buildMaterialsForDescriptor (descriptor));
        LookBoard board (material);
        const auto picture = orlune::test::ui::paintToImage (board);
        orlune::test::ui::writeToGallery (picture, "arp-look-" + descriptor.key + ".png");

        for (juce::Component* control : {(juce::Component*) &board.plain, (juce::Component*) &board.quiet,
                                         (juce::Component*) &board.sync, (juce::Component*) &board.off,
                                         (juce::Component*) &board.power})
        {
            SCOPED_TRACE (control->getName() + " at " + control->getBounds().toString());
            const auto area = control->getBounds().reduced (10, 6);
            const auto plate = picture.getPixelAt (area.getX(), area.getY());
            const auto ink = orlune::test::ui::mostContrasting (picture, area, plate);
            EXPECT_GE (OrluneUI::contrastRatio (ink, plate), 3.0);
        }

        // The footer slider's value, the captions on the plates and the emblem's curves carry ink.
        const auto valueBox = board.footer.getBounds().withTrimmedTop (45).withWidth (90).translated (34, 0).reduced (20, 5);
        const auto boxFill = picture.getPixelAt (valueBox.getX() - 15, valueBox.getCentreY());
        EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (picture, valueBox, boxFill), boxFill), 3.0);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, {28, 26, 50, 14}, picture.getPixelAt (27, 25)),
                   15);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, board.emblem.getBounds().reduced (12),
                                                               picture.getPixelAt (636, 37), 30),
                   15);
    }
}
