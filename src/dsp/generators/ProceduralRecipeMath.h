#pragma once

#include <cmath>
#include <cstdint>

// Single-precision building blocks of the built-in procedural tables. Every operation is
// written out in float so the tables come out the same wherever they are built (the
// project never compiles with -ffast-math).
namespace ProceduralRecipeMath
{
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr int kFrameSize = 2048;
inline constexpr float kDt = 1.0f / 2048.0f; // PolyBLEP width: one sample of a frame

// sin (2 pi x), x in cycles, evaluated as sinf ((x + x) * pi).
inline float sin2pi (float x) noexcept
{
    return std::sin ((x + x) * kPi);
}

// PolyBLEP correction for a step at phase 0; applies to any p, negative ones included.
inline float blep (float p) noexcept
{
    if (p < kDt)
    {
        const float u = p * 2048.0f;
        return 2.0f * u - u * u - 1.0f;
    }
    if (p > 1.0f - kDt)
    {
        const float u = (p - 1.0f) * 2048.0f;
        return u * u + 2.0f * u + 1.0f;
    }
    return 0.0f;
}

inline float saw (float p) noexcept
{
    return 2.0f * p - 1.0f - blep (p);
}

// Fractional part keeping the sign of x.
inline float frac (float x) noexcept
{
    return x - std::trunc (x);
}

// Fractional part in [0, 1).
inline float wrap (float x) noexcept
{
    return x - std::floor (x);
}

inline float clamp (float x, float lo, float hi) noexcept
{
    return x < lo ? lo : (x > hi ? hi : x);
}

// Position of sample i within a frame, i / 2048.
inline float framePosition (int i) noexcept
{
    return (float)i * kDt;
}

class XorShift32
{
public:
    explicit XorShift32 (uint32_t seed) noexcept : state (seed) {}

    // Steps the generator and returns its uniform value in [0, 1).
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float)(state & 0x7FFFFFFFu) * 4.6566129e-10f; // 2^-31
    }

private:
    uint32_t state;
};

// A biquad designed at the fixed rate of 44100 Hz, run in transposed direct form II.
class Biquad
{
public:
    // divisor: the d of alpha = sin (w) / d, i.e. 2Q.
    static Biquad bandPass (float frequency, float divisor) noexcept
    {
        const Design d (frequency, divisor);
        return Biquad (d.alpha / d.a0, 0.0f, -d.alpha / d.a0, -2.0f * d.cosine / d.a0, (1.0f - d.alpha) / d.a0);
    }

    static Biquad allPass (float frequency, float divisor) noexcept
    {
        const Design d (frequency, divisor);
        return Biquad ((1.0f - d.alpha) / d.a0, -2.0f * d.cosine / d.a0, 1.0f, -2.0f * d.cosine / d.a0,
                       (1.0f - d.alpha) / d.a0);
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

private:
    struct Design
    {
        Design (float frequency, float divisor) noexcept
        {
            const float w = frequency * kTwoPi / 44100.0f;
            alpha = std::sin (w) / divisor;
            cosine = std::cos (w);
            a0 = 1.0f + alpha;
        }
        float alpha;
        float cosine;
        float a0;
    };

    Biquad (float b0In, float b1In, float b2In, float a1In, float a2In) noexcept
        : b0 (b0In), b1 (b1In), b2 (b2In), a1 (a1In), a2 (a2In)
    {
    }

    float b0, b1, b2, a1, a2;
    float s1 = 0.0f;
    float s2 = 0.0f;
};
} // namespace ProceduralRecipeMath
