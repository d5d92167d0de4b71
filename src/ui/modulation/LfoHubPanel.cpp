/*
 * Shows the LFO modules a page at a time under a strip of tabs, each tab carrying a lamp that
 * follows the output of its LFOs. The constructor builds the modules hidden and sets up the pages.
 * Choosing a page or resizing runs one layout pass that hides the modules and then places and
 * shows those of the current page. A timer turns the live outputs into decaying levels per LFO,
 * then into one level per tab, and invalidates just the lamps whose drawn step changed. Painting
 * draws body, strip, plates, captions and lamps from that state, and leaves out layers the clip
 * does not touch. Hit testing, tab drawing and lamp repaints each work from the same strip height,
 * so their geometry must change together.
 */
#include "ui/modulation/LfoHubPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/modulation/LfoLiveValues.h"
#include "ui/modulation/LfoModulePanel.h"

#include <cmath>

namespace
{
// Upper limit of the strip's height: a hub less tall than this gives the strip its whole height,
// and the modules get none.
constexpr int kTabStripHeight = 24;

const juce::String& enDash()
{
    // Built on the first call and kept. The bytes go through fromUTF8 because juce::String's plain
    // char constructor expects ASCII.
    static const auto dash = juce::String::fromUTF8 ("\xe2\x80\x93");
    return dash;
}
} // namespace

const juce::String LfoHubPanel::stripTooltip = "LFO page selector. Click a tab to show another LFO group.";

juce::String LfoHubPanel::tabLabel (const Page& page)
{
    // Modules count from 0 and labels from 1, so first index plus count is already the last number
    // shown: {2, 2} gives "LFO 3–4", and a page of one module at index 2 gives "LFO 3".
    auto text = "LFO " + juce::String (page.firstModule + 1);
    if (page.moduleCount >= 2)
        text << enDash() << juce::String (page.firstModule + page.moduleCount);
    return text;
}

LfoHubPanel::LfoHubPanel (juce::AudioProcessor& owner, MirewhelpAudioProcessorEditor& editor,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, LayoutMode mode)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
    , synthProcessor (dynamic_cast<MirewhelpAudioProcessor*> (&owner))
    , layoutMode (mode)
    , processorValues (LfoLiveValues::of (owner))
    , liveValues (processorValues.get())
    , tabFont (OrluneFonts::typefaceName, 11.5f, juce::Font::plain)
    , currentTabFont (OrluneFonts::typefaceName, 11.5f, juce::Font::bold)
{
    // Compact pages hold two modules side by side, the other mode four in a 2 by 2 grid. The mode
    // is read here for the page table and again in layoutModules, and the two must agree.
    const bool compact = layoutMode == LayoutMode::Compact;
    modules.reserve (kNumLfos);
    for (int i = 0; i < kNumLfos; ++i)
    {
        // The ids count from 1, "LFO1_SHAPE" for i = 0, while the module also gets the index i
        // counted from 0. The prefix and suffixes have to match the ids in the parameter tree.
        const auto prefix = "LFO" + juce::String (i + 1) + "_";
        auto module = std::make_unique<LfoModulePanel> (
            processor, editor, parameters, sliders, comboBoxes, buttons, "LFO " + juce::String (i + 1),
            prefix + "SHAPE", prefix + "RATE", prefix + "SYNC", prefix + "RATE_SYNC", prefix + "BIPOLAR",
            prefix + "ENVELOPE", i, compact);
        // Stays hidden until layoutModules gives it a cell, so modules of other pages never show.
        module->setVisible (false);
        addChildComponent (*module);
        modules.push_back (std::move (module));
    }

    if (compact)
        pages = {{0, 2}, {2, 2}, {4, 2}, {6, 2}};
    else
        pages = {{0, 4}, {4, 4}};
    // One level per page. The timer and paint index this with the page index.
    tabActivity.assign (pages.size(), 0.0f);
    for (const auto& page : pages)
    {
        const auto label = tabLabel (page);
        // Measured once, since labels and fonts do not change later. Entry 0 is the plain width
        // and entry 1 the bold one, the order paint reads them in.
        tabTextWidths.push_back ({tabFont.getStringWidthFloat (label), currentTabFont.getStringWidthFloat (label)});
    }

    // The modules took the editor's theme themselves.
    const auto* row = ThemeManager::findThemeByKey (editor.currentThemeKey());
    // A theme key that finds no row falls back to the first registered theme. Paint replaces these
    // materials with those of the look and feel when that is a CustomLookAndFeel.
    materials = buildMaterialsForDescriptor (row != nullptr ? *row : registry().front());
    repaint();

    selectPage (0);

    // Made after the first page choice, so layoutModules must cope with a null hotspot. It gets
    // its place from a later layout pass.
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.lfo", juce::String());
    addChildComponent (*helpHotspot);

    setTooltip (stripTooltip);

    // With a processor of another class the timer never starts, so the lamps keep their idle look.
    if (synthProcessor != nullptr)
        startTimer (kTimerIntervalMs);
}

