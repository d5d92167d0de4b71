/*
 * Builds eight fixed colour palettes and opens their 26 colours to access by slot number.
 * makeTheme picks a builder from the id; the builder fills a local Theme, accent and background
 * first because later slots may derive from them, and returns it by value, so two calls share no
 * state. The kSlots table is the one link between a slot number and a member: both operator[]
 * overloads and slotName read it, which keeps an index and its name in step.
 */
#include "ui/foundation/theme/ThemePalette.h"

#include "ui/foundation/colour/ColourAlpha.h"

#include <iterator>

namespace
{
using juce::Colour;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;

// Each slot's member and name, in slot order.
struct Slot
{
    // A pointer to member names a field without naming an object, so one constant table serves
    // every Theme; operator[] supplies the object with this->*.
    Colour Theme::*member;
    const char* name;
};

// Row position is the slot number: row 7 holds &Theme::outline, so theme[7] is theme.outline and
// slotName (7) is "outline". Moving a row changes what callers that index by number get, while
// access by member name stays the same.
constexpr Slot kSlots[] = {
    {&Theme::accent, "accent"},
    {&Theme::background, "background"},
    {&Theme::panel, "panel"},
    {&Theme::controlSurface, "controlSurface"},
    {&Theme::inset, "inset"},
    {&Theme::text, "text"},
    {&Theme::titleText, "titleText"},
    {&Theme::outline, "outline"},
    {&Theme::thumb, "thumb"},
    {&Theme::accentStrong, "accentStrong"},
    {&Theme::hairline, "hairline"},
    {&Theme::glow, "glow"},
    {&Theme::secondaryAccentDim, "secondaryAccentDim"},
    {&Theme::textMuted, "textMuted"},
    {&Theme::textFaint, "textFaint"},
    {&Theme::secondaryAccent, "secondaryAccent"},
    {&Theme::secondaryAccentFaint, "secondaryAccentFaint"},
    {&Theme::displayAccent, "displayAccent"},
    {&Theme::contrastAccent, "contrastAccent"},
    {&Theme::inkStrong, "inkStrong"},
    {&Theme::inkFaint, "inkFaint"},
    {&Theme::accentLight, "accentLight"},
    {&Theme::signalBlue, "signalBlue"},
    {&Theme::signalGreen, "signalGreen"},
    {&Theme::signalAmber, "signalAmber"},
    {&Theme::signalMagenta, "signalMagenta"},
};
// Catches a missing or extra row, but not two swapped ones, nor a member added to Theme while
// numSlots and the table both stay at 26.
static_assert (std::size (kSlots) == Theme::numSlots);

// The signal colours most dark themes share.
void setDefaultSignals (Theme& t)
{
    // Reaches emberNight, harborDusk, glacierDrift, plumShadow and foundrySteel. The other three
    // builders write their own signal colours, so an edit here does not touch them.
    t.signalBlue = Colour (0xFF40C0FF);
    t.signalGreen = Colour (0xFF50E080);
    t.signalAmber = Colour (0xFFFFB040);
    t.signalMagenta = Colour (0xFFF060B0);
}

// Also the palette for ids that match no case in makeTheme, and for the registry's second
// emberNight row, so a change here shows in those places too.
Theme emberNight()
{
    Theme t;
    t.accent = Colour (0xFFD86A00);
    t.background = Colour (0xFF12141A);
    // brighter moves each channel towards 255 by dividing its distance by 1 + amount. Red 0x12 is
    // 18, so 255 - 237 / 1.06 gives 31; the whole panel becomes 0xFF1F2126. The inset below uses
    // 0.1 and ends up lighter than the panel.
    t.panel = t.background.brighter (0.06f);
    t.controlSurface = Colour (0xFF242629);
    t.inset = t.background.brighter (0.1f);
    // Text and titles in the accent itself: at 85 % the accent falls short of 4.5:1 on the
    // panels.
    t.text = t.accent;
    t.titleText = t.accent;
    t.outline = withAlphaByte (t.accent, 0x80);
    t.thumb = t.accent;
    t.accentStrong = Colour (0xFFF07500);
    t.hairline = whiteWithAlpha (0x0F);
    t.glow = Colour (0xFFFFB800);
    t.secondaryAccentDim = withAlphaByte (t.accent, 0x66);
    t.textMuted = whiteWithAlpha (0xB2);
    t.textFaint = whiteWithAlpha (0x4C);
    // withSaturation sets the value rather than scaling it. This accent is fully saturated (its
    // blue channel is 0), so 0.8 and 0.6 both mute it, the fainter slot more.
    t.secondaryAccent = withAlphaByte (t.accent.withSaturation (0.8f), 0xCC);
    t.secondaryAccentFaint = withAlphaByte (t.accent.withSaturation (0.6f), 0x4C);
    t.displayAccent = withAlphaByte (Colour (0xFF20A0E0), 0xB2);
    t.contrastAccent = withAlphaByte (Colour (0xFFE02050), 0xB2);
    t.inkStrong = whiteWithAlpha (0x99);
    t.inkFaint = whiteWithAlpha (0x26);
    t.accentLight = withAlphaByte (t.accent.withLightness (0.8f), 0xE6);
    setDefaultSignals (t);
    return t;
}

Theme harborDusk()
{
    Theme t;
    t.accent = Colour (0xFFFF8C00);
    t.background = Colour (0xFF10122A);
    // Works out to 0xFF212339. The inset is a fixed blue instead of a step from the background, so
    // changing the background moves the panel but not the inset.
    t.panel = t.background.brighter (0.08f);
    t.controlSurface = Colour (0xFF242629);
    t.inset = Colour (0xFF0D2C54);
    t.text = whiteWithAlpha (0xD9);
    t.titleText = juce::Colours::white;
    t.outline = withAlphaByte (t.accent, 0x80);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = whiteWithAlpha (0x14);
    t.glow = Colour (0xFFFFC700);
    t.secondaryAccentDim = withAlphaByte (t.accent, 0x66);
    t.textMuted = whiteWithAlpha (0xB2);
    t.textFaint = whiteWithAlpha (0x4C);
    t.secondaryAccent = withAlphaByte (t.accent.withSaturation (0.7f), 0xCC);
    t.secondaryAccentFaint = withAlphaByte (t.accent.withSaturation (0.5f), 0x4C);
    t.displayAccent = withAlphaByte (Colour (0xFF20A0E0), 0xB2);
    t.contrastAccent = withAlphaByte (Colour (0xFFE02050), 0xB2);
    t.inkStrong = whiteWithAlpha (0x99);
    t.inkFaint = whiteWithAlpha (0x26);
    t.accentLight = withAlphaByte (t.accent.withLightness (0.8f), 0xE6);
    setDefaultSignals (t);
    return t;
}

Theme amberInk()
{
    Theme t;
    t.accent = Colour (0xFFE0B853);
    t.background = Colour (0xFF0A0A0A);
    // Background 10 becomes 21 here and 32 for the inset, which keeps both below the control
    // surface's 42.
    t.panel = t.background.brighter (0.05f);
    t.controlSurface = Colour (0xFF2A2A2A);
    t.inset = t.background.brighter (0.1f);
    t.text = withAlphaByte (t.accent, 0xD9);
    t.titleText = withAlphaByte (t.accent, 0xE6);
    t.outline = withAlphaByte (t.accent, 0x80);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = whiteWithAlpha (0x1A);
    t.glow = Colour (0xFFFFDF80);
    t.secondaryAccentDim = withAlphaByte (t.accent, 0x4C);
    t.textMuted = whiteWithAlpha (0x99);
    t.textFaint = whiteWithAlpha (0x40);
    t.secondaryAccent = withAlphaByte (t.accent, 0xCC);
    t.secondaryAccentFaint = withAlphaByte (t.accent, 0x4C);
    t.displayAccent = withAlphaByte (Colour (0xFF80C8FF), 0xB2);
    t.contrastAccent = withAlphaByte (Colour (0xFFFF80A0), 0xB2);
    // Keeps the accent's hue and raises its HSL lightness from about 0.6 to 0.9. The two inks
    // below are therefore a pale gold here, where the other dark themes use white.
    const auto paleAccent = t.accent.withLightness (0.9f);
    t.inkStrong = withAlphaByte (paleAccent, 0x99);
    t.inkFaint = withAlphaByte (paleAccent, 0x26);
    t.accentLight = withAlphaByte (paleAccent, 0xE6);
    t.signalBlue = Colour (0xFF60B0FF);
    t.signalGreen = Colour (0xFF70E090);
    t.signalAmber = Colour (0xFFFFC060);
    t.signalMagenta = Colour (0xFFF080C0);
    return t;
}

Theme glacierDrift()
{
    Theme t;
    t.accent = Colour (0xFF38C7E6);
    t.background = Colour (0xFF0E141A);
    t.panel = Colour (0xFF161F28);
    t.controlSurface = Colour (0xFF1E2A36);
    t.inset = Colour (0xFF0A0F14);
    t.text = Colour (0xFFEAF2F6);
    t.titleText = Colour (0xFF9FD8E8);
    // The accent's RGB written out with alpha 0x80. This and secondaryAccentDim do not follow
    // t.accent, so a new accent has to be entered in all three places; thumb and accentStrong copy
    // it.
    t.outline = Colour (0x8038C7E6);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = Colour (0x0FFFFFFF);
    t.glow = Colour (0xFF7FE3F5);
    t.secondaryAccentDim = Colour (0x6638C7E6);
    t.textMuted = Colour (0xB3FFFFFF);
    t.textFaint = Colour (0x4DFFFFFF);
    // The accent's own saturation is about 0.76 (174 / 230), so 0.8 strengthens it slightly while
    // 0.6 on the next line weakens it.
    t.secondaryAccent = withAlphaByte (t.accent.withSaturation (0.8f), 0xCC);
    t.secondaryAccentFaint = withAlphaByte (t.accent.withSaturation (0.6f), 0x4C);
    t.displayAccent = Colour (0xCC8AB0C8);
    t.contrastAccent = Colour (0xCCE07A9A);
    t.inkStrong = Colour (0x99FFFFFF);
    t.inkFaint = Colour (0x26FFFFFF);
    t.accentLight = Colour (0xE67FE3F5);
    setDefaultSignals (t);
    return t;
}

Theme plumShadow()
{
    Theme t;
    t.accent = Colour (0xFFB36BE0);
    t.background = Colour (0xFF15101D);
    t.panel = Colour (0xFF1E1729);
    t.controlSurface = Colour (0xFF281E36);
    t.inset = Colour (0xFF0F0B16);
    t.text = Colour (0xFFF0EAF6);
    t.titleText = Colour (0xFFCBA6E6);
    t.outline = Colour (0x80B36BE0);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = Colour (0x0FFFFFFF);
    t.glow = Colour (0xFFD3A6F0);
    t.secondaryAccentDim = Colour (0x66E6B45C);
    t.textMuted = Colour (0xB3FFFFFF);
    t.textFaint = Colour (0x4DFFFFFF);
    // The secondary accent is a separate hue in this theme. secondaryAccentDim above and
    // contrastAccent below repeat the same RGB as literals and must change together with it.
    const Colour gold (0xFFE6B45C);
    t.secondaryAccent = withAlphaByte (gold, 0xCC);
    t.secondaryAccentFaint = withAlphaByte (gold, 0x4C);
    t.displayAccent = Colour (0xCCB36BE0);
    t.contrastAccent = Colour (0xCCE6B45C);
    t.inkStrong = Colour (0x99FFFFFF);
    t.inkFaint = Colour (0x26FFFFFF);
    t.accentLight = Colour (0xE6D3A6F0);
    setDefaultSignals (t);
    return t;
}

Theme foundrySteel()
{
    Theme t;
    t.accent = Colour (0xFFB87333);
    t.background = Colour (0xFF121416);
    t.panel = Colour (0xFF181A1D);
    t.controlSurface = Colour (0xFF22252A);
    t.inset = Colour (0xFF090B0D);
    t.text = Colour (0xFFE8E5DF);
    t.titleText = Colour (0xFFD0C4A8);
    t.outline = Colour (0x66B87333);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = Colour (0x0FFFFFFF);
    t.glow = Colour (0xFFD89352);
    t.secondaryAccentDim = Colour (0x663EE0A8);
    t.textMuted = Colour (0xB3FFFFFF);
    t.textFaint = Colour (0x4DFFFFFF);
    // secondaryAccentDim repeats this RGB with alpha 0x66. Its saturation is about 0.72, so 0.85
    // lifts the main secondary accent and 0.6 softens the faint one.
    const Colour patina (0xFF3EE0A8);
    t.secondaryAccent = withAlphaByte (patina.withSaturation (0.85f), 0xCC);
    t.secondaryAccentFaint = withAlphaByte (patina.withSaturation (0.6f), 0x4C);
    t.displayAccent = Colour (0xCCB87333);
    t.contrastAccent = Colour (0xCCE05A8C);
    t.inkStrong = Colour (0x99FFFFFF);
    t.inkFaint = Colour (0x26FFFFFF);
    t.accentLight = Colour (0xE67FF0C8);
    setDefaultSignals (t);
    return t;
}

Theme midnightSignal()
{
    Theme t;
    t.accent = Colour (0xFFD97A28);
    t.background = Colour (0xFF05090E);
    t.panel = Colour (0xFF0B1320);
    t.controlSurface = Colour (0xFF131F30);
    t.inset = Colour (0xFF02060B);
    t.text = Colour (0xFFEAF1F7);
    t.titleText = Colour (0xFFD8924A);
    t.outline = Colour (0x66325A7D);
    // Takes the blue of the secondary accents, not the orange accent that the other builders copy
    // into thumb. Each slot here is a literal, so a new accent must also be entered in
    // accentStrong and contrastAccent.
    t.thumb = Colour (0xFF55D2FF);
    t.accentStrong = Colour (0xFFD97A28);
    t.hairline = Colour (0x0FFFFFFF);
    t.glow = Colour (0xFFF0A249);
    t.secondaryAccentDim = Colour (0x6655D2FF);
    t.textMuted = Colour (0xB3FFFFFF);
    t.textFaint = Colour (0x4DFFFFFF);
    t.secondaryAccent = Colour (0xCC55D2FF);
    t.secondaryAccentFaint = Colour (0x4D55D2FF);
    t.displayAccent = Colour (0xCC325A7D);
    t.contrastAccent = Colour (0xCCD97A28);
    t.inkStrong = Colour (0x99FFFFFF);
    t.inkFaint = Colour (0x26FFFFFF);
    t.accentLight = Colour (0xE6C3F3FF);
    // Only the blue differs from setDefaultSignals (0xC8 against 0xC0 in green); the other three
    // repeat its values.
    t.signalBlue = Colour (0xFF40C8FF);
    t.signalGreen = Colour (0xFF50E080);
    t.signalAmber = Colour (0xFFFFB040);
    t.signalMagenta = Colour (0xFFF060B0);
    return t;
}

// The one light theme: neutral foregrounds are a warm ink instead of white.
Theme paperLantern()
{
    const Colour ink (0xFF1A1216);

    Theme t;
    t.accent = Colour (0xFFC8102E);
    t.background = Colour (0xFFF5F2EE);
    // On a light background the surface steps run darker: panel, then control surface. The inset
    // goes the other way and is lighter than the background.
    t.panel = Colour (0xFFEAE5DE);
    t.controlSurface = Colour (0xFFD2CAC0);
    t.inset = Colour (0xFFFCF8F4);
    t.text = Colour (0xFF2A1A1A);
    t.titleText = Colour (0xFF5C1010);
    t.outline = withAlphaByte (t.accent, 0x8C);
    t.thumb = t.accent;
    t.accentStrong = t.accent;
    t.hairline = withAlphaByte (ink, 0x0F);
    t.glow = Colour (0xFFE54360);
    t.secondaryAccentDim = withAlphaByte (t.accent, 0x66);
    t.textMuted = withAlphaByte (ink, 0xB2);
    t.textFaint = withAlphaByte (ink, 0x4C);
    t.secondaryAccent = withAlphaByte (t.accent, 0xD9);
    t.secondaryAccentFaint = withAlphaByte (t.accent, 0x4C);
    t.displayAccent = withAlphaByte (Colour (0xFF5C7090), 0xCC);
    t.contrastAccent = withAlphaByte (Colour (0xFF8A0A20), 0xCC);
    t.inkStrong = withAlphaByte (ink, 0x99);
    t.inkFaint = withAlphaByte (ink, 0x26);
    // Reads t.glow, so it must stay below the line that sets it; a default juce::Colour is
    // transparent black.
    t.accentLight = withAlphaByte (t.glow, 0xE6);
    t.signalBlue = Colour (0xFF2080C0);
    t.signalGreen = Colour (0xFF308050);
    t.signalAmber = Colour (0xFFC07020);
    t.signalMagenta = Colour (0xFFB02080);
    return t;
}
} // namespace

