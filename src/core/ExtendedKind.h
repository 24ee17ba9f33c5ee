#pragma once
// Which type computes the program's extended arithmetic in this build: the
// x87 long double on x86 unless the build asks for the software type
// (PITCHMOMENT_SOFT_EXTENDED), the software type everywhere else.

#if (defined(__i386__) || defined(__x86_64__)) && !defined(PITCHMOMENT_SOFT_EXTENDED)
#define PITCHMOMENT_X87_EXTENDED 1
#endif
