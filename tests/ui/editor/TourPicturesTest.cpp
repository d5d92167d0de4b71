// The tours' pictures that ship are the real pages as they draw now: drawn again (as make
// tour-pictures draws them), each matches its stored picture within a little round-off, no two
// are alike, and none shows a placeholder's caption.
#include "core/GlobalUiProps.h"
#include "tour-pictures/TourPictures.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The share of pixels two pictures of one size differ in by more than a trace.
double shareDiffering (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += orlune::test::ui::colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 24 ? 1 : 0;
    return (double)differing / (double)(a.getWidth() * a.getHeight());
}
} // namespace

TEST (TourPictures, TheStoredPicturesAreTheRealPagesAsTheyDrawNow)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    for (const char* key : {"uiThemeKey", "uiScaleGlobal", "uiScaleToMonitor"})
        settings.removeValue (key);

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

    std::vector<juce::Image> stored;
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.fileName);
        const auto resource = picture.fileName.replaceCharacter ('.', '_');
        const auto shipped = OnboardingCard::makeBinaryImage ({resource.toRawUTF8()}).image;
        ASSERT_TRUE (shipped.isValid()) << "shipped as " << resource;
        ASSERT_EQ (shipped.getBounds(), picture.image.getBounds()) << "run make tour-pictures";
        EXPECT_LT (shareDiffering (shipped, picture.image.convertedToFormat (shipped.getFormat())), 0.01)
            << "run make tour-pictures";
        orlune::test::ui::writeToGallery (picture.image, "tour-picture-" + picture.fileName);
        stored.push_back (shipped);
    }
    for (size_t i = 0; i < stored.size(); ++i)
        for (size_t j = i + 1; j < stored.size(); ++j)
            EXPECT_FALSE (orlune::test::ui::sameImages (stored[i], stored[j]))
                << pictures[i].fileName << " and " << pictures[j].fileName;
}
