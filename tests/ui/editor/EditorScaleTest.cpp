#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/InterfaceScale.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "support/MessagePump.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
class EditorScaleTest : public EditorTestFixture
{
};

void dispatchPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
} // namespace

TEST (InterfaceScale, FitsTheUserAreaWithRoomToSpareInHundredthsWithinRange)
{
    struct Case
    {
        int width, height;
        bool dockOpen;
        float scale;
    };
    const Case cases[] = {
        {1400, 1200, true, 0.98f},  // 1320 / 1340
        {1400, 1200, false, 1.12f}, // 1320 / 1170
        {640, 480, true, 0.5f},     // below the range
        {800, 600, true, 0.53f},    // 720 / 1340 = 0.537
        {1920, 1200, true, 1.34f},  // 1120 / 832 = 1.346
        {8000, 6000, false, 2.0f},  // above the range
        {40, 30, true, 0.5f},       // smaller than the margin
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.dockOpen ? " open" : " closed"));
        EXPECT_FLOAT_EQ (orlune::ui::fitScaleToUserArea ({100, 50, c.width, c.height}, c.dockOpen), c.scale);
    }
}

TEST (InterfaceScale, AWindowOutsideTheAreaMovesTheShortestWayInAndOneInsideStays)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> window, area, placed;
    };
    const juce::Rectangle<int> screen (0, 0, 1920, 1200);
    const Case cases[] = {
        {"grown past the right and bottom edges", {289, 170, 1798, 1143}, screen, {122, 57, 1798, 1143}},
        {"inside", {20, 30, 1798, 1143}, screen, {20, 30, 1798, 1143}},
        {"touching the edges", {0, 0, 1920, 1200}, screen, {0, 0, 1920, 1200}},
        {"above and left of the area", {-50, -10, 800, 600}, screen, {0, 0, 800, 600}},
        {"a second display below a panel", {3700, 40, 1000, 700}, {1920, 28, 1920, 1052}, {2840, 40, 1000, 700}},
        {"larger than the area", {300, 200, 2400, 1500}, screen, {0, 0, 2400, 1500}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (orlune::ui::keepWindowInside (c.window, c.area), c.placed);
    }
}

TEST_F (EditorScaleTest, StartsAtTheStoredScaleAndReadsDamagedValuesSafely)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        std::optional<juce::String> settingsScale; // "uiScaleGlobal" as stored text
        std::optional<juce::var> stateScale;       // "uiScale"
        float scale;
    };
    const Case cases[] = {
        {std::nullopt, juce::var (1.25), 1.0f},
        {"0", juce::var (1.25), 1.25f},
        {"1.5", std::nullopt, 1.5f},
        {"-1", std::nullopt, 1.0f},
        {"7", juce::var (1.25), 2.0f},
        // Damaged settings: NaN counts as 1, infinities clamp (-inf, like any value not above
        // 0, hands over to the state).
        {"nan", juce::var (1.25), 1.0f},
        {"inf", juce::var (1.25), 2.0f},
        {"-inf", juce::var (1.25), 1.25f},
        // Damaged states behind a settings value of 0.
        {"0", juce::var ("nan"), 1.0f},
        {"0", juce::var (nan), 1.0f},
        {"0", juce::var ("inf"), 2.0f},
        {"0", juce::var ("-inf"), 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.settingsScale.value_or ("<absent>") + " / " +
                      (c.stateScale ? c.stateScale->toString() : juce::String ("<absent>")));
        SetUp();
        if (c.settingsScale)
            settings().setValue ("uiScaleGlobal", *c.settingsScale);
        if (c.stateScale)
            uiState().setProperty ("uiScale", *c.stateScale, nullptr);

        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), c.scale);
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (1340.0f * c.scale));
        EXPECT_EQ (editor->getHeight(), juce::roundToInt (832.0f * c.scale));
        EXPECT_FLOAT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->interfaceScale, c.scale);
        // What is written back is the sound value, never the damaged one.
        EXPECT_FLOAT_EQ ((float)settings().getDoubleValue ("uiScaleGlobal"), c.scale);
        EXPECT_FLOAT_EQ ((float)(double)uiState()["uiScale"], c.scale);
    }

    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    editor->setUiScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), 1.0f);
    EXPECT_EQ (editor->getWidth(), 1340);
    EXPECT_EQ (settings().getDoubleValue ("uiScaleGlobal"), 1.0);
    editor->setUiScale (std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), 2.0f);
}

