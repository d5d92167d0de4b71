/*
 * Takes a fixture package through verification, installation and the cache scan, then paints the
 * name and author the scan found into a picture for the gallery. The checks cover both the scanned
 * values and the painted pixels. The test works in the Community cache folder itself, so it
 * empties that folder before it starts and again when it is done.
 */
#include "core/OrluneDataPaths.h"
#include "online/CommunityPresetCache.h"
#include "online/OrlSharePackageImporter.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"
#include "support/TempFolder.h"
#include "ui/foundation/text/OrluneFonts.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::online;
using namespace orlune::test;
using orlune::test::ui::nearestDistance;
using orlune::test::ui::writeToGallery;

// The browser palette's legacy dark entries the installed rows are drawn in.
const juce::Colour panelFill (0xFB0A1016);
const juce::Colour insetFill (0xFF0D141B);
const juce::Colour insetBorder (0xFF18232E);
const juce::Colour primaryText (0xFFE9EEF3);
const juce::Colour secondaryText (0xFF97A4B0);

// Draws the entries the Installed source reads, the cache's scan, as a row in the browser's
// colours: the picture shows what an install hands the browser.
TEST (CommunityInstalledGallery, AnInstalledPackageReachesTheInstalledSource)
{
    const auto cache = orlune::OrluneDataPaths::getCommunityPresetsDir();
    // A package left by another test, or by a run that stopped early, would break the count of
    // exactly one below.
    cache.deleteRecursively();

    TempFolder downloads;
    const auto file = writeBytes (downloads / "deep-bass.orlshare", makeZip (packageEntries()));
    const auto detail = fixtureDetail();
    const auto digest = OrlSharePackageVerifier::computeFileSha256 (file);
    const auto verification = OrlSharePackageVerifier().verify (file, detail, digest);
    ASSERT_TRUE (verification.ok) << verification.errorCode;
    ASSERT_TRUE (OrlSharePackageImporter().installVerifiedPackage (file, detail, verification, digest).success);

    const auto installed = CommunityPresetCache::scanInstalledPresetInfos();
    // This has to be an ASSERT, because the drawing code reads installed[0].
    ASSERT_EQ (installed.size(), 1u);

    juce::Image image (juce::Image::ARGB, 640, 224, true);
    const juce::Rectangle<float> row (40.0f, 80.0f, 560.0f, 64.0f);
    {
        // The inner block destroys the Graphics before the image is saved and sampled, so that all
        // drawing has reached it.
        juce::Graphics g (image);
        g.fillAll (panelFill);
        g.setFont (OrluneFonts::bold (14.0f, 0.1f));
        g.setColour (secondaryText);
        g.drawText ("INSTALLED", 40, 40, 560, 24, juce::Justification::centredLeft);
        g.setColour (insetFill);
        g.fillRoundedRectangle (row, 8.0f);
        g.setColour (insetBorder);
        g.drawRoundedRectangle (row, 8.0f, 1.0f);
        g.setFont (OrluneFonts::bold (20.0f));
        g.setColour (primaryText);
        // The row reduced by (16, 8) is 528 x 48 at (56, 88). The name takes the top 26 and the
        // author the bottom 22, which fills the 48 exactly.
        g.drawText (installed[0].name, row.reduced (16.0f, 8.0f).removeFromTop (26.0f), juce::Justification::centredLeft);
        g.setFont (OrluneFonts::regular (15.0f));
        g.setColour (secondaryText);
        g.drawText ("By " + installed[0].author, row.reduced (16.0f, 8.0f).removeFromBottom (22.0f),
                    juce::Justification::centredLeft);
    }
    writeToGallery (image, "community-installed.png");

    EXPECT_EQ (installed[0].name, "Deep Bass");
    EXPECT_EQ (installed[0].author, "Night Owl");
    // The sampled areas follow that layout: y 88 to 114 for the name and 114 to 136 for the
    // author. The tolerance allows for smoothed glyph edges, where few pixels may reach the full
    // text colour.
    EXPECT_LT (nearestDistance (image, { 56, 88, 200, 26 }, primaryText), 24);
    EXPECT_LT (nearestDistance (image, { 56, 114, 200, 22 }, secondaryText), 24);

    cache.deleteRecursively();
}
} // namespace
