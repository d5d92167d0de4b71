#pragma once

// For the kernel files only, after <hwy/highway.h> under HWY_ONCE: the table of a kernel
// function's builds, indexed by SimdTargets::Build. A build Highway did not compile stays
// empty; SimdTargets never picks it.
#include "dsp/voice/SimdTargets.h"

#if HWY_TARGETS & HWY_AVX3
#define ORLUNE_SIMD_AVX3(fn) &N_AVX3::fn
#else
#define ORLUNE_SIMD_AVX3(fn) nullptr
#endif
#if HWY_TARGETS & HWY_AVX2
#define ORLUNE_SIMD_AVX2(fn) &N_AVX2::fn
#else
#define ORLUNE_SIMD_AVX2(fn) nullptr
#endif
#if HWY_TARGETS & HWY_SSE4
#define ORLUNE_SIMD_SSE4(fn) &N_SSE4::fn
#else
#define ORLUNE_SIMD_SSE4(fn) nullptr
#endif

#define ORLUNE_SIMD_BUILDS(fn)                                                                                        \
    {                                                                                                                  \
        ORLUNE_SIMD_AVX3 (fn), ORLUNE_SIMD_AVX2 (fn), ORLUNE_SIMD_SSE4 (fn), &HWY_STATIC_DISPATCH (fn)                 \
    }
