#include "TourPictures.h"

#include "core/OrluneDataPaths.h"
#include "core/SanitizedBuild.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
// JUCE's step of its Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orlune::tour
{
namespace
{
using Editor = MirewhelpAudioProcessorEditor;

constexpr const char* firstRunTheme = "orlune.foundry_steel";

// Lets fades, deferred layouts and first ticks finish.
void settle (int milliseconds = 400)
{
    // The editor is drawn without a window, so no window's frames ask the sleeping panels
    // whether they have work: each pass here does, as a frame would.
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        OrluneUI::ShowingTimer::pollForWorkNow();
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
}

juce::Image cut (const juce::Image& picture, juce::Rectangle<int> area)
{
    return picture.getClippedImage (area.getIntersection (picture.getBounds())).createCopy();
}

// Where a component of the editor lies in the editor's picture.
juce::Rectangle<int> areaOf (Editor& editor, juce::Component& component)
{
    return editor.getLocalArea (&component, component.getLocalBounds());
}

// The page's own children of one kind.
template <typename Child> std::vector<Child*> childrenOfType (juce::Component& page)
{
    std::vector<Child*> found;
    for (auto* child : page.getChildren())
        if (auto* typed = dynamic_cast<Child*> (child))
            found.push_back (typed);
    return found;
}

// The first component of a kind under `root`, depth first.
template <typename Wanted> Wanted* descendantOfType (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*> (child))
            return wanted;
        if (auto* deeper = descendantOfType<Wanted> (*child))
            return deeper;
    }
    return nullptr;
}

// The page's framed column of that title; the page itself when it has none.
juce::Component& groupTitled (juce::Component& page, const juce::String& title)
{
    for (auto* group : childrenOfType<juce::GroupComponent> (page))
        if (group->getText() == title)
            return *group;
    return page;
}

// The card shows a step's picture in an area about 876 x 178 pixels at the editor's own size
// (864 x 197 over the Dedav page): a picture of at most 1300 x 262 pixels of the page, drawn one
// to one, shows there at two thirds of its real size or more. A tall column is cut in pieces
// laid side by side.
constexpr int maxWidth = 1300, maxHeight = 262;
constexpr int margin = 6, gap = 10;

// The parts of the page that show inside an area of the editor's picture, where they lie in the
// picture: its controls (knobs, buttons, boxes, labels, text fields) and whatever holds nothing
// else (a display), smaller than the area, each with the caption right above or below it (a
// knob and its name are one part). The frames, columns and views that hold them are no parts: a
// cut between their parts goes through them.
class PageParts
{
public:
    struct Part
    {
        juce::Rectangle<int> bounds;
        std::vector<juce::Component*> components;
    };

    PageParts (Editor& editor, juce::Rectangle<int> area)
    {
        const auto isPart = [] (juce::Component& c)
        {
            if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr ||
                dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<juce::Label*> (&c) != nullptr ||
                dynamic_cast<juce::TextEditor*> (&c) != nullptr)
                return true;
            return std::none_of (c.getChildren().begin(), c.getChildren().end(),
                                 [] (auto* child) { return child->isVisible(); });
        };
        std::vector<Part> captions;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
        {
            for (auto* child : component.getChildren())
            {
                if (!child->isVisible())
                    continue;
                const auto bounds = areaOf (editor, *child).getIntersection (area);
                if (bounds.isEmpty())
                    continue;
                if (isPart (*child) && 4 * bounds.getHeight() < 3 * area.getHeight())
                    (dynamic_cast<juce::Label*> (child) != nullptr ? captions : parts).push_back ({bounds, {child}});
                visit (*child);
            }
        };
        visit (editor);

