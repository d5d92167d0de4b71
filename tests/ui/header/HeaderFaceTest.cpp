/*
 * Checks how the header bar paints itself, by two routes: a recorder lists the fills of the bar's
 * own paint call with their colours and bounds, and a rendered picture is probed pixel by pixel.
 * Expected colours are worked out from the bar's current materials, so the checks follow the theme
 * applied last. Each test gets a fresh host that holds a bar of 1235 x 40 px; tests set a theme,
 * button states and the pointer on it first and paint afterwards, because a picture or a recording
 * only shows the state at the time of painting.
 */
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/header/HeaderHeroGeometry.h"
#include "ui/header/HeaderTestHost.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace headerFaceTest
{
namespace ui = orlune::test::ui;

constexpr const char* dark = "orlune.ember_night";
constexpr const char* light = "orlune.paper_lantern";

// The colours a probe expects, computed from the bar's materials as the bar derives them.
struct Expected
{
    // Keeps references into the bar instead of copies: an instance follows a later theme change
    // and must not outlive the bar.
    explicit Expected (const HeaderPanel& header)
        : m (header.materials)
        , colours (header.colours)
    {
    }

    bool isLight() const { return m.shell.tone == 1; }
    juce::Colour top (float a) const { return m.shell.background.brighter (0.06f).brighter (a); }
    juce::Colour bottom (float a) const { return m.shell.background.darker (0.18f).darker (a); }
    juce::Colour accentLine() const { return isLight() ? colours.signalAccent : colours.navAccent; }

    // A two-stop vertical gradient from y0 to y1, at the top of pixel row y.
    static juce::Colour along (juce::Colour from, juce::Colour to, float y0, float y1, int y)
    {
        // The share of the second colour is the way from y0 to y1: on the rail, row 20 gives (20 -
        // 4) / 32 = 0.5, an even mix. y0 and y1 must differ, or the division has no meaning.
        return from.interpolatedWith (to, ((float)y - y0) / (y1 - y0));
    }
    juce::Colour barAt (int y, float h = 40.0f) const
    {
        // In the light theme the gradient runs between two material colours; in the dark one both
        // ends come from the background. The default height is that of the host's bar: row 18 is
        // 0.45 of the way down.
        return isLight() ? along (m.shell.background, m.shell.surface, 0.0f, h, y)
                         : along (top (0.018f), bottom (0.025f), 0.0f, h, y);
    }
    // The rail of the page buttons at 1235 x 40 runs from y 4 to 36.
    juce::Colour railAt (int y) const
    {
        return isLight() ? along (m.shell.surfaceRaised, m.shell.surface, 4.0f, 36.0f, y)
                         : along (top (0.03f), bottom (0.05f), 4.0f, 36.0f, y);
    }
    // A lit page cell (from y 9 to 31) over the rail.
    juce::Colour litCellAt (int y) const
    {
        // The upper stop of the light cell is slightly translucent, so the rail has to be worked
        // out first and the cell laid over it.
        const auto cell = isLight() ? along (m.shell.surfaceRaised.withMultipliedAlpha (0.96f), m.shell.surface, 9.0f,
                                             31.0f, y)
                                    : along (top (0.11f), bottom (0.09f), 9.0f, 31.0f, y);
        return railAt (y).overlaidWith (cell);
    }
    juce::Colour hoverCellAt (int y) const
    {
        // 0xBF is 191 of 255, so about a quarter of the rail shows through the hovered cell.
        return railAt (y).overlaidWith (
            (isLight() ? m.shell.surfaceRaised : top (0.05f)).withAlpha ((juce::uint8)0xBF));
    }

    const OrluneUI::ThemeMaterials& m;
    const HeaderColours& colours;
};

// A fill of exactly this colour, optionally of this width, among the recorded ones within
// `area`.
bool hasFill (const std::vector<ui::RecordedFill>& fills, juce::Rectangle<float> area, juce::Colour colour,
              float width = -1.0f)
{
    // Touching the area is enough, so a fill that spans the whole bar also counts; the colour has
    // to be one that no such fill uses. A negative width skips the width test, and an empty list
    // gives false.
    return std::any_of (fills.begin(), fills.end(),
                        [&] (const ui::RecordedFill& fill)
                        {
                            return fill.isColour (colour) && area.intersects (fill.bounds)
                                   && (width < 0.0f || std::abs (fill.bounds.getWidth() - width) < 1.0e-3f);
                        });
}

// A radial glow starting in exactly this colour, of this radius, within `area`.
bool hasGlow (const std::vector<ui::RecordedFill>& fills, juce::Rectangle<float> area, juce::Colour colour, float radius)
{
    return std::any_of (fills.begin(), fills.end(),
                        [&] (const ui::RecordedFill& fill)
                        {
                            // The gradient pointer is read only after isGradient has confirmed
                            // that there is one. A circle's bounds are twice its radius wide, so a
                            // radius of 0.5 asks for a width of 1.
                            return fill.fill.isGradient() && fill.fill.gradient->isRadial
                                   && fill.fill.gradient->getColourAtPosition (0.0) == colour
                                   && area.intersects (fill.bounds)
                                   && std::abs (fill.bounds.getWidth() - 2.0f * radius) < 1.0e-3f;
                        });
}

bool sameArea (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    // Compares within a small margin, because a position such as 14.4 has no exact float value.
    return std::abs (a.getX() - b.getX()) < 1.0e-4f && std::abs (a.getY() - b.getY()) < 1.0e-4f
           && std::abs (a.getWidth() - b.getWidth()) < 1.0e-4f && std::abs (a.getHeight() - b.getHeight()) < 1.0e-4f;
}

std::vector<ui::RecordedFill> recordBar (HeaderPanel& header, juce::Image* picture = nullptr)
{
    // Calls paint directly, which leaves out what child components draw themselves; a check on
    // these fills concerns the bar's own drawing only.
    return ui::recordFills (header.getWidth(), header.getHeight(), [&header] (juce::Graphics& g) { header.paint (g); },
                            picture);
}

class HeaderFaceTest : public ::testing::Test
{
protected:
    void SetUp() override { host = std::make_unique<ui::HeaderTestHost>(); }

    HeaderPanel& header() { return host->header; }
    juce::Image picture() { return ui::paintToImage (header()); }

    std::unique_ptr<ui::HeaderTestHost> host;
};
} // namespace headerFaceTest