LfoHubPanel::~LfoHubPanel()
{
    // The timer stops first, so no tick can run while the pages and modules it reads are torn
    // down. The modules then go in reverse order of creation.
    stopTimer();
    helpHotspot.reset();
    tabActivity.clear();
    pages.clear();
    while (!modules.empty())
        modules.pop_back();
}

void LfoHubPanel::setLiveValues (const LfoLiveValues* source)
{
    // A plain pointer that is not owned here: the source must outlive its use by the hub and the
    // pictures. Null leaves the lamp levels where they are, since the timer then skips both decay
    // and update.
    liveValues = source;
    for (auto& module : modules)
        module->visualizer->setLiveValues (source);
}

juce::Rectangle<int> LfoHubPanel::tabStripArea() const
{
    return {0, 0, getWidth(), juce::jmin (getHeight(), kTabStripHeight)};
}

void LfoHubPanel::resized()
{
    layoutModules();
}

void LfoHubPanel::layoutModules()
{
    // Leaves before touching a page index, so the clamp below always has a valid range.
    if (pages.empty() || modules.empty())
        return;
    // Hiding comes before placing: the page being left is not tracked, so this is what takes its
    // modules off the screen.
    for (auto& module : modules)
        module->setVisible (false);

    const auto& page = pages[(size_t)juce::jlimit (0, (int)pages.size() - 1, currentPage)];
    const int count = (int)modules.size();
    const int t = juce::jmin (getHeight(), kTabStripHeight);
    const int x = 6, y = t + 6;
    const int w = juce::jmax (getWidth() - 12, 0), h = juce::jmax (getHeight() - t - 12, 0);

    // A side of `total` split into a first part, a gap of up to 4 and the rest.
    const auto split = [] (int total)
    {
        // The second part takes what is left, so no pixel is lost to rounding: 401 gives 198, a
        // gap of 4 and 199. A side of 3 gives 0, a gap of 3 and 0, never a negative size.
        const int first = juce::jlimit (0, total, (total - 4) / 2);
        const int gap = juce::jmin (4, total - first);
        return std::pair (first, gap);
    };
    const auto place = [this, count] (int index, juce::Rectangle<int> cell)
    {
        // A page may name modules that do not exist; their cells stay empty.
        if (index < 0 || index >= count)
            return;
        modules[(size_t)index]->setBounds (cell);
        modules[(size_t)index]->setVisible (true);
    };

    const auto [left, columnGap] = split (w);
    if (layoutMode != LayoutMode::Compact)
    {
        const auto [top, rowGap] = split (h);
        // Row by row, left to right, so module k of the page lands in cells[k]. The loop's limit
        // of 4 is the size of this array.
        const juce::Rectangle<int> cells[] = {{x, y, left, top},
                                              {x + left + columnGap, y, w - left - columnGap, top},
                                              {x, y + top + rowGap, left, h - top - rowGap},
                                              {x + left + columnGap, y + top + rowGap, w - left - columnGap,
                                               h - top - rowGap}};
        for (int k = 0; k < juce::jmin (page.moduleCount, 4); ++k)
            place (page.firstModule + k, cells[k]);
    }
    else
    {
        if (page.moduleCount < 1)
            return;
        place (page.firstModule, {x, y, left, h});
        if (page.moduleCount >= 2)
            place (page.firstModule + 1, {x + left + columnGap, y, w - left - columnGap, h});
    }

    if (helpHotspot != nullptr && page.moduleCount > 0 && page.firstModule >= 0 && page.firstModule < count)
    {
        // Sits over the page's first module, at an offset from that module's corner, and so has to
        // follow each page change and resize.
        helpHotspot->setBounds (modules[(size_t)page.firstModule]->getX() + 16,
                                modules[(size_t)page.firstModule]->getY() + 11, 24, 24);
        if (helpModeActive)
            helpHotspot->toFront (false);
    }
}