        // A caption joins the part it names: the nearest one touching it from above or below,
        // most of the caption's width over it.
        for (auto& caption : captions)
        {
            Part* named = nullptr;
            int nearest = captionReach + 1;
            for (auto& part : parts)
            {
                const auto& a = caption.bounds;
                const auto& b = part.bounds;
                const int overlap = juce::jmin (a.getRight(), b.getRight()) - juce::jmax (a.getX(), b.getX());
                const int apart = juce::jmax (a.getY(), b.getY()) - juce::jmin (a.getBottom(), b.getBottom());
                if (2 * overlap >= juce::jmin (a.getWidth(), b.getWidth()) && apart >= 0 && apart < nearest)
                {
                    named = &part;
                    nearest = apart;
                }
            }
            if (named == nullptr)
            {
                parts.push_back (caption);
                continue;
            }
            named->bounds = named->bounds.getUnion (caption.bounds);
            named->components.push_back (caption.components.front());
        }
    }

    // How many parts a cut along row y goes through.
    int crossedAt (int y) const
    {
        return (int)std::count_if (parts.begin(), parts.end(),
                                   [y] (const Part& part) { return part.bounds.getY() < y && y < part.bounds.getBottom(); });
    }

    // The highest top, no higher than `highest`, of the parts a cut along row y goes through; y
    // when it goes through none.
    int topOfPartsCrossedAt (int y, int highest) const
    {
        int top = y;
        for (const auto& part : parts)
            if (part.bounds.getY() < y && y < part.bounds.getBottom() && part.bounds.getY() >= highest)
                top = juce::jmin (top, part.bounds.getY());
        return top;
    }

    // Of the rows low .. high, the one nearest `wanted` that cuts through the fewest parts.
    int cutNear (int wanted, int low, int high) const
    {
        int best = wanted, fewest = crossedAt (wanted);
        for (int offset = 1; fewest > 0 && (wanted - offset >= low || wanted + offset <= high); ++offset)
            for (const int y : {wanted - offset, wanted + offset})
                if (y >= low && y <= high)
                    if (const int n = crossedAt (y); n < fewest)
                    {
                        best = y;
                        fewest = n;
                    }
        return best;
    }

    // For each piece, the components it leaves out: those of each part that an edge of the
    // piece cuts across while another piece holds more of it, so that a knob cut at the end of
    // one piece shows only in the next, whole, and the piece shows the page behind it there.
    std::vector<std::vector<juce::Component*>> leftOutOf (const std::vector<juce::Rectangle<int>>& pieces) const
    {
        std::vector<std::vector<juce::Component*>> leftOut (pieces.size());
        const auto share = [] (juce::Rectangle<int> piece, juce::Rectangle<int> part)
        {
            const auto shown = piece.getIntersection (part);
            return (juce::int64)shown.getWidth() * shown.getHeight();
        };
        for (const auto& part : parts)
        {
            size_t most = 0;
            for (size_t i = 1; i < pieces.size(); ++i)
                if (share (pieces[i], part.bounds) > share (pieces[most], part.bounds))
                    most = i;
            for (size_t i = 0; i < pieces.size(); ++i)
                if (i != most && share (pieces[i], part.bounds) > 0 && !pieces[i].contains (part.bounds))
                    leftOut[i].insert (leftOut[i].end(), part.components.begin(), part.components.end());
        }
        return leftOut;
    }

private:
    static constexpr int captionReach = 3; // pixels between a caption and what it names

    std::vector<Part> parts;
};

// Pieces of a column: where each lies in the editor's picture and the components each leaves out.
struct Pieces
{
    std::vector<juce::Rectangle<int>> areas;
    std::vector<std::vector<juce::Component*>> leftOut;
};

// `area` cut into `count` rows of at most `height` rows each, top to bottom, each cut near the
// even one along a row that goes through the fewest parts of the page (none where there is such
// a row): a display, a knob or a card is not cut across while a gap beside it will do. Where
// every row goes through some part, the next row begins at the top of the parts the cut went
// through, so each shows whole in one piece, and the pieces leave out what another shows more of.
Pieces rowsOf (Editor& editor, juce::Rectangle<int> area, int count, int height)
{
    const PageParts parts (editor, area);
    std::vector<juce::Rectangle<int>> rows;
    int top = area.getY();
    for (int i = 1; i < count; ++i)
    {
        const int even = area.getY() + area.getHeight() * i / count, reach = area.getHeight() / (2 * count);
        const int high = juce::jmin (top + height, even + reach);
        const int low = juce::jmin (high, juce::jmax (top + 1, even - reach, area.getBottom() - (count - i) * height));
        const int cut = parts.cutNear (juce::jlimit (low, high, even), low, high);
        rows.push_back (area.withY (top).withBottom (cut));
        // The rows that follow hold what is left, each no taller than `height`.
        top = juce::jmax (top + 1, parts.topOfPartsCrossedAt (cut, area.getBottom() - (count - i) * height));
    }
    rows.push_back (area.withY (top).withBottom (area.getBottom()));
    auto leftOut = parts.leftOutOf (rows);
    return {std::move (rows), std::move (leftOut)};
}

// The top of `area`, at most `height` rows of it, ending along a row that cuts through the
// fewest parts of the page, as low as it can.
juce::Rectangle<int> topOf (Editor& editor, juce::Rectangle<int> area, int height)
{
    if (area.getHeight() <= height)
        return area;
    const int bottom = area.getY() + height;
    return area.withBottom (PageParts (editor, area).cutNear (bottom, area.getY() + height / 2, bottom));
}

// `height` rows of `area` centred on `centreY`, inside it.
juce::Rectangle<int> bandOf (juce::Rectangle<int> area, int centreY, int height)
{
    const int top = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - height), centreY - height / 2);
    return area.withY (top).withHeight (juce::jmin (height, area.getHeight()));
}

