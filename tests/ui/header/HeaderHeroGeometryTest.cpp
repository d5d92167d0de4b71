/*
 * Checks the header's housings, icons and name font against pixel values worked out for a header
 * 1065 px wide. The button tests read real bounds from a laid-out header; housingFor shrinks such
 * bounds to nested hexagons, and the innermost one is the area the genome, undo and note icons are
 * placed in. The menu glyph is placed from the button bounds directly. A change to the layout or
 * to an inset therefore shifts the numbers expected further along the chain. Sizes that the real
 * header does not have are fed in as literal rectangles to reach the limits.
 */
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/header/HeaderHeroGeometry.h"
#include "ui/header/HeaderHeroPainting.h"
#include "ui/header/HeaderTestHost.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace heroGeometryTest
{
namespace geometry = HeaderHeroGeometry;

// Compares within 1.0e-4 because the expected decimals, such as 556.15, have no exact float form
// and the insets add rounding. The four checks don't stop the test, and each prints the whole
// actual rectangle.
void expectRectangleNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-4f) << actual.toString();
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-4f) << actual.toString();
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-4f) << actual.toString();
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-4f) << actual.toString();
}

// The points of a path, in order.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    // Control points are collected along with end points, so two curves compare equal only if
    // their whole shape matches. An element that closes a sub-path also adds an entry, which is
    // why a hexagon can give more than six points.
    for (juce::Path::Iterator it (path); it.next();)
    {
        points.push_back ({it.x1, it.y1});
        if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
            points.push_back ({it.x2, it.y2});
        if (it.elementType == juce::Path::Iterator::cubicTo)
            points.push_back ({it.x3, it.y3});
    }
    return points;
}

// The header at the editor's narrowest width.
class HeaderHeroGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bare = std::make_unique<orlune::test::ui::BareHeader> (1065);
        header = &bare->header;
    }

    // Owns the header; the raw pointer below refers into it and is valid only as long as this
    // object. SetUp builds a new one for each test, so a test may resize the header freely.
    std::unique_ptr<orlune::test::ui::BareHeader> bare;
    HeaderPanel* header = nullptr;
};
} // namespace heroGeometryTest

using heroGeometryTest::HeaderHeroGeometryTest;

