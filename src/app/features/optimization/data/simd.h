#pragma once

// SSE2 is part of every x86-64 target; elsewhere the scanners use plain loops.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define QUORVEL_HAVE_SSE2 1
#else
#define QUORVEL_HAVE_SSE2 0
#endif

#include <bit>
