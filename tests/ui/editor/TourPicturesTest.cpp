// The tours' pictures that ship are the real pages as they draw now: drawn again (as make
// tour-pictures draws them, every animation of the pages held at one moment), each equals its
// stored picture within a trace of blending round-off at every pixel, no two are alike, and
// none shows a placeholder's caption. A caption relabelled or a text recoloured is a different
// picture.
#include "core/GlobalUiProps.h"
#include "tour-pictures/TourPictures.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/editor/PluginEditor.h"
#include "ui/forge/ForgePanel.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
// What a picture drawn again may differ by in a channel at any pixel: a label drawn directly
// (through a renderer other than JUCE's own) rather than copied from the image of its text
// differs by a step or two of blending round-off where glyphs overlap.
constexpr int trace = 4;

// The shipped picture of each name.
std::map<juce::String, juce::Image> shippedPictures (const std::vector<orlune::tour::Picture>& pictures)
{
    std::map<juce::String, juce::Image> shipped;
    for (const auto& picture : pictures)
        shipped[picture.fileName] =
            OnboardingCard::makeBinaryImage ({picture.fileName.replaceCharacter ('.', '_').toRawUTF8()}).image;
    return shipped;
}

// Whether a picture drawn now matches the shipped one: its size, and every pixel within the trace.
bool matches (const juce::Image& drawn, const juce::Image& shipped)
{
    return shipped.isValid() && shipped.getBounds() == drawn.getBounds() &&
           orlune::test::ui::largestChannelDifference (shipped, drawn.convertedToFormat (shipped.getFormat())) <= trace;
}

void clearInterfaceSettings()
{
    auto& settings = orlune::ui::getGlobalUiProps();
    for (const char* key : {"uiThemeKey", "uiScaleGlobal", "uiScaleToMonitor"})
        settings.removeValue (key);
}
} // namespace

TEST (TourPictures, TheStoredPicturesAreTheRealPagesAsTheyDrawNow)
{
    clearInterfaceSettings();

    // Drawn as the tool draws them, on the software renderer, reading the texts on the way.
    juce::String texts;
    const auto pictures = orlune::tour::renderTourPictures (
        [&texts] (juce::Component& component, float)
        {
            juce::Image picture;
            const auto drawn = orlune::test::ui::recordText (
                component.getWidth(), component.getHeight(),
                [&component] (juce::Graphics& g)
                {
                    g.fillAll (juce::Colours::black);
                    component.paintEntireComponent (g, true);
                },
                &picture);
            texts << drawn.all() << "\n";
            return picture;
        });
    ASSERT_EQ (pictures.size(), 8u);

    // What a placeholder page printed on itself (the texts come without blanks).
    for (const char* placeholder : {"(page", "Panel(", "OrluneKeyboard", "Placeholder", "placeholder"})
        EXPECT_FALSE (texts.contains (placeholder)) << placeholder;
    EXPECT_TRUE (texts.contains ("SYNTH") && texts.contains ("PARENTZOZBANK")) << "the pages' own texts were drawn";
    EXPECT_TRUE (texts.contains ("ORLUNEFactory")) << "the preset browser's picture lists factory presets";

    const auto shipped = shippedPictures (pictures);
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.fileName);
        const auto& stored = shipped.at (picture.fileName);
        ASSERT_TRUE (stored.isValid()) << "shipped as " << picture.fileName.replaceCharacter ('.', '_');
        ASSERT_EQ (stored.getBounds(), picture.image.getBounds()) << "run make tour-pictures";
        EXPECT_LE (orlune::test::ui::largestChannelDifference (stored, picture.image.convertedToFormat (stored.getFormat())),
                   trace)
            << "run make tour-pictures";
        orlune::test::ui::writeToGallery (picture.image, "tour-picture-" + picture.fileName);
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE (orlune::test::ui::sameImages (shipped.at (pictures[i].fileName), shipped.at (pictures[j].fileName)))
                << pictures[i].fileName << " and " << pictures[j].fileName;
}

// The comparison is strict enough to see one caption of a page relabelled, or one text
// recoloured by a little, in the pictures that show them, and nothing in the others.
TEST (TourPictures, ARelabelledCaptionOrARecolouredTextIsADifferentPicture)
{
    clearInterfaceSettings();
    const auto pictures = orlune::tour::renderTourPictures (
        [] (juce::Component& component, float scale)
        {
            auto* editor = dynamic_cast<MirewhelpAudioProcessorEditor*> (&component);
            if (editor == nullptr)
                return orlune::tour::paintWithSoftwareRenderer (component, scale);
            // The first oscillator's "Volume" as "Volune"; the Dedav page's "Mutation Amount:" a
            // little fainter.
            auto& volume = OscillatorPanelTestAccess::levelLabel (*editor->synthPanel->oscillatorPanels[0]);
            const auto caption = volume.getText();
            volume.setText ("Volune", juce::dontSendNotification);
            juce::Label* amount = nullptr;
            for (auto* child : editor->forgePanel->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().startsWith ("Mutation"))
                    amount = label;
            const auto ink = amount != nullptr ? amount->findColour (juce::Label::textColourId) : juce::Colour();
            if (amount != nullptr)
                amount->setColour (juce::Label::textColourId, ink.withMultipliedAlpha (0.85f));
            auto picture = orlune::tour::paintWithSoftwareRenderer (component, scale);
            volume.setText (caption, juce::dontSendNotification);
            if (amount != nullptr)
                amount->setColour (juce::Label::textColourId, ink);
            return picture;
        });
    ASSERT_EQ (pictures.size(), 8u);
    const auto shipped = shippedPictures (pictures);
    const juce::StringArray changed{"synth_overview.png", "synth_oscillators_delta.png", "forge_parent_zoz_bank.png"};
    for (const auto& picture : pictures)
        EXPECT_EQ (matches (picture.image, shipped.at (picture.fileName)), !changed.contains (picture.fileName))
            << picture.fileName;
}