void LfoHubPanel::selectPage (int index)
{
    if (pages.empty())
        return;
    index = juce::jlimit (0, (int)pages.size() - 1, index);
    // Choosing the page already shown costs no layout and no repaint.
    if (index == currentPage)
        return;
    currentPage = index;
    layoutModules();
    // Only the strip needs an explicit repaint here; the modules invalidate their own areas when
    // their visibility or bounds change.
    repaint (tabStripArea());
}

void LfoHubPanel::setHelpModeActive (bool active)
{
    helpModeActive = active;
    if (helpHotspot == nullptr)
        return;
    helpHotspot->setVisible (active);
    // Lifts the hotspot above the modules, which share its parent, without taking the keyboard
    // focus.
    if (active)
        helpHotspot->toFront (false);
}

int LfoHubPanel::tabAt (juce::Point<int> position) const
{
    const int n = (int)pages.size();
    const int t = juce::jmin (getHeight(), kTabStripHeight);
    const int stripWidth = juce::jmax (getWidth() - 8, 0);
    // Gives -1 outside the strip. A strip of zero width fails the x test for any position, so the
    // division below never sees a zero cell.
    if (n < 1 || position.x < 4 || position.x >= 4 + stripWidth || position.y < 2
        || position.y >= 2 + juce::jmax (t - 4, 0))
        return -1;
    // The cells divide the strip without gaps, so a click between two plates still picks a tab.
    // With a width of 408 and two pages a cell is 200 wide: x = 203 gives tab 0 and x = 204 gives
    // tab 1. The final clamp guards against float rounding at the right edge.
    const float cell = (float)stripWidth / (float)n;
    return juce::jlimit (0, n - 1, (int)std::floor ((float)(position.x - 4) / cell));
}

void LfoHubPanel::mouseMove (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.getPosition());
    if (tab >= 0)
    {
        const auto& page = pages[(size_t)tab];
        auto tip = "Show LFO " + juce::String (page.firstModule + 1);
        if (page.moduleCount != 1)
            tip << enDash() << juce::String (page.firstModule + page.moduleCount);
        setTooltip (tip);
    }
    else
        setTooltip (stripTooltip);

    // The tooltip is set on each move, but the strip repaints only when the hovered tab changes.
    if (tab != hoveredTab)
    {
        hoveredTab = tab;
        repaint (tabStripArea());
    }
}

void LfoHubPanel::mouseExit (const juce::MouseEvent&)
{
    setTooltip (stripTooltip);
    if (hoveredTab != -1)
    {
        hoveredTab = -1;
        repaint (tabStripArea());
    }
}

void LfoHubPanel::mouseDown (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.getPosition());
    if (tab >= 0 && tab != currentPage)
        selectPage (tab);
}