using headerFaceTest::HeaderFaceTest;

// The machined background, frame lines and the accent line along the bottom, in a dark and
// the light theme.
TEST_F (HeaderFaceTest, BarBackgroundAndFrameFollowTheTone)
{
    for (const char* key : {headerFaceTest::dark, headerFaceTest::light})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        host->hoverNothing();
        const headerFaceTest::Expected e (header());
        const auto& shell = e.m.shell;
        const bool isLight = e.isLight();
        EXPECT_EQ (isLight, juce::String (key) == headerFaceTest::light);

        juce::Image image;
        const auto fills = headerFaceTest::recordBar (header(), &image);
        ASSERT_FALSE (fills.empty());
        // The background must be the first thing painted and cover the whole bar; painted any
        // later it would hide what came before it.
        EXPECT_EQ (fills.front().bounds, juce::Rectangle<float> (1235.0f, 40.0f));
        ASSERT_TRUE (fills.front().fill.isGradient());
        EXPECT_EQ (fills.front().fill.gradient->getColourAtPosition (0.0),
                   isLight ? shell.background : e.top (0.018f));
        EXPECT_EQ (fills.front().fill.gradient->getColourAtPosition (1.0),
                   isLight ? shell.surface : e.bottom (0.025f));
        // x 10 is left of the rail, and rows 18 and 24 lie between the thin lines at 14.4 and 28,
        // so only the gradient shows here.
        for (const int y : {18, 24})
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 10, y, e.barAt (y), 2)) << y;

        struct Line
        {
            juce::Rectangle<float> area;
            juce::Colour colour;
        };
        const auto highlight = shell.highlightFaint;
        // At 40 px the inner lines lie at 36 % and 70 % of the height (14.4 and 28) and stop 8 px
        // short of each end: 1235 - 16 = 1219. The accent line takes the last row, 39, at alpha
        // 0x40, about a quarter.
        for (const auto& line :
             {Line{{0.0f, 0.0f, 1235.0f, 1.0f}, highlight.withMultipliedAlpha (isLight ? 0.62f : 0.7f)},
              Line{{0.0f, 1.0f, 1235.0f, 1.0f}, shell.shadow.withMultipliedAlpha (isLight ? 0.32f : 0.78f)},
              Line{{8.0f, 14.4f, 1219.0f, 1.0f}, highlight.withMultipliedAlpha (0.16f)},
              Line{{8.0f, 28.0f, 1219.0f, 1.0f}, shell.shadow.withMultipliedAlpha (0.24f)},
              Line{{0.0f, 39.0f, 1235.0f, 1.0f}, e.accentLine().withAlpha ((juce::uint8)0x40)}})
            EXPECT_TRUE (std::any_of (fills.begin(), fills.end(),
                                      [&line] (const orlune::test::ui::RecordedFill& fill) {
                                          // Area and colour must match in the same fill, as
                                          // several lines share a width or a base colour.
                                          return headerFaceTest::sameArea (fill.bounds, line.area)
                                                 && fill.isColour (line.colour);
                                      }))
                << line.area.toString();
        // The two frame outlines: a dark one outside, a light one inside.
        EXPECT_TRUE (headerFaceTest::hasFill (fills, {0, 0, 4, 4},
                                              shell.shadow.withMultipliedAlpha (isLight ? 0.5f : 0.92f)));
        EXPECT_TRUE (headerFaceTest::hasFill (fills, {0, 0, 4, 4},
                                              highlight.withMultipliedAlpha (isLight ? 0.34f : 0.28f)));
        // Under the bottom line the accent shows (blended over the frame's shadow).
        EXPECT_LT (orlune::test::ui::colourDistance (image.getPixelAt (300, 39), e.accentLine()),
                   orlune::test::ui::colourDistance (image.getPixelAt (300, 38), e.accentLine()));
    }
}

