#pragma once

// How a knob asks for its drop-target ring while a modulation source is dragged over it.
struct ModulationVisualState
{
    bool highlighted = false; // a source is over the knob
    bool enabled = false;     // the knob is enabled
};
