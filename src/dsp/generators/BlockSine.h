#pragma once

// The sine of many float arguments at once, for recipes that sum long banks of sines: a
// quadrant reduction in three parts of pi / 2 and short polynomials of the sine and cosine, all
// in float, four lanes at a time where the machine has SSE2. A value is within two float steps
// of libm's sinf (which itself differs by one between CPUs) and comes out bit for bit the same
// on every machine and in every lane. Any thread; never allocates.
namespace ORLUNE::Generators::BlockSine
{
// Magnitudes below this are reduced accurately.
inline constexpr float kReducedLimit = 8192.0f;

// out[i] = sin (in[i]) for i < count; out and in must not overlap. Each value depends on its
// argument alone; one of magnitude kReducedLimit or more, or one that is not finite, is
// std::sin's.
void of (const float* in, float* out, int count) noexcept;

// The value `of` gives one argument.
float of (float x) noexcept;
} // namespace ORLUNE::Generators::BlockSine
