// The performance page's settings panel: display and camera preferences and two developer
// switches, as rows of option buttons that the page hit-tests and lights by the same
// rectangles.

#include "ui/performance/PerformancePagePanel.h"

namespace
{
const juce::Colour settingsCyan (0xff14c7e6);
const juce::Colour settingsOrange (0xffff6b14);
const juce::Colour settingsWhite (0xffffffff);
const juce::Colour settingsBody (0xff050709);
const juce::Colour settingsButtonFill (0xff090b0f);

// The outline rectangles in paintSettingsPanel and the row heights below are written as plain
// numbers that assume this top and size, so a change here has to be carried into them by hand.
constexpr float settingsPanelTop = 79.0f, settingsPanelWidth = 320.0f, settingsPanelHeight = 436.0f;

// Replaces the colour's alpha with a byte, 0 clear to 255 opaque. The limit comes before the cast
// because a bare cast would wrap 256 round to 0, and the cast selects the byte overload of
// withAlpha instead of the one taking a 0..1 float.
juce::Colour withAlphaByte (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)juce::jlimit (0, 255, alpha));
}

void drawSettingsText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                       float size, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (juce::Font (size, juce::Font::bold));
    g.drawText (text, area, justification, false);
}

// The rule runs at half the title's 22 px height and starts 70 px in, while the title's own area
// spans the full row. A title wider than about 68 px would therefore run into the line.
void drawSettingsSection (juce::Graphics& g, const char* title, float x, float y)
{
    drawSettingsText (g, title, {x + 2.0f, y, 284.0f, 22.0f}, withAlphaByte (settingsCyan, 0xc7), 10.0f,
                      juce::Justification::centredLeft);
    g.setColour (withAlphaByte (settingsCyan, 0x2e));
    g.drawLine (x + 70.0f, y + 11.0f, x + 286.0f, y + 11.0f, 0.8f);
}

// The 32 px label area centres its text 16 below the row's top, which is also the middle of a 20
// px button placed 6 below it. The area ends at x + 132, past the start of the button groups at x
// + 120, so long labels reach under them.
void drawSettingsRowLabel (juce::Graphics& g, const char* label, float x, float y)
{
    drawSettingsText (g, label, {x + 2.0f, y, 130.0f, 32.0f}, withAlphaByte (settingsWhite, 0xcc), 11.5f,
                      juce::Justification::centredLeft);
}