// The pieces made smaller alike, just enough for them to lie side by side within the largest
// picture (with their gaps) and to be no taller than `height`.
std::vector<juce::Image> shrunkToFit (const std::vector<juce::Image>& pieces, int height)
{
    int widths = 0, tallest = 1;
    for (const auto& piece : pieces)
    {
        widths += piece.getWidth();
        tallest = juce::jmax (tallest, piece.getHeight());
    }
    const int room = maxWidth - gap * ((int)pieces.size() - 1);
    const auto scale = juce::jmin (1.0f, (float)height / (float)tallest, (float)room / (float)juce::jmax (1, widths));
    std::vector<juce::Image> shrunk;
    for (const auto& piece : pieces)
        shrunk.push_back (scale >= 1.0f ? piece
                                        : piece.rescaled (juce::jmax (1, (int)((float)piece.getWidth() * scale)),
                                                          juce::jmax (1, (int)((float)piece.getHeight() * scale)),
                                                          juce::Graphics::highResamplingQuality));
    return shrunk;
}

// Pieces of one page laid side by side, one to one, each framed, on the tours' dark ground;
// where each lies in the picture goes to `placed`.
juce::Image sideBySide (const std::vector<juce::Image>& pieces, juce::Colour frame, std::vector<juce::Rectangle<int>>& placed)
{
    int width = 2 * margin - gap, inner = 0;
    for (const auto& piece : pieces)
    {
        width += piece.getWidth() + gap;
        inner = juce::jmax (inner, piece.getHeight());
    }
    juce::Image board (juce::Image::RGB, juce::jmax (1, width), inner + 2 * margin, true, juce::SoftwareImageType());
    juce::Graphics g (board);
    g.fillAll (juce::Colour (0xFF07090C));
    int x = margin;
    for (const auto& piece : pieces)
    {
        const int y = margin + (inner - piece.getHeight()) / 2;
        g.drawImageAt (piece, x, y);
        placed.push_back ({x, y, piece.getWidth(), piece.getHeight()});
        g.setColour (frame);
        g.drawRect (juce::Rectangle<int> (x, y, piece.getWidth(), piece.getHeight()).expanded (1), 1);
        x += piece.getWidth() + gap;
    }
    jassert (board.getWidth() <= maxWidth + 2 * margin && board.getHeight() <= maxHeight + 2 * margin);
    return board;
}

// The pieces of a picture; a piece that leaves components out is cut from a picture painted
// again without them.
std::vector<juce::Image> cuts (const juce::Image& picture, const Pieces& pieces,
                               const std::function<juce::Image (const std::vector<juce::Component*>&)>& paintWithout)
{
    std::vector<juce::Image> images;
    for (size_t i = 0; i < pieces.areas.size(); ++i)
        images.push_back (i < pieces.leftOut.size() && !pieces.leftOut[i].empty()
                              ? cut (paintWithout (pieces.leftOut[i]), pieces.areas[i])
                              : cut (picture, pieces.areas[i]));
    return images;
}
} // namespace

juce::Image paintWithSoftwareRenderer (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)component.getWidth() * scale),
                       juce::roundToInt ((float)component.getHeight() * scale), false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::black);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

