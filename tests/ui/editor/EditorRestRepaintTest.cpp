// Each page of the editor left alone in a window: a second of its timers repaints nothing but
// the pictures that move by themselves, and a changed input repaints its picture at the next
// tick.
#include "ui/editor/EditorTestFixture.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/arp/MiniRozevorozuCore.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/modulation/LfoModulePanel.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/SynthPanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include "support/WallClockLimits.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using orlune::test::pumpMessagesFor;

// The pictures that move at rest by themselves: the oscillator hosts with their mandalas,
// the Delta sections' glow, the mandalas and atlas of the Dedav page, the matrix page's
// cluster watermarks and the arpeggiator's emblem (and, below, the Key Seal page's pulsing
// note map and the matrix page's breathing dots).
bool movesByItself (const juce::Component& c)
{
    return dynamic_cast<const PrismOrreryHybrid*> (&c) != nullptr || dynamic_cast<const MandalaVisualizer*> (&c) != nullptr ||
           dynamic_cast<const Rozevorozu_V2*> (&c) != nullptr ||
           dynamic_cast<const orlune::ui::WavetableAtlasVisualizer*> (&c) != nullptr ||
           dynamic_cast<const DeltaCoreComponent*> (&c) != nullptr || dynamic_cast<const OrbCluster*> (&c) != nullptr ||
           dynamic_cast<const OrluneUI::ArpCore::MiniRozevorozuCore*> (&c) != nullptr;
}

class EditorRestRepaintTest : public ShownEditorTestFixture
{
protected:
    juce::Rectangle<int> inWindow (const juce::Component& c) const
    {
        return window.getLocalArea (&c, c.getLocalBounds());
    }

    // Where the showing pictures that move by themselves lie in the window.
    juce::RectangleList<int> freeRunningArea() const
    {
        juce::RectangleList<int> area;
        std::function<void (const juce::Component&)> visit = [&] (const juce::Component& c)
        {
            if (!c.isVisible())
                return;
            if (movesByItself (c))
            {
                area.add (inWindow (c).expanded (2));
                return;
            }
            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (*editor);
        if (auto* keyseal = PluginEditorTestAccess::keysealPanel (*editor).get();
            keyseal != nullptr && keyseal->isShowing())
            area.add (window.getLocalArea (keyseal, keyseal->computeLayout().noteMap.getSmallestIntegerContainer()));
        // The matrix page's grid dots breathe: a strip three pixels high along each row of them.
        if (auto* matrix = PluginEditorTestAccess::pages (*editor)[1]; matrix != nullptr && matrix->isShowing())
            for (int y = 0; y < matrix->getHeight(); y += 44)
                area.add (window.getLocalArea (matrix, juce::Rectangle<int> (0, y, matrix->getWidth(), 3)).expanded (1));
        return area;
    }

    // The smallest showing component under the middle of `r`, for the failure message.
    std::string whoIsUnder (juce::Rectangle<int> r) const
    {
        const juce::Component* found = editor.get();
        std::function<void (const juce::Component&)> visit = [&] (const juce::Component& c)
        {
            if (!c.isVisible())
                return;
            const auto bounds = inWindow (c);
            if (bounds.contains (r.getCentre()) && bounds.getWidth() * bounds.getHeight() <=
                                                       inWindow (*found).getWidth() * inWindow (*found).getHeight())
                found = &c;
            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (*editor);
        return classNameOf (*found);
    }

    // Lets the page settle, then runs its timers for a second and returns what they repainted.
    // The page has settled once 400 ms pass with no repaint beyond the pictures that move by
    // themselves: a busy machine runs an opening fade's ticks later, not fewer of them.
    juce::RectangleList<int> repaintsOfOneSecondAtRest()
    {
        const auto settleUntil = juce::Time::getMillisecondCounterHiRes() + orlune::test::wallClockLimit (10.0) * 1000.0;
        auto quietSince = juce::Time::getMillisecondCounterHiRes();
        window.clearRepaintedArea();
        orlune::test::pumpMessagesUntil (
            [&]
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                if (!outsideOf (window.getRepaintedArea(), freeRunningArea()).isEmpty())
                    quietSince = now;
                window.clearRepaintedArea();
                return now - quietSince >= 400.0 || now >= settleUntil;
            });
        window.clearRepaintedArea();
        pumpMessagesFor (1000);
        return window.getRepaintedArea();
    }

    static juce::RectangleList<int> outsideOf (const juce::RectangleList<int>& area,
                                               const juce::RectangleList<int>& allowed)
    {
        auto outside = area;
        outside.subtract (allowed);
        return outside;
    }
};

struct PageCase
{
    const char* name;
    std::function<void (MirewhelpAudioProcessorEditor&)> open;
};

const PageCase pageCases[] = {
    {"SYNTH", [] (auto& e) { e.setPage (0); }},
    {"SAMPLE", [] (auto& e) { e.openSampleEditor (1); }},
    {"FILTER", [] (auto& e) { PluginEditorTestAccess::openAdvancedFilter (e); }},
    {"MATRIX", [] (auto& e) { e.setPage (1); }},
    {"ARP", [] (auto& e) { e.setPage (2); }},
    {"FX", [] (auto& e) { e.setPage (3); }},
    {"GLOBAL", [] (auto& e) { e.setPage (4); }},
    {"FORGE", [] (auto& e) { e.setPage (5); }},
    {"KEY SEAL", [] (auto& e) { e.setPage (6); }},
};

TEST_F (EditorRestRepaintTest, EveryPageAtRestRepaintsOnlyThePicturesThatMoveByThemselves)
{
    for (const auto& page : pageCases)
    {
        SCOPED_TRACE (page.name);
        page.open (*editor);
        const auto repainted = repaintsOfOneSecondAtRest();
        const auto allowed = freeRunningArea();
        for (const auto& r : repainted)
        {
            EXPECT_TRUE (outsideOf (r, allowed).isEmpty()) << "repainted " << r.toString() << " over " << whoIsUnder (r);
        }
    }
}

// The pictures of the synth page repaint inside it: with every base theme the page and the
// editor fill themselves with an opaque colour and say so, so such a repaint paints neither
// the editor nor the window under the page. A page given a see-through background says it is
// not opaque, and the editor's fill then shows under it: a part of the page painted over
// whatever the window's buffer held (magenta) leaves none of it.
TEST_F (EditorRestRepaintTest, TheSynthPageHidesWhatLiesUnderItOnlyWhileItsBackgroundIsOpaque)
{
    editor->setPage (0);
    auto& page = *PluginEditorTestAccess::synthPanel (*editor);
    const auto inside = window.getLocalArea (&page, page.getLocalBounds().reduced (40));
    const auto magentaLeftInside = [&]
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        image.clear (image.getBounds(), juce::Colours::magenta);
        {
            juce::Graphics g (image);
            g.reduceClipRegion (inside);
            window.paintEntireComponent (g, false);
        }
        int left = 0;
        for (int y = inside.getY(); y < inside.getBottom(); y += 3)
            for (int x = inside.getX(); x < inside.getRight(); x += 3)
                left += image.getPixelAt (x, y) == juce::Colours::magenta ? 1 : 0;
        return left;
    };