// Nothing lit or hovered leaves only the rail; a hovered page gets a cell and a 2 px
// underline at 0x4C, the lit one a 3 px underline at 0xB2 whether hovered or not.
TEST_F (HeaderFaceTest, PageButtonsShowTheirStatesOnTheRail)
{
    for (const char* key : {headerFaceTest::dark, headerFaceTest::light})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        const headerFaceTest::Expected e (header());
        const auto accent = e.accentLine();
        auto& fx = header().fxButton;
        auto& synth = header().synthButton;
        // The probes below count in whole pixels from this box, so a changed layout ends the test
        // here instead of in a row of misleading pixel mismatches.
        ASSERT_EQ (fx.getBounds(), juce::Rectangle<int> (492, 6, 79, 28));

        header().setActivePage (-1);
        host->hoverNothing();
        auto image = picture();
        // Two spots per button: 6 px in at row 20, where a cell would show, and the centre at row
        // 32, where an underline would.
        for (const auto& entry : header().navigationEntries)
        {
            const auto b = entry.button->getBounds();
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, b.getX() + 6, 20, e.railAt (20), 2)) << entry.button->getButtonText();
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, b.getCentreX(), 32, e.railAt (32), 2))
                << entry.button->getButtonText();
        }
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 15, 20, e.railAt (20), 2)) << "the rail reaches 4 px left of FORGE";

        host->hover (fx);
        ASSERT_TRUE (fx.isMouseOver());
        image = picture();
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, fx.getX() + 6, 20, e.hoverCellAt (20), 2));
        // The button ends at y 34, and the hover line covers rows 31 and 32; 0x4C is 76 of 255,
        // about 30 % accent over the rail.
        for (const int y : {31, 32})
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, fx.getBounds().getCentreX(), y,
                                           e.railAt (y).overlaidWith (accent.withAlpha ((juce::uint8)0x4C)), 2))
                << y;
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, fx.getBounds().getCentreX(), 33, e.railAt (33), 2)) << "2 px, not 3";
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, fx.getX() + 9, 32, e.railAt (32), 2)) << "10 px in from the side";

        header().setActivePage (0);
        for (const bool hovered : {false, true})
        {
            SCOPED_TRACE (hovered ? "lit and hovered" : "lit");
            if (hovered)
                host->hover (synth);
            else
                host->hoverNothing();
            image = picture();
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, synth.getX() + 6, 20, e.litCellAt (20), 2));
            // Row 33 tells the two lines apart: the lit line covers it, the hover line does not.
            for (const int y : {32, 33})
                EXPECT_TRUE (orlune::test::ui::pixelMatches (image, synth.getBounds().getCentreX(), y,
                                               e.railAt (y).overlaidWith (accent.withAlpha ((juce::uint8)0xB2)), 2))
                    << y;
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, synth.getX() + 7, 33, e.railAt (33), 2)) << "8 px in from the side";
        }
    }
}