TEST_F (HeaderHeroGeometryTest, HousingsNestThreeHexagonsAndDropTheInnerOneWhenPressed)
{
    const auto genome = header->genomeButton.getBounds().toFloat();
    // Exact and fatal, since the numbers below are derived from this rectangle. If the layout
    // moves the button, the test stops here instead of reporting a list of wrong hexagons.
    ASSERT_EQ (genome, juce::Rectangle<float> (555.0f, 6.0f, 30.0f, 28.0f));

    const auto housing = heroGeometryTest::geometry::housingFor (genome, false);
    // Insets per side: 1.15 px for the outer hexagon, then 2.05 x 1.85 for the middle one, then
    // 1.55 x 1.4 for the inner one. For the width that is 30 - 2.3 = 27.7, 27.7 - 4.1 = 23.6 and
    // 23.6 - 3.1 = 20.5.
    heroGeometryTest::expectRectangleNear (housing.outer, {556.15f, 7.15f, 27.7f, 25.7f});
    heroGeometryTest::expectRectangleNear (housing.middle, {558.2f, 9.0f, 23.6f, 22.0f});
    heroGeometryTest::expectRectangleNear (housing.inner, {559.75f, 10.4f, 20.5f, 19.2f});
    // The light is centred across the inner hexagon but lies below it: the hexagon ends at 10.4 +
    // 19.2 = 29.6 and the light's centre is 1.45 px further down.
    const auto light = heroGeometryTest::geometry::statusLightCentre (housing.inner);
    EXPECT_NEAR (light.x, 570.0f, 1.0e-4f);
    EXPECT_NEAR (light.y, 31.05f, 1.0e-4f);

    const auto pressed = heroGeometryTest::geometry::housingFor (genome, true);
    heroGeometryTest::expectRectangleNear (pressed.outer, housing.outer);
    heroGeometryTest::expectRectangleNear (pressed.inner, housing.inner.translated (0.0f, 1.05f));

    // The hexagon points up and down, its slants a quarter of the height each.
    const auto corners = heroGeometryTest::pointsOf (heroGeometryTest::geometry::pointedHexagon (housing.inner));
    // Fatal because corners 1 and 3 are read by index below. The points run from the top tip, so
    // index 1 is the end of the first slant (10.4 + 4.896 = 15.296) and index 3 is the bottom tip.
    ASSERT_GE (corners.size(), 6u);
    EXPECT_EQ (corners[0], juce::Point<float> (570.0f, 10.4f));
    EXPECT_NEAR (corners[1].y, 10.4f + 0.255f * 19.2f, 1.0e-4f);
    EXPECT_NEAR (corners[3].y, 29.6f, 1.0e-4f);
    EXPECT_TRUE (heroGeometryTest::geometry::pointedHexagon ({10.0f, 10.0f, 0.0f, 5.0f}).isEmpty());

    // A button whose outer hexagon would be 4 px or less either way gets no housing at all:
    // nothing is drawn and the icon gets an empty rectangle.
    struct Case
    {
        juce::Rectangle<float> button;
        bool drawn;
    };
    // With 1.15 px off each side, 6.0 leaves 3.7 and 6.3 leaves 4.0, both too small, while 6.4
    // leaves 4.1 and is drawn. The second case reaches the limit by height, the others by width or
    // by an empty button.
    for (const auto& c : {Case{{100.0f, 6.0f, 6.0f, 28.0f}, false}, Case{{100.0f, 6.0f, 28.0f, 6.3f}, false},
                          Case{{100.0f, 6.0f, 6.4f, 28.0f}, true}, Case{{100.0f, 6.0f, 0.0f, 0.0f}, false}})
    {
        SCOPED_TRACE (c.button.toString());
        EXPECT_EQ (!heroGeometryTest::geometry::housingFor (c.button, false).isEmpty(), c.drawn);

        auto image = orlune::test::ui::blankImage (140, 40);
        juce::Graphics g (image);
        HeaderHeroPainting::ButtonLook look;
        look.bounds = c.button;
        const auto inner = HeaderHeroPainting::drawHeroSystemHousing (g, look, header->materials,
                                                                      juce::Colour (0xFF3ED6E8u), true, true);
        // The 6.4 px button is the odd one: its outer hexagon is drawn, yet no room is left for an
        // inner one, so the returned rectangle is empty although pixels were painted.
        EXPECT_EQ (inner.isEmpty(), !c.drawn || c.button.getWidth() < 8.0f);
        // The image starts out transparent, so with a tolerance of 0 a single touched pixel counts
        // as drawing.
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack,
                                                               0)
                       > 0,
                   c.drawn);
    }
}

