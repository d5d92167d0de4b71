#include "dsp/generators/BlockSine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ORLUNE::Generators::BlockSine
{
namespace
{
constexpr float kTwoOverPi = 0.636619772f;
// pi / 2 in three parts; q times each of the first two is exact for the quadrants of
// arguments below kReducedLimit.
constexpr float kHalfPi1 = 1.5703125f;
constexpr float kHalfPi2 = 4.837512969970703125e-4f;
constexpr float kHalfPi3 = 7.54978995489188216e-8f;
// Adding and removing 1.5 * 2^23 rounds to the nearest integer and leaves it in the low bits.
constexpr float kRoundingShift = 12582912.0f;

// Minimax polynomials on |r| <= pi / 4: sin r = r + r^3 (s1 + z (s2 + z s3)), cos r = 1 - z / 2
// + z^2 (c1 + z (c2 + z c3)), z = r^2.
constexpr float kS1 = -1.6666654611e-1f, kS2 = 8.3321608736e-3f, kS3 = -1.9515295891e-4f;
constexpr float kC1 = 4.166664568298827e-2f, kC2 = -1.388731625493765e-3f, kC3 = 2.443315711809948e-5f;

#if defined(__SSE2__)
// The operations of ofReduced, four lanes at a time.
inline __m128 sineOfFour (__m128 x) noexcept
{
    const __m128 shifted = _mm_add_ps (_mm_mul_ps (x, _mm_set1_ps (kTwoOverPi)), _mm_set1_ps (kRoundingShift));
    const __m128 q = _mm_sub_ps (shifted, _mm_set1_ps (kRoundingShift));
    __m128 r = _mm_sub_ps (x, _mm_mul_ps (q, _mm_set1_ps (kHalfPi1)));
    r = _mm_sub_ps (r, _mm_mul_ps (q, _mm_set1_ps (kHalfPi2)));
    r = _mm_sub_ps (r, _mm_mul_ps (q, _mm_set1_ps (kHalfPi3)));
    const __m128 z = _mm_mul_ps (r, r);

    __m128 sp = _mm_add_ps (_mm_set1_ps (kS2), _mm_mul_ps (z, _mm_set1_ps (kS3)));
    sp = _mm_add_ps (_mm_set1_ps (kS1), _mm_mul_ps (z, sp));
    const __m128 sine = _mm_add_ps (r, _mm_mul_ps (_mm_mul_ps (r, z), sp));
    __m128 cp = _mm_add_ps (_mm_set1_ps (kC2), _mm_mul_ps (z, _mm_set1_ps (kC3)));
    cp = _mm_add_ps (_mm_set1_ps (kC1), _mm_mul_ps (z, cp));
    const __m128 cosine = _mm_add_ps (_mm_sub_ps (_mm_set1_ps (1.0f), _mm_mul_ps (z, _mm_set1_ps (0.5f))),
                                      _mm_mul_ps (_mm_mul_ps (z, z), cp));

    const __m128i quadrant = _mm_castps_si128 (shifted);
    const __m128 odd = _mm_castsi128_ps (_mm_sub_epi32 (_mm_setzero_si128(), _mm_and_si128 (quadrant, _mm_set1_epi32 (1))));
    const __m128 value = _mm_or_ps (_mm_and_ps (odd, cosine), _mm_andnot_ps (odd, sine));
    const __m128 sign = _mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (quadrant, _mm_set1_epi32 (2)), 30));
    return _mm_xor_ps (value, sign);
}
#endif

float ofReduced (float x) noexcept
{
    const float shifted = x * kTwoOverPi + kRoundingShift;
    const float q = shifted - kRoundingShift;
    float r = x - q * kHalfPi1;
    r = r - q * kHalfPi2;
    r = r - q * kHalfPi3;
    const float z = r * r;
    const float sine = r + r * z * (kS1 + z * (kS2 + z * kS3));
    const float cosine = (1.0f - z * 0.5f) + z * z * (kC1 + z * (kC2 + z * kC3));

    std::uint32_t quadrant;
    std::memcpy (&quadrant, &shifted, sizeof quadrant);
    const float value = (quadrant & 1u) != 0 ? cosine : sine;
    return (quadrant & 2u) != 0 ? -value : value;
}

bool isReducible (float x) noexcept
{
    return std::abs (x) < kReducedLimit; // false for NaN
}
} // namespace

float of (float x) noexcept
{
    return isReducible (x) ? ofReduced (x) : std::sin (x);
}

void of (const float* in, float* out, int count) noexcept
{
    // The reduced values are written while the arguments are checked; the rare argument that
    // fails the check is evaluated again.
    bool reducible = true;
    int i = 0;
#if defined(__SSE2__)
    __m128 inRange = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    for (; i + 4 <= count; i += 4)
    {
        const __m128 x = _mm_loadu_ps (in + i);
        inRange = _mm_and_ps (inRange, _mm_cmplt_ps (_mm_and_ps (x, magnitude), _mm_set1_ps (kReducedLimit)));
        _mm_storeu_ps (out + i, sineOfFour (x));
    }
    reducible = _mm_movemask_ps (inRange) == 0xf;
#endif
    for (; i < count; ++i)
    {
        const float x = in[i];
        reducible = reducible && isReducible (x);
        out[i] = ofReduced (x);
    }
    if (!reducible)
        for (i = 0; i < count; ++i)
            if (!isReducible (in[i]))
                out[i] = std::sin (in[i]);
}
} // namespace ORLUNE::Generators::BlockSine