// A bar whose page buttons have no size draws no rail, and everything else as before.
TEST_F (HeaderFaceTest, ZeroSizePageButtonsLeaveNoRail)
{
    host->applyTheme (headerFaceTest::dark);
    host->hoverNothing();
    const headerFaceTest::Expected e (header());
    const auto full = picture();
    for (const auto& entry : header().navigationEntries)
        entry.button->setBounds ({});
    const auto bare = picture();

    for (const int x : {15, 100, 300, 640})
        EXPECT_TRUE (orlune::test::ui::pixelMatches (bare, x, 22, e.barAt (22), 2)) << x;
    // Shows that the probe can tell the two apart: with the rail present the same spot at x 100
    // does not match the bare bar.
    EXPECT_FALSE (orlune::test::ui::pixelMatches (full, 100, 22, e.barAt (22), 2));
    // The rest of the bar is untouched: the preset well, the housings and the frame.
    for (const auto& area : {header().presetNameButton.getBounds(), header().genomeButton.getBounds(),
                             header().helpButton.getBounds(), juce::Rectangle<int> (0, 0, 1235, 2)})
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ASSERT_EQ (bare.getPixelAt (x, y), full.getPixelAt (x, y)) << area.toString();
}

// Every theme the menu offers: the lit caption on the lit cell and the hovered one on the
// hover cell read at 4.5:1 or more (the placeholder's orange-on-orange in Ember Night, for
// one, does not come back).
TEST_F (HeaderFaceTest, LitAndHoveredCaptionsReadOnTheirCellsInEveryListedTheme)
{
    for (const auto& row : ThemeManager::getVisibleThemeDescriptors())
    {
        SCOPED_TRACE (row.key);
        header().applyThemeDescriptor (row);
        header().setActivePage (0);
        host->hover (header().fxButton);
        const auto image = picture();
        const auto& colours = header().colours;

        // Row 20 at 6 px in is clear of the caption; the cell colour is taken from the picture,
        // with its gradient and the rail beneath it already blended.
        const auto litCell = image.getPixelAt (header().synthButton.getX() + 6, 20);
        const auto hoverCell = image.getPixelAt (header().fxButton.getX() + 6, 20);
        // A caption colour may be translucent, so it is first laid over the cell; the ratio is
        // that of the colours as seen.
        EXPECT_GE (OrluneUI::contrastRatio (litCell.overlaidWith (colours.navTextOn), litCell), 4.5f);
        EXPECT_GE (OrluneUI::contrastRatio (hoverCell.overlaidWith (colours.navTextOff), hoverCell), 4.5f);
        // The captions are drawn, in those colours.
        for (auto* button : {&header().synthButton, &header().fxButton})
        {
            // Taking 8 px off top and bottom of the 28 px button leaves rows 14 to 25, which keeps
            // the underline at rows 31 to 33 from passing as caption ink.
            const auto caption = button->getBounds().reduced (6, 8);
            const auto plate = image.getPixelAt (button->getX() + 6, 20);
            // A lower limit than the 4.5 above, since the smoothed edges of thin strokes need not
            // reach the full caption colour.
            EXPECT_GE (OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (image, caption, plate), plate), 3.0f)
                << button->getButtonText();
        }
    }
}

