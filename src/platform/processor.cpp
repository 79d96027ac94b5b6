// The processor's features, from the C library's record of them where g++ reads its header (a C
// header that clang++ does not take), else from the compiler's own question to the processor.
#include "platform/processor.h"

#if defined(TOLLIX_X86) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#if defined(CPU_FEATURE_ACTIVE)
#define TOLLIX_LIBC_CPU_FEATURES 1
#endif
#endif

namespace tollix {

namespace {

bool AskProcessor() {
#if defined(TOLLIX_LIBC_CPU_FEATURES)
  // What the C library found at start: asking the processor again costs a start-up as much as the
  // rest of the choice, more in a virtual machine, where each question traps.
  return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2);
#elif defined(TOLLIX_X86)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

}  // namespace

bool ProcessorHasAvx2() {
  static const bool has = AskProcessor();
  return has;
}

}  // namespace tollix
