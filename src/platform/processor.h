// What the processor offers the load's vector code: TOLLIX_X86 at compile time, AVX2 at run time.
// The one definition of both; every file with x86 vector code includes this header first.
#pragma once

// An x86 build with SSE2 (every x86-64 build): the AVX2 code is compiled in, to run where the
// processor has AVX2.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define TOLLIX_X86 1
#endif

namespace tollix {

// True where the processor runs AVX2, BMI1 and BMI2 code; always false where TOLLIX_X86 is not
// defined. Asked once and kept.
bool ProcessorHasAvx2();

}  // namespace tollix