std::vector<Picture> renderTourPictures (const Painter& painter, const Inspector& inspect)
{
    MirewhelpAudioProcessor processor;
    std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (processor.createEditor()));
    if (editor == nullptr)
        return {};
    editor->applyThemeByKey (firstRunTheme, Editor::ThemeApplyReason::StartUp, false);
    editor->setUiScale (1.0f);
    settle();

    const auto frame =
        editor->getCustomLookAndFeel()->findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8)0x99);
    const int band = maxHeight - 12;

    // The editor painted with some of its components hidden, then shown again.
    const auto paintWithout = [&] (const std::vector<juce::Component*>& leftOut)
    {
        for (auto* component : leftOut)
            component->setVisible (false);
        auto picture = painter (*editor, 1.0f);
        for (auto* component : leftOut)
            component->setVisible (true);
        return picture;
    };

    // A picture of these pieces of the editor's picture laid side by side, one to one, or made
    // smaller to fit when `shrink` is set.
    std::vector<Picture> pictures;
    const auto add = [&] (const char* name, const juce::Image& drawn, Pieces pieces, bool shrink = false)
    {
        auto images = cuts (drawn, pieces, paintWithout);
        if (shrink)
            images = shrunkToFit (images, band);
        std::vector<juce::Rectangle<int>> placed;
        auto board = sideBySide (images, frame, placed);
        pictures.push_back ({name, std::move (board), std::move (pieces.areas), std::move (pieces.leftOut), std::move (placed)});
    };

    // The Synth tour: the whole page made smaller (the oscillators and the filters, the
    // envelopes, LFOs and macros, down to the keyboard), its oscillators around the Delta router,
    // the four shaping sections and the preset browser over the page.
    editor->setPage (0);
    auto& page = *editor->getSynthPanel();
    // The router's glow and the oscillator displays move with the clock: at a fixed moment,
    // every drawing is alike.
    const auto still = [] { return 0.0; };
    page.deltaCore->clock = still;
    page.deltaRouting->clock = still;
    for (auto& oscillator : page.oscillatorPanels)
        oscillator->setVisualizerClock (still);
    settle();
    const auto synth = painter (*editor, 1.0f);
    const auto oscillators = areaOf (*editor, page.oscillatorGroup);
    const auto macros = areaOf (*editor, *editor->getMasterMacroOverlay());
    const auto keyboard = areaOf (*editor, *descendantOfType<OrluneKeyboard> (*editor));
    const auto wholePage = oscillators.getUnion (macros).getUnion (keyboard);
    add ("synth_overview.png", synth, rowsOf (*editor, wholePage, 2, wholePage.getHeight()), true);
    add ("synth_oscillators_delta.png", synth, rowsOf (*editor, oscillators, 2, band));
    const auto lowerRow = areaOf (*editor, *page.envelopePanels[0])
                              .getUnion (areaOf (*editor, *page.envelopePanels[1]))
                              .getUnion (areaOf (*editor, page.prismGroup))
                              .getUnion (areaOf (*editor, page.lfoGroup));
    const auto filter = areaOf (*editor, page.filterGroup);
    const auto filterKnobs = filter.withTrimmedTop (filter.getHeight() - 140).withWidth (filter.getWidth() * 2 / 5);
    add ("synth_shape_motion_composite.png", synth, {{topOf (*editor, lowerRow, band), filterKnobs}, {}});

    // The browser as the tour's "Browse presets" opens it, on the factory library (the
    // build's): its sources, search, tags, the list's columns and the rows from the INIT that
    // plays, selected with its details.
    auto& index = processor.getPresetManager().getIndex();
    index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    // The entries the processor's own scan found (the user's presets) stay until this scan's
    // arrive, later under a sanitizer.
    index.startFullScan();
    const auto listsTheLibrary = [&index]
    {
        const auto& entries = index.getEntries();
        return std::any_of (entries.begin(), entries.end(),
                            [] (const orlune::PresetInfo& e) { return e.source == orlune::PresetSourceType::Factory; });
    };
    for (int wait = 0; wait < 100 * orlune::kSanitizedSlowdown && !listsTheLibrary(); ++wait)
        settle (50);
    auto& browser = *editor->getPresetBrowserOverlay();
    browser.sourceTree.selectSource (orlune::PresetSourceType::Factory, "FactoryCore", juce::dontSendNotification);
    browser.show();
    settle();
    const auto browsing = painter (*editor, 1.0f);
    const auto overlay = areaOf (*editor, browser).reduced (34, 0).withTrimmedTop (34);
    add ("preset_browser_overview.png", browsing,
         {{overlay.withHeight (band).withWidth (juce::jmin (overlay.getWidth(), maxWidth))}, {}});
    browser.hide();
    settle();

    // The Dedav tour: a band across the page's three columns, its parent bank, the incubator
    // (the puck's pad and the Z domain rail under it) and the inspector down to the send row.
    editor->setPage (5);
    auto& forge = *editor->getForgePanel();
    // The petals turn with the clock.
    for (auto* preview : childrenOfType<MandalaVisualizer> (forge)) // the corner previews
        preview->setClock (still);
    for (auto* pad : childrenOfType<XY_PadComponent> (forge))
        pad->getPuck().setClock (still);
    settle();
    const auto dedav = painter (*editor, 1.0f);
    const auto bank = areaOf (*editor, groupTitled (forge, "PARENT ZOZ BANK"));
    const auto incubator = areaOf (*editor, groupTitled (forge, "INCUBATOR"));
    const auto inspector = areaOf (*editor, groupTitled (forge, "ZOZ INSPECTOR"));
    add ("forge_hero_mandala_overview.png", dedav,
         {{topOf (*editor, bank, band), bandOf (incubator, incubator.getCentreY(), band),
           topOf (*editor, inspector, band)}, {}});
    // The four parents a row each, the mutation controls under the last.
    add ("forge_parent_zoz_bank.png", dedav, rowsOf (*editor, bank, 4, band));
    add ("forge_incubator_workspace.png", dedav,
         {{bandOf (incubator, incubator.getCentreY(), band), incubator.withTrimmedTop (incubator.getHeight() - 56)}, {}});
    add ("forge_controls_zoz_inspector.png", dedav, rowsOf (*editor, inspector, 3, band));

    if (inspect)
        inspect (*editor, pictures);
    editor.reset();
    settle (100);
    return pictures;
}
} // namespace orlune::tour