TEST_F (HeaderHeroGeometryTest, IconsSitInTheInnerHexagon)
{
    const auto inner = heroGeometryTest::geometry::housingFor (header->genomeButton.getBounds().toFloat(), false).inner;

    // The genome icon: 10.2 x 11.136 around (570, 19.7); pressed 92 %, hovered 102 %.
    const auto box = heroGeometryTest::geometry::genomeIconBox (inner, false, false);
    // The second argument means hovered and the third pressed. The box centre is 0.3 px above the
    // hexagon's own centre, which is 10.4 + 9.6 = 20.0.
    EXPECT_NEAR (box.getWidth(), 10.2f, 1.0e-4f);
    EXPECT_NEAR (box.getHeight(), 11.136f, 1.0e-4f);
    EXPECT_NEAR (box.getCentreX(), 570.0f, 1.0e-4f);
    EXPECT_NEAR (box.getCentreY(), 19.7f, 1.0e-4f);
    EXPECT_NEAR (heroGeometryTest::geometry::genomeIconBox (inner, false, true).getWidth(), 10.2f * 0.92f, 1.0e-4f);
    EXPECT_NEAR (heroGeometryTest::geometry::genomeIconBox (inner, true, false).getHeight(), 11.136f * 1.02f,
                 1.0e-4f);
    // Its centre snaps to half pixels before the lift.
    EXPECT_NEAR (heroGeometryTest::geometry::genomeIconBox (inner.translated (0.2f, 0.1f), false, false).getCentreX(),
                 570.0f, 1.0e-4f);

    // The helix: 19 points per strand from the box's top to its bottom, mirrored about the
    // centre, its middle rung spanning 0.68 of the width.
    const auto helix = heroGeometryTest::geometry::helixFor (box);
    // The strand sizes and the rung count are fatal checks because the lines after them index into
    // those containers. The strands stop 0.1 px short of the box at both ends.
    ASSERT_EQ (helix.strand.size(), 19u);
    EXPECT_NEAR (helix.strand.front().y, box.getY() + 0.1f, 1.0e-4f);
    EXPECT_NEAR (helix.strand.back().y, box.getBottom() - 0.1f, 1.0e-4f);
    for (size_t i = 0; i < helix.strand.size(); ++i)
        EXPECT_NEAR (helix.strand[i].x + helix.mirroredStrand[i].x, 2.0f * box.getCentreX(), 1.0e-4f) << i;
    ASSERT_EQ (helix.rungCount, 3);
    EXPECT_NEAR (helix.rungs[1].getLength(), 0.68f * box.getWidth(), 1.0e-4f);

    // The middle rung shows while it is 1.15 px or more; the outer ones, shorter, go first.
    struct RungCase
    {
        float width;
        int rungs;
    };
    // The middle rung is 0.68 of the width: 1.7 gives 1.156 px and stays, 1.6 gives 1.088 px and
    // goes.
    for (const auto& c : {RungCase{1.7f, 1}, RungCase{1.6f, 0}, RungCase{10.2f, 3}})
        EXPECT_EQ (heroGeometryTest::geometry::helixFor ({0.0f, 0.0f, c.width, 11.0f}).rungCount, c.rungs) << c.width;

    // The Velmira eye: at most 11.6 x 9.6; the WRITE note at most 10.2 x 11.8, lower when pressed.
    const auto eye = heroGeometryTest::geometry::velmiraIconBox (inner, false, false);
    // Here the hexagon sets the size, not the upper limits: 0.56 x 20.5 = 11.48 and 0.46 x 19.2 =
    // 8.832.
    EXPECT_NEAR (eye.getWidth(), 11.48f, 1.0e-4f);
    EXPECT_NEAR (eye.getHeight(), 8.832f, 1.0e-4f);
    const auto note = heroGeometryTest::geometry::writeNoteFor (inner, false);
    const auto pressedNote = heroGeometryTest::geometry::writeNoteFor (inner, true);
    // The 3.7 centres a note 11.8 px high in the hexagon: (19.2 - 11.8) / 2. The 7.316 is the
    // head's offset from the top of the note, 0.62 of its height.
    heroGeometryTest::expectRectangleNear (note.head, {inner.getX() + 6.02f, inner.getY() + 3.7f + 7.316f, 4.692f,
                                                       3.422f});
    heroGeometryTest::expectRectangleNear (pressedNote.head, note.head.translated (0.0f, 0.34f));
    EXPECT_NEAR (note.stem.getWidth(), 1.173f, 1.0e-4f);
    EXPECT_GT (note.flag.getBounds().getRight(), note.stem.getRight());
}

