#pragma once

#include "processor/layout/LayoutBuilder.h"

// The families of the parameter layout, each appending its parameters to the builder in
// creation order. The layout calls them in the order below; that order is the parameter
// index order and part of the stored sound format, so new families only ever go last.
namespace orlune::layout
{
inline constexpr int kNumParameters = 2139;

void addOscillatorParameters (LayoutBuilder&);             // core, mutation SMF, ZOZ flux
void addSourceMixerAndEnvelopeParameters (LayoutBuilder&); // mixer, four envelopes, MSEG times
void addFilterParameters (LayoutBuilder&);
void addLfoParameters (LayoutBuilder&);
void addArpeggiatorParameters (LayoutBuilder&);
void addModulationSlotParameters (LayoutBuilder&); // source, destination, depth of 32 slots
void addLegacyFxParameters (LayoutBuilder&);       // the global FX of nine module types
void addFxLaneParameters (LayoutBuilder&);         // lanes 0..7, ten module types each
void addGlobalParameters (LayoutBuilder&);         // voices, master, visualisation, macros, Delta, FM, sync
void addSampleAndGrainParameters (LayoutBuilder&);
void addModulationGrainDestinationParameters (LayoutBuilder&);
void addOrluneEQLaneParameters (LayoutBuilder&); // lanes 0..7
void addModulationEQDestinationParameters (LayoutBuilder&);
} // namespace orlune::layout