// The preset well, the name display and the menu plate need both the name and the menu
// button; the preset buttons' plates, the separators and the menu glyph do not.
TEST_F (HeaderFaceTest, WellPlatesAndSeparatorsFollowTheirButtons)
{
    for (const char* key : {headerFaceTest::dark, headerFaceTest::light})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        const headerFaceTest::Expected e (header());
        auto& h = header();
        h.resized();
        // Copies of the laid-out boxes: the buttons are shrunk below, while the probes keep
        // pointing at the old places.
        const auto name = h.presetNameButton.getBounds();
        const auto menu = h.mainMenuButton.getBounds();
        const auto& save = h.savePresetButton;
        const juce::Point<int> plateProbe (save.getX() + 4, save.getY() + 5); // inside the plate, clear of "SAVE"
        // A separator stands midway between two neighbours: one between the menu and the previous
        // button, one between the next button and SAVE. With edges at 100 and 110 it lies at 105.
        const int separators[] = {juce::roundToInt ((float)(menu.getRight() + h.previousPresetButton.getX()) * 0.5f),
                                  juce::roundToInt ((float)(h.nextPresetButton.getRight() + save.getX()) * 0.5f)};
        const auto separatorAt = [&] (int y) { return e.barAt (y).overlaidWith (e.m.shell.shadow.withMultipliedAlpha (0.38f)); };

        host->hover (save);
        auto image = picture();
        EXPECT_FALSE (orlune::test::ui::pixelMatches (image, name.getX() + 3, 20, e.barAt (20), 2)) << "the well";
        EXPECT_FALSE (orlune::test::ui::pixelMatches (image, plateProbe.x, plateProbe.y, e.barAt (plateProbe.y), 2)) << "SAVE's plate";
        for (const int x : separators)
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, x, 20, separatorAt (20), 2)) << x;

        // Without a name button: no well, no name and no menu plate; the rest stays.
        h.presetNameButton.setBounds (name.withWidth (0));
        image = picture();
        // The menu button is probed at its left side and at row 12 instead of on the glyph,
        // because the glyph stays without the name button.
        for (const auto& probe : {juce::Point<int> (name.getX() + 3, 20), juce::Point<int> (name.getCentreX(), 20),
                                  juce::Point<int> (menu.getX() + 3, 20), juce::Point<int> (menu.getCentreX(), 12)})
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, probe.x, probe.y, e.barAt (probe.y), 2)) << probe.toString();
        EXPECT_FALSE (orlune::test::ui::pixelMatches (image, plateProbe.x, plateProbe.y, e.barAt (plateProbe.y), 2)) << "SAVE's plate";
        for (const int x : separators)
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, x, 20, separatorAt (20), 2)) << x;
        // The glyph hangs on the menu button alone, so its ink now lies straight on the bar with
        // no plate between.
        const auto glyphInk = e.m.shell.textSecondary.withMultipliedAlpha (0.82f);
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, menu.getCentreX(), 24, e.barAt (24).overlaidWith (glyphInk), 2))
            << "the menu glyph's lowest bar";

        // Without a menu button the glyph and the separator before "<" go too.
        h.mainMenuButton.setBounds (menu.withWidth (0));
        image = picture();
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, menu.getCentreX(), 24, e.barAt (24), 2));
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, separators[0], 20, e.barAt (20), 2));
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, separators[1], 20, separatorAt (20), 2));

        // A disabled preset button shows no plate, even under the pointer.
        h.resized();
        // The layout call above has put the name and menu buttons back, so only the disabled state
        // can take the plate away.
        h.savePresetButton.setEnabled (false);
        host->hover (save);
        image = picture();
        EXPECT_TRUE (orlune::test::ui::pixelMatches (image, plateProbe.x, plateProbe.y, e.barAt (plateProbe.y), 2));
        // Enabled again for the next theme, whose first probe expects SAVE's plate.
        h.savePresetButton.setEnabled (true);
    }

    // A bar 16 px high has no room for separators; at 40 px each has its two lines.
    auto& h = header();
    const int first = juce::roundToInt ((float)(h.mainMenuButton.getRight() + h.previousPresetButton.getX()) * 0.5f);
    const int second = juce::roundToInt ((float)(h.nextPresetButton.getRight() + h.savePresetButton.getX()) * 0.5f);
    const auto separatorLines = [&]
    {
        int lines = 0;
        // Each separator consists of two 1 px columns, a position and the one right of it, so two
        // separators give 4 matching fills. Position and width are compared exactly, as whole
        // numbers of this size have exact float values.
        for (const auto& fill : headerFaceTest::recordBar (h))
            for (const int x : {first, first + 1, second, second + 1})
                lines += fill.bounds.getX() == (float)x && fill.bounds.getWidth() == 1.0f ? 1 : 0;
        return lines;
    };
    EXPECT_EQ (separatorLines(), 4);
    host->setBounds (0, 0, 1235, 16);
    // The bar's new height must not have moved the buttons sideways; otherwise a count of 0 would
    // only mean that the columns were looked for in the wrong place.
    ASSERT_EQ (first, juce::roundToInt ((float)(h.mainMenuButton.getRight() + h.previousPresetButton.getX()) * 0.5f));
    EXPECT_EQ (separatorLines(), 0);
    host->setBounds (0, 0, 1235, 40);
}

namespace headerFaceTest
{
bool isLightBar (const HeaderPanel& header)
{
    return header.materials.shell.tone == 1;
}
} // namespace headerFaceTest