// The whole panel: body, titles, labels and its option buttons, lit by state and hover.
void paintSettingsPanel (
    juce::Graphics& g, juce::Rectangle<float> panel,
    const std::array<PerformancePagePanel::SettingsControl, PerformancePagePanel::settingsControlCount>& controls,
    PerformancePagePanel::ButtonRole hoveredRole)
{
    const float sx = panel.getX();
    g.setColour (withAlphaByte (settingsBody, 0xf5));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (withAlphaByte (settingsOrange, 0x5c));
    // The half-pixel inset keeps the 1 px stroke wholly inside the filled body. Only x follows the
    // panel; the vertical positions here are fixed.
    g.drawRoundedRectangle (sx + 0.5f, 79.5f, 319.0f, 435.0f, 12.0f, 1.0f);
    g.setColour (withAlphaByte (settingsWhite, 0x0d));
    g.drawRoundedRectangle (sx + 2.5f, 81.5f, 315.0f, 431.0f, 10.0f, 0.8f);
    drawSettingsText (g, "SETTINGS", {sx + 16.0f, 85.0f, 288.0f, 16.0f}, withAlphaByte (settingsOrange, 0xe0), 11.5f,
                      juce::Justification::centredLeft);

    // Section titles and row labels, top to bottom; each row's buttons sit 6 below its top.
    const float cx = sx + 16.0f;
    struct Line
    {
        const char* text;
        float y;
        bool section;
    };
    // These heights and the ones in settingsControls are two separate lists. Moving a row means
    // changing both: Quality stands at 143 here and its buttons at 149 there.
    for (const auto& line : {Line{"DISPLAY", 121.0f, true}, Line{"Quality", 143.0f, false},
                             Line{"Brightness", 175.0f, false}, Line{"Bloom", 207.0f, false},
                             Line{"Bloom Amount", 239.0f, false}, Line{"CAMERA", 281.0f, true},
                             Line{"Startup Camera", 303.0f, false}, Line{"Auto Orbit", 335.0f, false},
                             Line{"DEVELOPER", 377.0f, true}, Line{"Function Inspector", 399.0f, false},
                             Line{"Debug Overlay", 431.0f, false}, Line{"Regenerate Seed", 463.0f, false}})
    {
        if (line.section)
            drawSettingsSection (g, line.text, cx, line.y);
        else
            drawSettingsRowLabel (g, line.text, cx, line.y);
    }

    // Only the hovered button lights; an active one keeps its orange edge under the pointer.
    for (const auto& control : controls)
    {
        const bool hovered = hoveredRole == control.role;
        const auto& r = control.area;
        g.setColour (withAlphaByte (settingsButtonFill, control.active ? 0xf2 : 0x8c));
        g.fillRoundedRectangle (r, 7.0f);
        g.setColour (control.active ? withAlphaByte (settingsOrange, 199)
                                    : withAlphaByte (settingsCyan, hovered ? 115 : 64));
        g.drawRoundedRectangle (r.reduced (0.5f), 7.0f, 1.0f);
        // Three-button groups have fractional widths, so the text area is rounded to whole pixels
        // while the fill and edge keep the exact rectangle.
        drawSettingsText (g, control.label, r.toNearestInt().toFloat(),
                          withAlphaByte (settingsWhite, control.active ? 242 : (hovered ? 217 : 166)), 9.8f,
                          juce::Justification::centred);
    }
}
} // namespace

// The left edge keeps 446 px from the page's right side, which leaves 126 px free beside the
// panel: a width of 1000 gives x = 554 and a right edge of 874. Below a width of 458 the panel
// stops at x = 12.
juce::Rectangle<float> PerformancePagePanel::settingsPanelBounds (float width) noexcept
{
    return {std::max (width - 446.0f, 12.0f), settingsPanelTop, settingsPanelWidth, settingsPanelHeight};
}