TEST_F (EditorScaleTest, ScaleToMonitorModeStartsAtTheStoredScaleAndOffChangesNoSize)
{
    settings().setValue ("uiScaleToMonitor", true);
    settings().setValue ("uiScaleGlobal", 0.75);

    // An editor gone before the posted fit runs is left alone.
    makeEditor().reset();
    dispatchPendingMessages();

    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (PluginEditorTestAccess::scaleToMonitorMode (*editor));
    EXPECT_TRUE (PluginEditorTestAccess::masterReactorPanel (*editor)->scaleToMonitor);
    EXPECT_TRUE (PluginEditorTestAccess::headerPanel (*editor)->isScaleToMonitorEnabled());
    EXPECT_EQ (editor->getBounds().getWidth(), 1005);
    EXPECT_EQ (editor->getBounds().getHeight(), 624);

    // Not on screen: nothing to fit.
    editor->scaleToMonitor();
    EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), 0.75f);

    // The fit on a real screen is checked with the app under Xvfb (see the closing note):
    // a window put on the display from the test binary ends it with an X error.
    const auto size = editor->getBounds();
    PluginEditorTestAccess::setScaleToMonitorMode (*editor, false);
    EXPECT_FALSE (PluginEditorTestAccess::scaleToMonitorMode (*editor));
    EXPECT_FALSE (PluginEditorTestAccess::masterReactorPanel (*editor)->scaleToMonitor);
    EXPECT_TRUE (settings().containsKey ("uiScaleToMonitor"));
    EXPECT_FALSE (settings().getBoolValue ("uiScaleToMonitor", true));
    EXPECT_EQ (editor->getBounds(), size);
}

namespace
{
// A top-level window that, like the app's, takes the size of its content, the editor.
struct WindowAroundTheEditor : orlune::test::ui::HeadlessWindow
{
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }

    // Shows the editor in the window at `topLeft`, with the system's frame around it when given.
    void hold (juce::Component& editor, juce::Point<int> topLeft, std::optional<juce::BorderSize<int>> border = {})
    {
        if (border.has_value())
            setFrameSize (*border);
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
        setTopLeftPosition (topLeft);
        addToDesktop (0);
        setVisible (true);
    }
};
} // namespace

// The fit lets the window grow about its top-left corner; a window that then reaches past
// the display's user area comes back inside it, and one that still fits stays where it is.
TEST_F (EditorScaleTest, AfterTheFitTheWindowLiesInsideTheDisplaysUserArea)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto userArea = display->userArea;

    for (const bool startsNearTheCorner : {false, true})
    {
        SCOPED_TRACE (startsNearTheCorner ? "near the corner" : "centred");
        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        editor->setUiScale (0.75f);
        WindowAroundTheEditor window;
        const auto start = startsNearTheCorner ? userArea.getTopLeft() + juce::Point<int> (10, 10)
                                               : userArea.getCentre() - editor->getLocalBounds().getCentre();
        window.hold (*editor, start);

        editor->scaleToMonitor();
        EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor), orlune::ui::fitScaleToUserArea (userArea, true));
        EXPECT_EQ (window.getBounds().getWidth(), editor->getWidth()) << "the window took the editor's size";
        EXPECT_TRUE (userArea.contains (window.getBounds())) << window.getBounds().toString() << " in "
                                                             << userArea.toString();
        if (startsNearTheCorner)
        {
            EXPECT_EQ (window.getPosition(), start) << "a window that fits keeps its place";
        }

        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
    }
}

