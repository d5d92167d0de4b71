// The performance page's macro banks: where the eight orbs sit, which one a point hits, and the
// change gestures that play the macro parameters from the page.

#include "ui/performance/PerformancePagePanel.h"

#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr const char* fallbackMacroNames[8] = {"EVOLUTION", "MORPH", "ENERGY", "TEXTURE",
                                               "SPACE",     "PULSE", "CHAOS",  "OUTPUT"};

bool isMacro (int macro) noexcept
{
    return macro >= 0 && macro < 8;
}
} // namespace

// Sizes follow the page but stay within limits. At height 900 the orb is 106.2 px, the first row
// is at 274.5 and rows are 136.8 apart; the right column mirrors the left.
PerformancePagePanel::MacroBankLayout PerformancePagePanel::MacroBankLayout::forSize (float width, float height) noexcept
{
    MacroBankLayout layout;
    layout.orbSize = juce::jlimit (92.0f, 120.0f, 0.118f * height);
    layout.firstRowY = juce::jlimit (246.0f, 300.0f, 0.305f * height);
    layout.rowStep = juce::jlimit (118.0f, 146.0f, 0.152f * height);
    layout.leftCentreX = juce::jlimit (108.0f, 142.0f, 0.078f * width);
    layout.rightCentreX = width - layout.leftCentreX;
    return layout;
}

// Macros 0 to 3 fill the left column from the top and 4 to 7 the right, so macro 6 is the third
// orb on the right.
juce::Point<float> PerformancePagePanel::MacroBankLayout::centreOf (int macro) const noexcept
{
    const int row = macro % 4;
    return {macro < 4 ? leftCentreX : rightCentreX, firstRowY + (float)row * rowStep};
}

// Rebuilds the layout that drawMacroBank uses, so hits match the painted orbs. The lowest index
// wins if circles overlap, and -1 means no orb.
int PerformancePagePanel::hitTestMacro (juce::Point<int> point) const
{
    const auto layout = MacroBankLayout::forSize ((float)getWidth(), (float)getHeight());
    const auto p = point.toFloat();
    for (int i = 0; i < 8; ++i)
        if (layout.centreOf (i).getDistanceFrom (p) <= layout.hitRadius())
            return i;
    return -1;
}

// Covers what one value change repaints: the orb with its outer shell (1.18 radii plus 3 px) and
// the card, which ends 0.58 d + 132 from the centre, plus 3 px. At least 28 px each way vertically
// keeps the card inside.
juce::Rectangle<int> PerformancePagePanel::macroArea (int macro) const
{
    const auto layout = MacroBankLayout::forSize ((float)getWidth(), (float)getHeight());
    const auto centre = layout.centreOf (macro);
    const auto d = layout.orbSize;
    const auto reach = 1.18f * 0.5f * d + 3.0f;
    const auto cardEnd = 0.58f * d + 135.0f;
    const auto halfHeight = std::max (reach, 28.0f);
    const auto left = macro < 4 ? centre.x - reach : centre.x - cardEnd;
    const auto right = macro < 4 ? centre.x + cardEnd : centre.x + reach;
    return juce::Rectangle<float>::leftTopRightBottom (left, centre.y - halfHeight, right, centre.y + halfHeight)
        .getSmallestIntegerContainer();
}

const char* PerformancePagePanel::fallbackMacroName (int macro) noexcept
{
    return isMacro (macro) ? fallbackMacroNames[macro] : "";
}

juce::String PerformancePagePanel::macroLabel (int macro) const
{
    if (! isMacro (macro))
        return {};
    const auto& state = processor.getValueTreeState().state;
    const auto label = state.getProperty (juce::Identifier (ParamIDs::getMacroLabelID (macro))).toString().trim();
    return label.isEmpty() ? juce::String (fallbackMacroNames[macro]) : label.toUpperCase();
}

void PerformancePagePanel::beginMacroGesture (int macro)
{
    if (! isMacro (macro))
        return;
    if (macroChangeGestureOpen)
    {
        // A repeated begin for the same macro keeps the edit that is already open.
        if (pressedMacro == macro)
            return;
        if (isMacro (pressedMacro))
        {
            // Another macro's edit is destroyed and its flags cleared before a new one is made, as
            // macroEdit holds one edit at a time.
            macroEdit.reset();
            macroChangeGestureOpen = false;
            macroGestureActive[(size_t)pressedMacro] = 0;
            pressedMacro = -1;
        }
    }
    if (auto* parameter = macroParameters[(size_t)macro])
    {
        macroEdit.emplace (processor.getValueTreeState(), "Macro Value", orlune::ui::SoundEdit::HostGestures{parameter});
        macroChangeGestureOpen = true;
    }
}

void PerformancePagePanel::setMacroValueFromControl (int macro, float value)
{
    if (! isMacro (macro))
        return;
    // jlimit would let NaN through, so a value that is not finite becomes 0 before it reaches the
    // parameter.
    const auto v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    const auto index = (size_t)macro;
    macroDragValues[index] = v;
    macroGestureActive[index] = 1;
    macroDisplayValues[index] = v;
    chromeInitialised = true;
    // The macros run over 0..1, so the value is both the normalised and the plain one.
    if (auto* parameter = macroParameters[index])
    {
        // During a gesture the change joins the open edit; otherwise a temporary edit carries this
        // single change.
        if (macroEdit)
            macroEdit->setNormalised (parameter, v);
        else
            orlune::ui::SoundEdit (processor.getValueTreeState(), "Macro Value").setNormalised (parameter, v);
    }
    // The renderer sees the new value at its next frame rather than the next tick.
    captureNow();
    repaint (macroArea (macro));
    requestFrame();
}

// Does nothing when no gesture is open, so a second call is ignored.
void PerformancePagePanel::endMacroGesture (int macro)
{
    if (! isMacro (macro) || ! macroChangeGestureOpen)
        return;
    macroEdit.reset();
    macroChangeGestureOpen = false;
    macroGestureActive[(size_t)macro] = 0;
    if (pressedMacro == macro)
        pressedMacro = -1;
}

void PerformancePagePanel::closeOpenMacroGesture()
{
    if (macroChangeGestureOpen && isMacro (pressedMacro))
        endMacroGesture (pressedMacro);
}
