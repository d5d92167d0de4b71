#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The numeric id of a palette. The registry's rows use 0, 1 and 3 to 8; 2 survives only in
// old settings and stands for emberNight. Values outside the list are legal inputs to the
// lookups (they find nothing) and to makeTheme (it returns the emberNight palette).
enum class ThemeID : std::int32_t
{
    emberNight = 0,
    harborDusk = 1,
    amberInk = 3,
    glacierDrift = 4,
    plumShadow = 5,
    foundrySteel = 6,
    midnightSignal = 7,
    paperLantern = 8,
};

// A theme's 26 colours. The slot order is part of the contract: look-and-feels and the
// material builder address slots by position (operator[]), everything else by name.
struct Theme
{
    static constexpr int numSlots = 26;

    juce::Colour accent;               // 0  main accent: combo outline and arrow, highlights
    juce::Colour background;           // 1  window background
    juce::Colour panel;                // 2  panel surface, a step above the background
    juce::Colour controlSurface;       // 3  knob and control body
    juce::Colour inset;                // 4  recessed fields: text editors, slider text boxes
    juce::Colour text;                 // 5  primary text
    juce::Colour titleText;            // 6  titles
    juce::Colour outline;              // 7  outlines and rails
    juce::Colour thumb;                // 8  slider thumb, the control indicator
    juce::Colour accentStrong;         // 9  stronger accent
    juce::Colour hairline;             // 10 faint neutral line
    juce::Colour glow;                 // 11 brighter companion of the accent
    juce::Colour secondaryAccentDim;   // 12 secondary accent, about 40 % opacity
    juce::Colour textMuted;            // 13 muted text, about 70 %
    juce::Colour textFaint;            // 14 faint text, about 30 %
    juce::Colour secondaryAccent;      // 15 secondary accent, about 80 %
    juce::Colour secondaryAccentFaint; // 16 secondary accent, about 30 %
    juce::Colour displayAccent;        // 17 display screens, oscillator traces
    juce::Colour contrastAccent;       // 18 contrasting hue
    juce::Colour inkStrong;            // 19 neutral foreground at 60 %
    juce::Colour inkFaint;             // 20 neutral foreground at 15 %
    juce::Colour accentLight;          // 21 light tint of the accent
    juce::Colour signalBlue;           // 22
    juce::Colour signalGreen;          // 23
    juce::Colour signalAmber;          // 24
    juce::Colour signalMagenta;        // 25

    // Slot by position, 0 to numSlots - 1.
    juce::Colour& operator[] (int slot) noexcept;
    const juce::Colour& operator[] (int slot) const noexcept;

    // The slot's member name ("accent" ... "signalMagenta").
    static const char* slotName (int slot) noexcept;

    bool operator== (const Theme&) const = default;
};

// The palette of a ThemeID; any id without a palette of its own (2, 42 ...) gets
// emberNight's. Pure; any thread.
Theme makeTheme (ThemeID id);
