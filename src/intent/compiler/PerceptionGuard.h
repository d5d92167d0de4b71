#pragma once

namespace ORLUNE::Perception
{
struct WavetableBehaviorModel;
}

namespace orlune::intent
{
struct OrluneIntentSpec;

// How harsh, how trustworthy and how close to a prompt a wavetable's behaviour model is:
// the measures behind the write path's perception guard. Pure functions; any thread.

// Perceived harshness (0..1) of the table at position 0..1, from the position curve when it
// is authoritative and valid, else from the aggregate; 0 without an available model.
float harshnessAt (const ORLUNE::Perception::WavetableBehaviorModel* model, float position) noexcept;

// How far the guard may act on the model (0..1); a curve that is not authoritative counts
// at 0.55 of the aggregate confidence; 0 without an available model.
float modelTrust (const ORLUNE::Perception::WavetableBehaviorModel* model) noexcept;

// Perceptual distance of a table from the prompt's brightness, roughness and flatness wishes;
// smaller is closer. Low confidence adds to it.
float tableDistance (const ORLUNE::Perception::WavetableBehaviorModel& model, const OrluneIntentSpec& spec) noexcept;
} // namespace orlune::intent