// The name is the bar's drawing: display.label at 96 % over its shadow (towards
// display.highlight by a tenth while hovered); the button's own text is transparent.
TEST_F (HeaderFaceTest, PresetNameIsDrawnInTheDisplaysColours)
{
    for (const char* key : {headerFaceTest::dark, headerFaceTest::light})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        auto& h = header();
        // Both toggle states are transparent, so the button cannot draw its name a second time
        // over the bar's.
        for (const auto id : {juce::TextButton::textColourOffId, juce::TextButton::textColourOnId})
            EXPECT_EQ (h.presetNameButton.findColour (id), juce::Colours::transparentBlack);
        h.presetNameButton.setButtonText ("INIT HH");

        const auto& display = h.materials.display;
        const auto shadow = h.materials.shell.shadow.withMultipliedAlpha (0.82f);
        const auto plain = display.label.withMultipliedAlpha (0.96f);
        const auto hovered = display.label.interpolatedWith (display.highlight, 0.1f);
        // The ink over its shadow, in a row of the picture at three times the size; the
        // display itself shows at its left end.
        const auto inkDistance = [&] (const juce::Image& image, juce::Colour ink)
        {
            // Bounds are in bar pixels and the picture is three times as large, so the box is
            // scaled after its 1 px border is taken off.
            const auto d = h.presetNameButton.getBounds().reduced (1) * 3;
            int best = 255;
            for (int y = d.getY() + 6; y < d.getBottom() - 6; ++y)
            {
                // Worked out for each row from the display's own colour 3 bar pixels in, so a
                // vertical gradient in the display does not disturb the match.
                const auto under = image.getPixelAt (d.getX() + 9, y).overlaidWith (shadow).overlaidWith (ink);
                // Skips 8 bar pixels at each end and keeps the closest match, so a single pixel of
                // full ink is enough.
                for (int x = d.getX() + 24; x < d.getRight() - 24; ++x)
                    best = juce::jmin (best, orlune::test::ui::colourDistance (image.getPixelAt (x, y), under));
            }
            return best;
        };

        host->hoverNothing();
        const auto still = orlune::test::ui::paintToImage (h, 3.0f);
        host->hover (h.presetNameButton);
        const auto lit = orlune::test::ui::paintToImage (h, 3.0f);
        EXPECT_LE (inkDistance (still, plain), 2);
        EXPECT_LE (inkDistance (lit, hovered), 2);
        // Where the two inks differ enough to tell apart, each state shows only its own.
        const auto screen = still.getPixelAt (h.presetNameButton.getX() * 3 + 12, h.presetNameButton.getBounds().getCentreY() * 3);
        // Inks closer than this could pass for each other within the limit of 2, so the checks
        // against the other state's ink run only above it.
        if (orlune::test::ui::colourDistance (screen.overlaidWith (plain), screen.overlaidWith (hovered)) > 12)
        {
            EXPECT_GT (inkDistance (still, hovered), 2);
            EXPECT_GT (inkDistance (lit, plain), 2);
        }
        else
        {
            EXPECT_TRUE (headerFaceTest::isLightBar (h)) << "the dark bars' inks differ";
        }
    }
}