TEST_F (HeaderHeroGeometryTest, UndoAndRedoAreMirrorImagesAndTheMenuGlyphIsCentred)
{
    const auto area = heroGeometryTest::geometry::housingFor (header->undoButton.getBounds().toFloat(), false).inner;
    for (const bool pressed : {false, true})
    {
        const auto undo = heroGeometryTest::geometry::undoRedoGlyphFor (area, false, pressed);
        const auto redo = heroGeometryTest::geometry::undoRedoGlyphFor (area, true, pressed);
        for (const auto& [undoPath, redoPath] : {std::pair (&undo.arc, &redo.arc),
                                                  std::pair (&undo.arrowHead, &redo.arrowHead)})
        {
            const auto left = heroGeometryTest::pointsOf (*undoPath);
            const auto right = heroGeometryTest::pointsOf (*redoPath);
            ASSERT_EQ (left.size(), right.size());
            ASSERT_FALSE (left.empty());
            for (size_t i = 0; i < left.size(); ++i)
            {
                // Two points mirrored about the centre line have x values that add up to twice the
                // centre. This also needs both paths to list their points in the same order.
                EXPECT_NEAR (left[i].x + right[i].x, 2.0f * area.getCentreX(), 1.0e-3f) << i;
                EXPECT_NEAR (left[i].y, right[i].y, 1.0e-5f) << i;
            }
        }
        // The undo arrow points left, its head at the top.
        EXPECT_LT (undo.arrowHead.getBounds().getX(), area.getCentreX());
        // A pressed glyph sits 0.34 px lower, so the centre line it is compared with moves by the
        // same amount.
        EXPECT_LT (undo.arrowHead.getBounds().getCentreY(), area.getCentreY() + (pressed ? 0.34f : 0.0f));
    }
    EXPECT_TRUE (heroGeometryTest::geometry::undoRedoGlyphFor ({5.0f, 5.0f, 0.0f, 8.0f}, false, false).arc.isEmpty());

    // The menu glyph: three 1.45 px bars centred in (832, 14, 12, 12), 0.7 px lower pressed.
    const auto menu = header->mainMenuButton.getBounds().toFloat();
    // The 12 px glyph box is centred in this button: 823 + 9 = 832 and 6 + 8 = 14.
    ASSERT_EQ (menu, juce::Rectangle<float> (823.0f, 6.0f, 30.0f, 28.0f));
    const auto glyph = heroGeometryTest::geometry::menuGlyphBox (menu, false);
    EXPECT_EQ (glyph, juce::Rectangle<float> (832.0f, 14.0f, 12.0f, 12.0f));
    const auto bars = heroGeometryTest::geometry::menuGlyphBars (glyph);
    // The bars are 4.6 px apart and span 2 x 4.6 + 1.45 = 10.65 px, which leaves 0.675 px above
    // and below within the 12 px box.
    const float tops[] = {14.675f, 19.275f, 23.875f};
    for (size_t i = 0; i < bars.size(); ++i)
        heroGeometryTest::expectRectangleNear (bars[i], {832.0f, tops[i], 12.0f, 1.45f});
    heroGeometryTest::expectRectangleNear (heroGeometryTest::geometry::menuGlyphBars (
                                               heroGeometryTest::geometry::menuGlyphBox (menu, true))[0],
                                           {832.0f, 15.375f, 12.0f, 1.45f});
    for (const auto& bar :
         heroGeometryTest::geometry::menuGlyphBars (heroGeometryTest::geometry::menuGlyphBox ({0, 0, 18, 28}, false)))
        EXPECT_TRUE (bar.isEmpty());
}

TEST_F (HeaderHeroGeometryTest, NameFontFollowsTheDisplayWithinTwelveToSixteenPixels)
{
    // At 1065 px the name display is 24 px high: 13.92 px, in Rajdhani with a little kerning.
    EXPECT_NEAR (header->nameFont.getHeight(), 13.92f, 1.0e-4f);
    EXPECT_EQ (header->nameFont.getTypefaceName(), OrluneFonts::typefaceName);
    EXPECT_FALSE (header->nameFont.isBold());
    EXPECT_NEAR (header->nameFont.getExtraKerningFactor(), 0.012f, 1.0e-6f);

    struct Case
    {
        int barHeight;
        float fontHeight;
    };
    for (const auto& c : {Case{40, 13.92f}, Case{30, 12.0f}, Case{12, 12.0f}, Case{0, 12.0f}, Case{60, 16.0f},
                          Case{44, 16.0f}})
    {
        // A change of size lays the header out again within this call, so the font can be read
        // straight after it. Bar heights 30, 12 and 0 end at the lower limit, 44 and 60 at the
        // upper one.
        header->setBounds (0, 0, 1065, c.barHeight);
        EXPECT_NEAR (header->nameFont.getHeight(), c.fontHeight, 1.0e-4f) << c.barHeight;
    }
    EXPECT_NEAR (heroGeometryTest::geometry::nameFontHeight (25.0f), 14.5f, 1.0e-4f);
    // An inset of 1 px on each side gives (756, 8, 59, 24); the expected rectangle lies another
    // 0.55 px lower.
    heroGeometryTest::expectRectangleNear (heroGeometryTest::geometry::nameDisplayArea ({755, 7, 61, 26}, true),
                                           {756.0f, 8.55f, 59.0f, 24.0f});
}