std::array<PerformancePagePanel::SettingsControl, PerformancePagePanel::settingsControlCount>
    PerformancePagePanel::settingsControls() const
{
    const float cx = settingsPanelBounds ((float)getWidth()).getX() + 16.0f;
    // The array starts without set values, so each slot has to be placed before the return; the
    // calls below place 4 + 3 + 1 + 3 + 2 + 1 + 1 + 1 + 1 = 17 buttons. A new role must stay
    // inside the contiguous range, since the slot index is not checked.
    std::array<SettingsControl, settingsControlCount> controls;
    // A group of buttons shares 168 px from CX + 120 with gaps of 4; a toggle is one 100 px
    // button at CX + 188. The roles run 11..27, so a control's slot is its role - 11.
    const auto place = [&controls] (ButtonRole role, juce::Rectangle<float> area, const char* label, bool active)
    { controls[(size_t)((int)role - (int)ButtonRole::QualityLow)] = {role, area, label, active}; };
    const auto group = [cx, &place] (float y, std::initializer_list<std::pair<ButtonRole, const char*>> buttons,
                                     std::initializer_list<bool> active)
    {
        const auto k = (float)buttons.size();
        // Four buttons come out 39 px wide, three about 53.3 and two 82. The last one ends at cx +
        // 288 in each case, flush with the toggles.
        const float width = (168.0f - 4.0f * (k - 1.0f)) / k;
        float x = cx + 120.0f;
        // States pair with buttons by position and the iterator is not checked, so both lists need
        // the same length.
        auto state = active.begin();
        for (const auto& [role, label] : buttons)
        {
            place (role, {x, y, width, 20.0f}, label, *state++);
            x += width + 4.0f;
        }
    };
    // The label names the present state, not what a click would do.
    const auto toggle = [cx, &place] (float y, ButtonRole role, bool on)
    { place (role, {cx + 188.0f, y, 100.0f, 20.0f}, on ? "ON" : "OFF", on); };

    // The outer comparisons are open-ended, so exactly one button of a group is lit even for a
    // value out of range: a tier of 5 lights ULTRA.
    const int tier = viewSettings.qualityTier, brightness = viewSettings.brightnessMode, amount = viewSettings.bloomAmountMode;
    group (149.0f,
           {{ButtonRole::QualityLow, "LOW"}, {ButtonRole::QualityStandard, "STD"}, {ButtonRole::QualityHigh, "HIGH"},
            {ButtonRole::QualityUltra, "ULTRA"}},
           {tier < 1, tier == 1, tier == 2, tier > 2});
    group (181.0f,
           {{ButtonRole::BrightnessDim, "DIM"}, {ButtonRole::BrightnessNormal, "NORMAL"},
            {ButtonRole::BrightnessBright, "BRIGHT"}},
           {brightness < 0, brightness == 0, brightness > 0});
    toggle (213.0f, ButtonRole::BloomToggle, viewSettings.bloomEnabled);
    group (245.0f, {{ButtonRole::BloomLess, "LESS"}, {ButtonRole::BloomNormal, "NORMAL"}, {ButtonRole::BloomMore, "MORE"}},
           {amount < 0, amount == 0, amount > 0});
    group (309.0f, {{ButtonRole::StartupCameraOverview, "OVERVIEW"}, {ButtonRole::StartupCameraFree, "FREE"}},
           {startupCameraMode != 1, startupCameraMode == 1});
    toggle (341.0f, ButtonRole::SettingsAutoOrbitToggle, viewSettings.autoOrbitEnabled);
    toggle (405.0f, ButtonRole::FunctionInspectorToggle, functionInspectorVisible);
    toggle (437.0f, ButtonRole::DebugOverlayToggle, debugOverlayVisible);
    // Regenerate is an action without a state, so it is never drawn as active.
    place (ButtonRole::RegenerateSeed, {cx + 120.0f, 469.0f, 168.0f, 20.0f}, "REGENERATE", false);
    return controls;
}

void PerformancePagePanel::drawSettingsPanel (juce::Graphics& g)
{
    const auto panel = settingsPanelBounds ((float)getWidth());
    const auto controls = settingsControls();
    // The panel changes only with its settings and the hovered one of its buttons: it is
    // drawn from an image made for each look.
    std::uint32_t active = 0;
    // Bit i stands for slot i: LOW sets bit 0 and auto-orbit, the last role, bit 16. The ON and
    // OFF texts follow the same flags, so the mask covers them too. One 32-bit word has room for
    // 32 controls.
    for (size_t i = 0; i < controls.size(); ++i)
        active |= controls[i].active ? 1u << i : 0u;
    // A hovered button elsewhere on the page counts as None, so moving over it does not change
    // this panel's key.
    const auto hovered = (int)hoveredButton >= (int)ButtonRole::QualityLow
                                 && (int)hoveredButton <= (int)ButtonRole::SettingsAutoOrbitToggle
                             ? hoveredButton
                             : ButtonRole::None;
    OrluneUI::LayerKey key;
    // Whatever paintSettingsPanel comes to depend on must also go into the key, or an image with
    // the old look could be drawn again.
    key.add (std::uint32_t{1}).add (panel).add ((std::uint32_t)hovered).add (active);
    overlayPanelLayers.draw (g, key, panel.expanded (1.0f),
                             [&] (juce::Graphics& layer) { paintSettingsPanel (layer, panel, controls, hovered); });
}
