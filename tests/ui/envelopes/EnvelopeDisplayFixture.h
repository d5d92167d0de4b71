/*
 * Drives a GraphicalEnvelopeDisplay with hand-built mouse events and records what comes out of it.
 * Gesture helpers turn a shape's times and levels into view positions, call the display's mouse
 * handlers directly, and leave the results in the recorded texts and menus or in the display's own
 * members. The menu presenter is shared beyond a single fixture, so it is swapped on construction
 * and put back on destruction. Shapes are loaded before positions are asked for, because positions
 * follow the current points and view.
 */
#pragma once

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/foundation/menus/MenuPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlune::test::ui
{
// A clipboard that holds its text in memory.
class FakeClipboard final : public PlainTextClipboard
{
public:
    void copyText (const juce::String& newText) override { text = newText; }
    juce::String getText() override { return text; }

    juce::String text;
};

// A 500 x 200 point editor in MSEG mode with its published texts and opened menus recorded
// (menus are kept instead of shown) and a fake clipboard. Message thread.
class EnvelopeDisplayTest : public ::testing::Test
{
protected:
    using Display = GraphicalEnvelopeDisplay;
    using ModPoint = Display::ModPoint;
    using Shape = Display::EnvelopeSegment::Shape;

    EnvelopeDisplayTest()
        : previousPresenter (orlune::ui::menuPresenter())
    {
        // The replacement captures this fixture, so it must not stay installed after the fixture
        // is gone. The result callback is unnamed and never called: opening a menu here chooses
        // nothing.
        orlune::ui::menuPresenter() = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                              std::function<void (int)>)
        {
            menus.push_back (std::move (menu));
            // The target area is in screen coordinates; a null source component makes JUCE convert
            // from the screen to the display's own space.
            menuPoints.push_back (display.getLocalPoint (nullptr, options.getTargetScreenArea().getPosition()));
        };
        display.onShapeChanged = [this] (const juce::String& text) { published.push_back (text); };
        display.setInteractivity (true);
        display.setSize (500, 200);
    }

    ~EnvelopeDisplayTest() override { orlune::ui::menuPresenter() = previousPresenter; }

    // Replaces the shape and fits the view to it (its length plus 5 %).
    void load (std::vector<ModPoint> points, std::vector<Shape> shapes)
    {
        display.setMsegData (points, shapes);
        display.setMsegTimeScale (1.0f);
    }

    // Where a point of the shape is drawn.
    juce::Point<float> at (double time, double level) const { return display.mapPointToXY (time, level); }
    // Reads the point as it is now, so a test that needs the position from before a drag has to
    // store it first.
    juce::Point<float> atPoint (size_t index) const
    {
        return at (display.points[index].time, display.points[index].level);
    }

    // Press time and event time are the same, with a click count of 1 and no drag flag. Drags and
    // releases must pass pressedAt, or the press position defaults to the origin.
    juce::MouseEvent mouse (juce::Point<float> position, juce::ModifierKeys mods,
                            juce::Point<float> pressedAt = {}) const
    {
        const auto now = juce::Time::getCurrentTime();
        auto& component = const_cast<Display&> (display);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, pressedAt, now, 1,
                                 false);
    }

    static juce::ModifierKeys left (int extra = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
    }
    static juce::ModifierKeys right (int extra = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | extra);
    }

    // A whole left-button drag: press, the moves in order, release at the last position.
    void dragPath (juce::Point<float> from, std::initializer_list<juce::Point<float>> moves, int extra = 0)
    {
        // With no moves this is a plain click, released where it was pressed. The release carries
        // only the extra modifiers, since the button is already up.
        display.mouseDown (mouse (from, left (extra)));
        auto last = from;
        for (const auto& to : moves)
        {
            display.mouseDrag (mouse (to, left (extra), from));
            last = to;
        }
        display.mouseUp (mouse (last, juce::ModifierKeys (extra), from));
    }

    void doubleClick (juce::Point<float> position, int extra = 0)
    {
        display.mouseDoubleClick (mouse (position, left (extra)));
    }

    // The item reached by following the texts through submenus; null when there is none.
    static const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, std::initializer_list<const char*> path)
    {
        const juce::PopupMenu* level = &menu;
        const juce::PopupMenu::Item* found = nullptr;
        for (const auto* text : path)
        {
            if (level == nullptr)
                return nullptr;
            found = nullptr;
            for (juce::PopupMenu::MenuItemIterator it (*level); it.next();)
                if (it.getItem().text == text)
                {
                    found = &it.getItem();
                    break;
                }
            if (found == nullptr)
                return nullptr;
            // Null for an item without a submenu, so a longer path ends in null on the next round.
            level = found->subMenu.get();
        }
        return found;
    }

    // Chooses an item of a freshly built menu, as a click on it would.
    void choose (bool segmentContext, std::initializer_list<const char*> path)
    {
        // The menu stays in a local because the item found points into it. A failed assertion
        // leaves only this helper, and the calling test runs on.
        const auto menu = display.buildContextMenu (segmentContext);
        const auto* item = findItem (menu, path);
        ASSERT_NE (item, nullptr) << *path.begin();
        ASSERT_TRUE (item->isEnabled) << *path.begin();
        item->action();
    }

    static std::vector<std::string> topLevelTexts (const juce::PopupMenu& menu)
    {
        std::vector<std::string> texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (!it.getItem().isSeparator)
                texts.push_back (it.getItem().text.toStdString());
        return texts;
    }

    void select (std::initializer_list<int> indices)
    {
        display.selectedPoints.clear();
        // Ranges exclude their end, so {1, 2} adds [1, 2) and [2, 3). Selected segments are left
        // as they are.
        for (const auto index : indices)
            display.selectedPoints.addRange ({index, index + 1});
    }

    std::vector<double> times() const
    {
        std::vector<double> result;
        for (const auto& p : display.points)
            result.push_back (p.time);
        return result;
    }
    std::vector<double> levels() const
    {
        std::vector<double> result;
        for (const auto& p : display.points)
            result.push_back (p.level);
        return result;
    }
    static void expectNear (const std::vector<double>& actual, const std::vector<double>& expected)
    {
        // Stops here on a size mismatch, so the loop cannot index past the shorter list.
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-12) << "at " << i;
    }
    std::vector<Shape> shapes() const
    {
        std::vector<Shape> result;
        for (const auto& s : display.segments)
            result.push_back (s.shape);
        return result;
    }

    // Declared before the display, which is constructed with it.
    FakeClipboard clipboard;
    Display display{clipboard};
    std::vector<juce::String> published;
    std::vector<juce::PopupMenu> menus;
    // Filled together with the menus, so equal indices belong together.
    std::vector<juce::Point<int>> menuPoints; // where each menu opens, in the display's coordinates

private:
    orlune::ui::MenuPresenter previousPresenter;
};
} // namespace orlune::test::ui