void LfoHubPanel::timerCallback()
{
    // The lamps only animate what is drawn; under a hidden page the ticks wait.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    for (int i = 0; i < kNumLfos; ++i)
    {
        if (liveValues == nullptr)
            break;
        // An output of 0.25 in either direction already lights the lamp fully, and a value that is
        // not finite counts as silence. Rises are instant and falls lose a tenth per tick: from 1
        // with a silent LFO the level passes below 0.05 after 29 ticks.
        const float value = liveValues->getOutput (i);
        const float level = std::isfinite (value) ? juce::jmin (std::abs (value) * 4.0f, 1.0f) : 0.0f;
        lfoActivity[(size_t)i] = juce::jmax (lfoActivity[(size_t)i] * 0.9f, level);
    }
    for (size_t p = 0; p < pages.size(); ++p)
    {
        // A tab shows its loudest LFO, not a sum, so several quiet LFOs do not add up to a bright
        // lamp.
        float activity = 0.0f;
        const auto& page = pages[p];
        for (int j = page.firstModule; j < page.firstModule + page.moduleCount && j < kNumLfos; ++j)
            if (j >= 0)
                activity = juce::jmax (activity, lfoActivity[(size_t)j]);
        tabActivity[p] = activity;
    }
    // A lamp shows in steps of its glow's alpha, and not at all at 0.05 or below: a lamp that
    // stepped repaints its own glow's square of the strip.
    const bool wholeStrip = shownLampSteps.size() != tabActivity.size();
    // On the first tick the sizes differ, so one repaint of the whole strip replaces the separate
    // lamp repaints; the steps are still recorded for the next comparison.
    shownLampSteps.resize (tabActivity.size(), -1);
    for (size_t p = 0; p < tabActivity.size(); ++p)
    {
        const float a = juce::jlimit (0.0f, 1.0f, tabActivity[p]);
        // The step is the 8 bit alpha paint will use for the glow, so level changes too small to
        // alter it repaint nothing. The 0.05 limit and the 0.3 factor must stay equal to those in
        // paint, or a visible change would go without a repaint. -1 stands for the idle lamp.
        const int step = a > 0.05f ? (int)juce::Colours::black.withAlpha (a * 0.3f).getAlpha() : -1;
        if (step != shownLampSteps[p] && !wholeStrip)
            repaint (lampArea ((int)p));
        shownLampSteps[p] = step;
    }
    if (wholeStrip)
        repaint (tabStripArea());
}

juce::Rectangle<float> LfoHubPanel::tabBounds (int index) const
{
    const int n = (int)pages.size();
    const int t = juce::jmin (getHeight(), kTabStripHeight);
    const float stripWidth = (float)juce::jmax (getWidth() - 8, 0), stripHeight = (float)juce::jmax (t - 4, 0);
    const float innerWidth = juce::jmax (stripWidth - 8.0f, 0.0f);
    const float innerHeight = juce::jmax (stripHeight - 4.0f, 0.0f);
    // Each plate leaves 2 px free on both sides of its share. With a width of 408 and two pages a
    // share is 196: the plates start at x = 10 and x = 206 and are 192 wide.
    const float tw = innerWidth / (float)juce::jmax (n, 1);
    return {8.0f + (float)index * tw + 2.0f, 5.0f, juce::jmax (tw - 4.0f, 0.0f), juce::jmax (innerHeight - 2.0f, 0.0f)};
}

juce::Rectangle<int> LfoHubPanel::lampArea (int index) const
{
    // The glow's 8 px disc, the largest a lamp draws, at the tab's right end.
    const float cx = tabBounds (index).getRight() - 6.0f;
    // The extra pixel on each side takes in the antialiased edge. For a plate ending at x = 202
    // the centre is 196, the disc spans 192 to 200 and the area 191 to 201. Paint draws the lamp
    // from the same offsets.
    return juce::Rectangle<float> (cx - 4.0f, 7.0f, 8.0f, 8.0f).getSmallestIntegerContainer().expanded (1).getIntersection (
        tabStripArea());
}