juce::Colour& Theme::operator[] (int slot) noexcept
{
    // The caller must keep the slot in 0 to 25: jassert checks it in debug builds only, and the
    // table lookup has no other guard.
    jassert (slot >= 0 && slot < numSlots);
    return this->*kSlots[slot].member;
}

const juce::Colour& Theme::operator[] (int slot) const noexcept
{
    jassert (slot >= 0 && slot < numSlots);
    return this->*kSlots[slot].member;
}

const char* Theme::slotName (int slot) noexcept
{
    jassert (slot >= 0 && slot < numSlots);
    // Points at a string literal, so the result stays valid for the whole run and must not be
    // freed.
    return kSlots[slot].name;
}

Theme makeTheme (ThemeID id)
{
    // Has no default label, so a compiler that warns about unhandled enumerators can point out a
    // new ThemeID without a case.
    switch (id)
    {
    case ThemeID::emberNight:
        return emberNight();
    case ThemeID::harborDusk:
        return harborDusk();
    case ThemeID::amberInk:
        return amberInk();
    case ThemeID::glacierDrift:
        return glacierDrift();
    case ThemeID::plumShadow:
        return plumShadow();
    case ThemeID::foundrySteel:
        return foundrySteel();
    case ThemeID::midnightSignal:
        return midnightSignal();
    case ThemeID::paperLantern:
        return paperLantern();
    }
    // Reached by values that are no enumerator, such as 2, which the enum's fixed underlying type
    // allows.
    return emberNight();
}