// The hero row in each state: the tinted glow, strokes and status light of an active
// housing, the WRITE note's colour and halo, help mode's accent, a disabled undo.
TEST_F (HeaderFaceTest, HeroHousingsShowTheirStates)
{
    host->applyTheme (headerFaceTest::dark);
    auto& h = header();
    const juce::Colour cyan (0xFF3ED6E8u), amber (0xFFF2AC40u);
    // Recorded circles are compared by width, so radius 1.26 stands for a fill 2.52 px wide.
    const auto circle = [] (float radius) { return 2.0f * radius; };

    struct Fill
    {
        juce::Colour colour;
        float width; // -1: any
        bool present;
    };
    struct Case
    {
        const char* name;
        // Run just before the recording. States stay set on the bar from case to case, so the
        // order of the list matters: the hovered WRITE case relies on the one before it having
        // switched WRITE off.
        std::function<void()> setUp;
        juce::Button* button;
        // A function, not a list, so that the colours are read after setUp has run.
        std::function<std::vector<Fill>()> fills;
    };
    const auto signal = [&h] { return h.colours.signalAccent; };
    const std::vector<Case> cases = {
        {"genome active", [&h] { h.setHeroSystemActiveState (true, false); }, &h.genomeButton,
         [&]
         {
             return std::vector<Fill>{
                 {cyan.withAlpha (0.34f), -1.0f, true},                          // the inner stroke
                 {cyan.withAlpha (0.045f), -1.0f, true},                         // the outer stroke
                 {cyan.withAlpha (0.085f), circle (1.26f), true},                // the light's halo
                 {cyan.brighter (0.32f).withAlpha (0.92f), circle (0.5f), true}, // its core
                 {juce::Colour (0xFF8EE7F1u), -1.0f, true},                      // the strands at full alpha
             };
         }},
        {"genome idle", [&h] { h.setHeroSystemActiveState (false, false); }, &h.genomeButton,
         [&]
         {
             // Stroke and halo of the active state must be gone, while the strands stay and only
             // drop to alpha 0.86.
             return std::vector<Fill>{{cyan.withAlpha (0.34f), -1.0f, false},
                                      {cyan.withAlpha (0.085f), circle (1.26f), false},
                                      {juce::Colour (0xFF8EE7F1u).withAlpha (0.86f), -1.0f, true}};
         }},
        {"WRITE off", [&h] { h.setKeysealWriteState (false, true, false); }, &h.keysealWriteButton,
         [&]
         {
             // Off means a white note even though a note is selected; the amber colours belong to
             // the armed states.
             return std::vector<Fill>{{juce::Colours::white.withAlpha (0.6f), -1.0f, true},
                                      {juce::Colour (0xFFF2B24Eu).withAlpha (0.97f), -1.0f, false},
                                      {amber.withAlpha (0.075f), circle (2.55f), false}, // no halo at the head
                                      {amber.withAlpha (0.085f), circle (1.26f), false}};
         }},
        {"WRITE off, hovered", [this] { host->hover (header().keysealWriteButton); }, &h.keysealWriteButton,
         [&] { return std::vector<Fill>{{juce::Colours::white.withAlpha (0.8f), -1.0f, true}}; }},
        {"WRITE armed with a note", [&h] { h.setKeysealWriteState (true, true, false); }, &h.keysealWriteButton,
         [&]
         {
             // The halo at the note's head grows and strengthens with the state: radius 2.55 at
             // 0.075 while waiting, 2.85 at 0.12 when armed, 3.25 at 0.18 while capturing.
             return std::vector<Fill>{{juce::Colour (0xFFF2B24Eu).withAlpha (0.97f), -1.0f, true},
                                      {amber.withAlpha (0.12f), circle (2.85f), true},
                                      {amber.withAlpha (0.085f), circle (1.26f), true}};
         }},
        {"WRITE waiting for a note", [&h] { h.setKeysealWriteState (true, false, true); }, &h.keysealWriteButton,
         [&]
         {
             return std::vector<Fill>{{amber.withAlpha (0.92f), -1.0f, true},
                                      {amber.withAlpha (0.075f), circle (2.55f), true}};
         }},
        {"WRITE capturing", [&h] { h.setKeysealWriteState (true, true, true); }, &h.keysealWriteButton,
         [&]
         {
             return std::vector<Fill>{{juce::Colour (0xFFF4BA62u), -1.0f, true},
                                      {amber.withAlpha (0.18f), circle (3.25f), true}};
         }},
        {"help mode", [&h] { h.setHelpModeState (true); }, &h.helpButton,
         [&]
         {
             return std::vector<Fill>{{signal().withAlpha (0.34f), -1.0f, true},
                                      {signal().withAlpha (0.98f), circle (0.78f), true},
                                      {signal().withAlpha (0.98f), -1.0f, true}};
         }},
        {"help off", [&h] { h.setHelpModeState (false); }, &h.helpButton,
         [&]
         {
             const auto ink = h.materials.shell.textPrimary.withAlpha (0.72f);
             return std::vector<Fill>{{ink, circle (0.7f), true}, {signal().withAlpha (0.34f), -1.0f, false}};
         }},
        {"undo disabled", [&h] { h.undoButton.setEnabled (false); }, &h.undoButton,
         [&]
         {
             // A disabled button dims by two factors: the ink by 0.3, so 0.66 becomes 0.198, and
             // the housing's fills by 0.42, so 0.62 becomes about 0.26. The last entry makes sure
             // that the undimmed 0.62 is not painted as well.
             const auto ink = h.materials.shell.textPrimary.withAlpha (0.66f * 0.3f);
             return std::vector<Fill>{
                 {juce::Colours::white.withAlpha ((juce::uint8)0x1F).withMultipliedAlpha (0.42f), -1.0f, true},
                 {juce::Colours::black.withAlpha (0.62f * 0.42f), -1.0f, true},
                 {juce::Colours::black.withAlpha (0.5f * 0.42f), -1.0f, true},
                 {juce::Colours::white.withAlpha (0.072f * 0.42f), -1.0f, true},
                 {ink, -1.0f, true},
                 {juce::Colours::black.withAlpha (0.62f), -1.0f, false},
             };
         }},
        {"undo enabled", [&h] { h.undoButton.setEnabled (true); }, &h.undoButton,
         [&]
         {
             return std::vector<Fill>{{juce::Colours::black.withAlpha (0.62f), -1.0f, true},
                                      {h.materials.shell.textPrimary.withAlpha (0.66f), -1.0f, true}};
         }},
    };

    host->hoverNothing();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setUp();
        const auto area = c.button->getBounds().toFloat();
        const auto fills = headerFaceTest::recordBar (h);
        for (const auto& expected : c.fills())
            EXPECT_EQ (headerFaceTest::hasFill (fills, area, expected.colour, expected.width), expected.present)
                << expected.colour.toDisplayString (true) << " " << expected.width;
        if (c.button == &h.genomeButton)
        {
            // The icon's glow: wider and stronger while the page is open.
            const float iw = HeaderHeroGeometry::genomeIconBox (
                                 HeaderHeroGeometry::housingFor (area, false).inner, false, false)
                                 .getWidth();
            // Read from the bar, so the two genome cases share this check: the glow is 1.36 icon
            // widths across when active and 1 when idle.
            const bool active = h.genomeActive;
            EXPECT_TRUE (headerFaceTest::hasGlow (fills, area, cyan.withAlpha (active ? 0.115f : 0.052f),
                                                  (active ? 0.68f : 0.5f) * iw));
        }
        // Takes back a hover made by setUp, which would otherwise brighten WRITE in the cases that
        // follow.
        host->hoverNothing();
    }
}