namespace
{
juce::Displays::Display fakeDisplay (juce::Rectangle<int> total, juce::Rectangle<int> user, bool isMain)
{
    juce::Displays::Display display;
    display.isMain = isMain;
    display.totalArea = total;
    display.userArea = user;
    display.topLeftPhysical = total.getTopLeft();
    display.scale = 1.0;
    display.dpi = 96.0;
    return display;
}

// Made-up displays in place of the machine's while it lives: the desktop keeps the displays
// it found in the public list of its Displays object, which the editor reads.
class FakeDisplays
{
public:
    explicit FakeDisplays (const std::vector<juce::Displays::Display>& fakes)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()))
        , machine (displays.displays)
    {
        displays.displays.clearQuick();
        for (const auto& display : fakes)
            displays.displays.add (display);
    }
    ~FakeDisplays() { displays.displays = machine; }

private:
    juce::Displays& displays;
    const juce::Array<juce::Displays::Display> machine;
};
} // namespace

// Screens the fit meets: a 1920 x 1200 screen, one with a panel along its top, a laptop's, a
// second screen right of the first; windows with and without a window manager's frame. After
// the fit the window, frame included, lies inside the user area of the display it lies most
// on; one that still fits there keeps its place.
TEST_F (EditorScaleTest, OnFakeDisplaysTheFittedWindowAndItsFrameLieInsideTheUserArea)
{
    const juce::Rectangle<int> screen (0, 0, 1920, 1200);
    const auto plain = fakeDisplay (screen, screen, true);
    const auto panelled = fakeDisplay (screen, {0, 32, 1920, 1168}, true);
    const auto laptop = fakeDisplay ({0, 0, 1366, 768}, {0, 0, 1366, 740}, true);
    const auto rightOfPlain = fakeDisplay ({1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, false);
    const juce::BorderSize<int> titleBar (28, 4, 4, 4);
    struct Case
    {
        const char* name;
        std::vector<juce::Displays::Display> displays;
        size_t fitsOn;
        juce::Point<int> start;
        std::optional<juce::BorderSize<int>> frame;
        bool keepsPlace;
    };
    const Case cases[] = {
        {"1920 x 1200 from (289, 170)", {plain}, 0, {289, 170}, {}, false},
        {"1920 x 1200 from (289, 170) with a title bar", {plain}, 0, {289, 170}, titleBar, false},
        {"1920 x 1200 near the corner", {plain}, 0, {10, 10}, {}, true},
        {"framed near the corner", {plain}, 0, {10, 40}, titleBar, true},
        {"under a panel's reach", {panelled}, 0, {0, 0}, {}, false},
        {"a laptop", {laptop}, 0, {300, 200}, titleBar, false},
        {"the second display", {plain, rightOfPlain}, 1, {2400, 300}, titleBar, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FakeDisplays displays (c.displays);
        const auto userArea = c.displays[c.fitsOn].userArea;
        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        editor->setUiScale (0.75f);
        WindowAroundTheEditor window;
        window.hold (*editor, c.start, c.frame);

        editor->scaleToMonitor();
        EXPECT_FLOAT_EQ (PluginEditorTestAccess::uiScale (*editor),
                         orlune::ui::fitScaleToUserArea (userArea, PluginEditorTestAccess::macroDockOpen (*editor)));
        EXPECT_EQ (window.getBounds().getWidth(), editor->getWidth()) << "the window took the editor's size";
        const auto outer = c.frame.value_or (juce::BorderSize<int>()).addedTo (window.getBounds());
        EXPECT_TRUE (userArea.contains (outer)) << outer.toString() << " in " << userArea.toString();
        if (c.keepsPlace)
        {
            EXPECT_EQ (window.getPosition(), c.start) << "a window that fits keeps its place";
        }

        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
    }
}

// A scale chosen from the menus grows the window about its top-left corner; whatever then
// reaches past the user area of the display it lay on comes back inside, as much of it as
// fits (a window larger than the area keeps its top-left corner in it), frame included. Its
// size stays the logical size times the scale; a window that still fits keeps its place.
TEST_F (EditorScaleTest, AScaleChosenFromTheMenusKeepsTheWindowOnItsDisplay)
{
    const juce::Rectangle<int> screen (0, 0, 1920, 1200);
    const auto plain = fakeDisplay (screen, screen, true);
    const auto panelled = fakeDisplay (screen, {0, 32, 1920, 1168}, true);
    const auto rightOfPlain = fakeDisplay ({1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, false);
    const juce::BorderSize<int> titleBar (28, 4, 4, 4);
    struct Case
    {
        const char* name;
        std::vector<juce::Displays::Display> displays;
        size_t liesOn;
        float scale;
        bool dockOpen;
        juce::Point<int> start;
        std::optional<juce::BorderSize<int>> frame;
        bool header; // chosen in the header's menu, else in the master section's
        std::optional<juce::Point<int>> placed; // none: kept
    };
    const Case cases[] = {
        {"125 % from (289, 170)", {plain}, 0, 1.25f, true, {289, 170}, {}, true, juce::Point<int> (245, 160)},
        {"125 % from (289, 170) framed", {plain}, 0, 1.25f, true, {289, 170}, titleBar, false,
         juce::Point<int> (241, 156)},
        {"150 % from (289, 170)", {plain}, 0, 1.5f, true, {289, 170}, {}, true, juce::Point<int> (0, 0)},
        {"150 % framed, larger than the screen", {plain}, 0, 1.5f, true, {289, 170}, titleBar, false,
         juce::Point<int> (4, 28)},
        {"150 % with the dock closed", {plain}, 0, 1.5f, false, {289, 170}, {}, true, juce::Point<int> (165, 0)},
        {"125 % near the corner", {plain}, 0, 1.25f, true, {10, 10}, {}, true, {}},
        {"125 % from above a panel's edge", {panelled}, 0, 1.25f, true, {100, 10}, {}, false, juce::Point<int> (100, 32)},
        {"150 % on the second display", {plain, rightOfPlain}, 1, 1.5f, true, {2600, 400}, titleBar, true,
         juce::Point<int> (2466, 148)},
        {"75 % keeps its place", {plain}, 0, 0.75f, true, {289, 170}, {}, true, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FakeDisplays displays (c.displays);
        const auto userArea = c.displays[c.liesOn].userArea;
        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        editor->setUiScale (1.0f);
        if (PluginEditorTestAccess::macroDockOpen (*editor) != c.dockOpen)
        {
            PluginEditorTestAccess::macroDockOpen (*editor) = c.dockOpen;
            PluginEditorTestAccess::sizeWindowToDock (*editor);
        }
        WindowAroundTheEditor window;
        window.hold (*editor, c.start, c.frame);

        if (c.header)
            PluginEditorTestAccess::headerPanel (*editor)->onUiScaleSelected (c.scale);
        else
            PluginEditorTestAccess::masterReactorPanel (*editor)->onInterfaceScaleSelected (c.scale);

        const juce::Point<int> size (juce::roundToInt ((c.dockOpen ? 1340.0f : 1170.0f) * c.scale),
                                     juce::roundToInt (832.0f * c.scale));
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), size) << "the logical size times the scale";
        EXPECT_EQ (window.getPosition(), c.placed.value_or (c.start)) << window.getBounds().toString();
        const auto outer = c.frame.value_or (juce::BorderSize<int>()).addedTo (window.getBounds());
        EXPECT_EQ (userArea.getIntersection (outer).getWidth(), juce::jmin (outer.getWidth(), userArea.getWidth()));
        EXPECT_EQ (userArea.getIntersection (outer).getHeight(), juce::jmin (outer.getHeight(), userArea.getHeight()))
            << "as much of it as fits lies inside " << userArea.toString();

        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
    }
}