    for (const auto& row : registry())
    {
        if (row.overlaySkin)
            continue;
        SCOPED_TRACE (row.key);
        editor->applyThemeByKey (row.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        EXPECT_TRUE (page.isOpaque());
        EXPECT_TRUE (editor->isOpaque());
        EXPECT_EQ (magentaLeftInside(), 0);
    }

    auto& look = page.getLookAndFeel();
    const auto background = look.findColour (juce::ResizableWindow::backgroundColourId);
    look.setColour (juce::ResizableWindow::backgroundColourId, background.withAlpha (0.5f));
    page.followBackgroundColour();
    EXPECT_FALSE (page.isOpaque());
    EXPECT_EQ (magentaLeftInside(), 0);
    look.setColour (juce::ResizableWindow::backgroundColourId, background);
    page.followBackgroundColour();
}

// A repaint of an oscillator's picture is mostly its frame's opaque middle, which the frame's
// copy covers whatever lies under it: the page's fill leaves that out. The frame covers it in
// each of its modes (the pictures, a sample's plain frame, the atlas): the window painted over
// magenta and over black shows the same pixels there, so the fill changed none of them; a
// hidden frame covers nothing, and the page fills its place.
TEST_F (EditorRestRepaintTest, ThePageFillLeavesOutWhatTheOscillatorFramesCover)
{
    editor->setPage (0);
    auto& page = *PluginEditorTestAccess::synthPanel (*editor);
    const auto magenta = juce::Colours::magenta;
    // `area` (window coordinates) of an image of `under` after `paint` painted over it.
    const auto paintedOver = [&] (juce::Colour under, juce::Rectangle<int> area,
                                  const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        image.clear (image.getBounds(), under);
        {
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            paint (g);
        }
        return image;
    };
    // Magenta pixels of `area` after `paint` painted over magenta.
    const auto magentaLeft = [&] (juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& paint)
    {
        const auto image = paintedOver (magenta, area, paint);
        int left = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                left += image.getPixelAt (x, y) == magenta ? 1 : 0;
        return left;
    };
    const auto pageFillOnly = [&] (juce::Graphics& g)
    {
        g.setOrigin (window.getLocalPoint (&page, juce::Point<int>()));
        page.paint (g);
    };
    const auto wholeWindow = [&] (juce::Graphics& g) { window.paintEntireComponent (g, false); };

    for (auto& oscillator : page.oscillatorPanels)
    {
        PrismOrreryHybrid* host = nullptr;
        for (auto* child : oscillator->getChildren())
            if (auto* found = dynamic_cast<PrismOrreryHybrid*> (child))
                host = found;
        ASSERT_NE (host, nullptr);
        const auto hostArea = inWindow (*host);
        const auto covered = window.getLocalArea (oscillator.get(), oscillator->opaqueVisualizerArea());
        ASSERT_FALSE (covered.isEmpty());
        EXPECT_TRUE (hostArea.contains (covered));
        EXPECT_GE (covered.getWidth() * covered.getHeight(), hostArea.getWidth() * hostArea.getHeight() / 3);

        EXPECT_EQ (magentaLeft (covered, pageFillOnly), covered.getWidth() * covered.getHeight());
        EXPECT_EQ (magentaLeft (hostArea, pageFillOnly), covered.getWidth() * covered.getHeight());
        const struct
        {
            const char* name;
            std::function<void()> set, reset;
        } modes[] = {
            {"its pictures", [] {}, [] {}},
            {"a sample's frame", [&] { host->setHostMode (PrismOrreryHybrid::HostMode::Sample); },
             [&] { host->setHostMode (PrismOrreryHybrid::HostMode::Wavetable); }},
            {"the atlas", [&] { host->setWavetableAtlasEnabled (true); }, [&] { host->setWavetableAtlasEnabled (false); }},
        };
        // The pictures stand still between the two paints: they move with the clock, and the
        // faster the more the engine played before (its last sound is what they draw).
        host->setClock ([] { return 1000.0; });
        for (const auto& mode : modes)
        {
            SCOPED_TRACE (mode.name);
            mode.set();
            const auto overMagenta = paintedOver (magenta, covered, wholeWindow);
            const auto overBlack = paintedOver (juce::Colours::black, covered, wholeWindow);
            // A pixel that let magenta through lies far apart; the two paints may round a few
            // levels differently here and there.
            int apart = 0;
            for (int y = covered.getY(); y < covered.getBottom(); ++y)
                for (int x = covered.getX(); x < covered.getRight(); ++x)
                    apart += orlune::test::ui::colourDistance (overMagenta.getPixelAt (x, y), overBlack.getPixelAt (x, y)) > 8
                                 ? 1
                                 : 0;
            EXPECT_EQ (apart, 0);
            mode.reset();
        }
        host->setClock ({});

        host->setVisible (false);
        EXPECT_TRUE (oscillator->opaqueVisualizerArea().isEmpty());
        EXPECT_EQ (magentaLeft (hostArea, pageFillOnly), 0);
        host->setVisible (true);
    }
}

TEST_F (EditorRestRepaintTest, ChangedInputsRepaintTheirPictureAtTheNextTick)
{
    // An LFO's shape on the GLOBAL page, a step's velocity on the ARP page. Each case runs the
    // one tick of the picture's owner itself, so the check does not hang on when the message
    // loop gets round to the timer.
    struct InputCase
    {
        const char* name;
        int page;
        const char* parameterId;
        float value;
        std::function<const juce::Component*(MirewhelpAudioProcessorEditor&)> picture;
        std::function<void (MirewhelpAudioProcessorEditor&, const juce::Component& picture)> tick;
    };
    const auto firstLfoPicture = [] (MirewhelpAudioProcessorEditor& e) -> const juce::Component*
    {
        const juce::Component* found = nullptr;
        std::function<void (const juce::Component&)> visit = [&] (const juce::Component& c)
        {
            if (auto* lfo = dynamic_cast<const LFOVisualizer*> (&c); lfo != nullptr && lfo->isShowing() && lfo->lfoIndex == 0)
                found = lfo;
            for (auto* child : c.getChildren())
                visit (*child);
        };
        visit (e);
        return found;
    };
    const auto lfoModuleTick = [] (MirewhelpAudioProcessorEditor&, const juce::Component& picture)
    {
        auto* module = picture.findParentComponentOfClass<LfoModulePanel>();
        ASSERT_NE (module, nullptr);
        module->timerCallback();
    };
    // The matrix draws the engine's copy of the steps, which an audio block brings up to date.
    const auto audioBlockThenMatrixTick = [] (MirewhelpAudioProcessorEditor& e, const juce::Component&)
    {
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        PluginEditorTestAccess::arpPanel (e)->stepMatrix->timerCallback();
    };
    const InputCase cases[] = {
        {"LFO shape", 4, "LFO1_SHAPE", 2.0f, firstLfoPicture, lfoModuleTick},
        {"step velocity", 2, "ARP_VEL_1", 0.25f,
         [] (MirewhelpAudioProcessorEditor& e) -> const juce::Component*
         { return PluginEditorTestAccess::arpPanel (e)->stepMatrix.get(); },
         audioBlockThenMatrixTick},
    };
    for (const auto& input : cases)
    {
        SCOPED_TRACE (input.name);
        editor->setPage (input.page);
        repaintsOfOneSecondAtRest();
        const auto* picture = input.picture (*editor);
        ASSERT_NE (picture, nullptr);
        ASSERT_NE (processor->getValueTreeState().getParameter (input.parameterId), nullptr);

        input.tick (*editor, *picture); // takes up whatever changed before the input
        window.clearRepaintedArea();
        setParameter (input.parameterId, input.value);
        input.tick (*editor, *picture);
        EXPECT_TRUE (window.getRepaintedArea().intersects (inWindow (*picture)));
    }
}
} // namespace