// Re-theming with the same row twice draws the same pixels, and drawing changes nothing:
// the same picture twice, the same materials, colours, flags and button states.
TEST_F (HeaderFaceTest, ThemesAreRepeatableAndPaintingChangesNoState)
{
    auto& h = header();
    // Switches on the flags that are checked at the end, as a paint that cleared one would go
    // unnoticed if it were off already.
    h.setHeroSystemActiveState (true, true);
    h.setKeysealWriteState (true, true, false);
    h.setHelpModeState (true);
    host->hover (h.fxButton);

    host->applyTheme ("orlune.foundry_steel");
    const auto first = picture();
    host->applyTheme ("orlune.foundry_steel");
    EXPECT_TRUE (orlune::test::ui::sameImages (picture(), first));
    // A different theme in between shows that nothing of it stays behind when the first one
    // returns.
    host->applyTheme (headerFaceTest::light);
    EXPECT_FALSE (orlune::test::ui::sameImages (picture(), first));
    host->applyTheme ("orlune.foundry_steel");
    EXPECT_TRUE (orlune::test::ui::sameImages (picture(), first));

    // Copies, so that a change made by the next paint shows up in the comparison.
    const auto materials = h.materials;
    const auto colours = h.colours;
    const auto menuText = h.menuLookAndFeel.findColour (juce::PopupMenu::textColourId);
    std::vector<std::pair<juce::Button::ButtonState, bool>> states;
    // Lists the buttons in child order; the loop at the end walks the children in the same order,
    // so the two line up as long as no child is added or moved in between.
    for (auto* child : h.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            states.emplace_back (button->getState(), button->getToggleState());
    const auto again = picture();
    EXPECT_TRUE (orlune::test::ui::sameImages (again, first));
    EXPECT_TRUE (h.materials == materials);
    EXPECT_TRUE (h.colours == colours);
    EXPECT_EQ (h.menuLookAndFeel.findColour (juce::PopupMenu::textColourId), menuText);
    EXPECT_TRUE (h.genomeActive && h.velmiraActive && h.keysealWriteArmed && h.keysealNoteSelected && h.helpModeActive);
    size_t i = 0;
    for (auto* child : h.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            EXPECT_EQ (button->getState(), states[i].first);
            // The index moves on here, once per button, after both halves of the pair have been
            // compared; children that are not buttons do not count.
            EXPECT_EQ (button->getToggleState(), states[i++].second);
        }
}

// For people to look at: the bar in a dark, a steel and the light theme, with SYNTH lit, FX
// hovered, the genome page open, WRITE armed with a note, help mode on and undo disabled.
TEST_F (HeaderFaceTest, GalleryShowsTheBarInThreeThemes)
{
    auto& h = header();
    h.setActivePage (0);
    h.setHeroSystemActiveState (true, false);
    h.setKeysealWriteState (true, true, false);
    h.setHelpModeState (true);
    h.undoButton.setEnabled (false);
    for (const char* key : {headerFaceTest::dark, "orlune.foundry_steel", headerFaceTest::light})
    {
        SCOPED_TRACE (key);
        host->applyTheme (key);
        host->hover (h.fxButton);
        // Drawn at twice the size, so the probes below multiply the bar's coordinates by 2.
        const auto image = orlune::test::ui::paintToImage (h, 2.0f);
        // The key is part of the name, so the three pictures do not overwrite each other.
        orlune::test::ui::writeToGallery (image, juce::String ("header-") + key + ".png");

        // The captions and the name are really drawn.
        const auto bar = image.getPixelAt (20, 40);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, h.synthButton.getBounds().reduced (10, 8) * 2, bar), 40);
        // 9 px in the doubled picture is 4.5 px into the name button, left of the area counted
        // below, which begins 8 px in.
        const auto display = image.getPixelAt (h.presetNameButton.getX() * 2 + 9, 40);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, h.presetNameButton.getBounds().reduced (8, 4) * 2, display), 20);
    }
}