void LfoHubPanel::paint (juce::Graphics& g)
{
    constexpr int kBodyCorner = 6;
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        materials = themed->materials;

    const auto& shell = materials.shell;
    const bool light = shell.tone == 1 || materials.display.mode == 1;
    const auto base = light ? shell.surface : shell.surfaceSunken;

    // A repaint clear of the body's rounded corners and its outline (an LFO picture's strip)
    // is the body's fill alone: no edge table for the whole hub.
    const juce::Rectangle<int> bodyArea (1, 1, juce::jmax (width - 2, 0), juce::jmax (height - 2, 0));
    const auto clip = g.getClipBounds();
    g.setColour (light ? shell.surface : base.darker (0.5f));
    // Either test is enough: together the two rectangles form a cross that leaves out the 6 px
    // corners. In a hub of 400 by 300 the first spans x 7 to 393 and y 3 to 297, so a strip of a
    // picture well inside it takes the quick fill.
    if (bodyArea.reduced (kBodyCorner, 2).contains (clip) || bodyArea.reduced (2, kBodyCorner).contains (clip))
        g.fillAll();
    else
    {
        juce::Path body;
        body.addRoundedRectangle (bodyArea.toFloat(), (float)kBodyCorner);
        g.fillPath (body);
        g.setColour (light ? shell.highlightStrong.withAlpha ((juce::uint8)0x99)
                           : base.brighter (0.25f).withAlpha ((juce::uint8)0x40));
        g.strokePath (body, juce::PathStrokeType (1.0f));
    }

    const int t = juce::jmin (height, kTabStripHeight);
    const juce::Rectangle<float> strip (4.0f, 2.0f, (float)juce::jmax (width - 8, 0), (float)juce::jmax (t - 4, 0));
    // The added pixel covers the outline, half of which falls outside the strip. A repaint
    // confined to the modules ends here.
    if (strip.getWidth() <= 0.0f || strip.getHeight() <= 0.0f || !g.clipRegionIntersects (strip.getSmallestIntegerContainer().expanded (1)))
        return;
    g.setGradientFill (light ? juce::ColourGradient (shell.surfaceRaised, strip.getTopLeft(), shell.surface,
                                                     strip.getBottomRight(), false)
                             : juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8)0xF2),
                                                     strip.getTopLeft(),
                                                     juce::Colours::black.withAlpha ((juce::uint8)0xCC),
                                                     strip.getBottomRight(), false));
    // A lamp's repaint lies clear of the strip's rounded corners and its outline: the plain
    // rectangle's fill there is the rounded one's, without an edge table for the whole strip.
    const auto stripArea = strip.getSmallestIntegerContainer();
    const auto clearOfOutline = stripArea.reduced (5, 1);
    // The gradient is anchored to the strip's corners, not to the filled area, so a partial fill
    // gets the same colours as a full one.
    if (clearOfOutline.contains (clip) && stripArea.toFloat() == strip)
        g.fillRect (clip);
    else
    {
        g.fillRoundedRectangle (strip, 5.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x14));
        g.drawRoundedRectangle (strip, 5.0f, 1.0f);
    }

    const int n = (int)pages.size();
    if (n == 0)
        return;
    const auto& look = getLookAndFeel();
    const auto thumb = look.findColour (juce::Slider::thumbColourId);
    const auto signal = materials.fxDisplays.signalAccent.withAlpha ((juce::uint8)0xFF);
    const auto accentText = light ? signal : thumb;
    // Idle tabs are dimmer than the current one, yet read on their own darker plate.
    const auto dimText = light ? shell.textSecondary : juce::Colour (0xFFC4C4C4u);

    for (int i = 0; i < n; ++i)
    {
        const bool current = i == currentPage;
        const auto r = tabBounds (i);
        if (!g.clipRegionIntersects (r.getSmallestIntegerContainer().expanded (1)))
            continue;
        const auto dimmed = base.darker (0.35f);
        const auto c = (current ? base.brighter (0.1f)
                                : (i == hoveredTab ? dimmed.brighter (0.1f) : dimmed))
                           .withAlpha (base.getAlpha());
        // The plate is kept as an image: a lamp's step repaints a corner of it.
        const auto rim = base.brighter (0.15f).withAlpha ((juce::uint8)(current ? 0x66 : 0x33));
        OrluneUI::LayerKey plateKey;
        // The key must hold whatever the drawing below depends on. Current and hovered states
        // enter through the two colours; a new input to the lambda belongs here as well.
        plateKey.add (r).add (c).add (rim);
        // The image is 1 px larger on each side because the outline is centred on the plate's edge
        // and reaches half a pixel beyond it.
        tabPlates.draw (g, plateKey, r.expanded (1.0f),
                        [&] (juce::Graphics& layer)
                        {
                            layer.setGradientFill (juce::ColourGradient (c.brighter (0.05f), r.getX(), 5.0f,
                                                                         c.darker (0.2f), r.getX(),
                                                                         5.0f + r.getHeight(), false));
                            layer.fillRoundedRectangle (r, 4.0f);
                            layer.setColour (rim);
                            layer.drawRoundedRectangle (r, 4.0f, 1.0f);
                        });

        // The text is centred on the plate.
        // On the light plates an idle caption is bold too: plain, the thin face at 11.5 px never
        // reaches 4.5:1 there. On the dark ones it is lifted further than its nominal line, for
        // the same reason.
        const bool boldCaption = current || light;
        const float textWidth =
            (size_t)i < tabTextWidths.size() ? tabTextWidths[(size_t)i][boldCaption ? 1 : 0] : r.getWidth();
        // A lamp's repaint usually misses the caption, so the contrast search and text layout are
        // skipped. The 4 px of slack keep glyph edges from being cut off.
        if (g.clipRegionIntersects (
                r.withSizeKeepingCentre (textWidth + 4.0f, r.getHeight()).getSmallestIntegerContainer()))
        {
            g.setFont (boldCaption ? currentTabFont : tabFont);
            // The ink is asked to reach its contrast on both the lightest and the darkest end of
            // the plate's gradient, so these two colours must follow the plate's fill above.
            g.setColour (current ? OrluneUI::inkReaching (accentText, {c.brighter (0.05f), c.darker (0.2f)},
                                                          OrluneUI::inkContrastFor (11.0f, false))
                                 : OrluneUI::inkReaching (dimText, {c.brighter (0.05f), c.darker (0.2f)},
                                                          light ? OrluneUI::inkContrastFor (11.0f, false) : 10.0f));
            g.drawText (tabLabel (pages[(size_t)i]), r, juce::Justification::centred, false);
        }

        const float a = i < (int)tabActivity.size() ? juce::jlimit (0.0f, 1.0f, tabActivity[(size_t)i]) : 0.0f;
        const float cx = r.getX() + r.getWidth() - 6.0f;
        // Three discs share one centre, from the faint glow to the white core. Only the glow's
        // alpha follows the level, which is why the timer compares that alone.
        if (a > 0.05f)
        {
            const auto lamp = light ? signal : (current ? juce::Colour (0xFF00BFFFu) : thumb);
            g.setColour (lamp.withAlpha (a * 0.3f));
            g.fillEllipse (cx - 4.0f, 7.0f, 8.0f, 8.0f);
            g.setColour (lamp.withAlpha ((juce::uint8)0xE6));
            g.fillEllipse (cx - 2.0f, 9.0f, 4.0f, 4.0f);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x99));
            g.fillEllipse (cx - 1.0f, 10.0f, 2.0f, 2.0f);
        }
        else
        {
            g.setColour (juce::Colours::darkgrey.withAlpha ((juce::uint8)0x4C));
            g.fillEllipse (cx - 2.0f, 9.0f, 4.0f, 4.0f);
        }
    }
}
