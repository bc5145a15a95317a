#pragma once
// Tests that hand a signalling NaN over as a double. The 32-bit mingw-w64 build of the
// tests copies a double argument through the x87 unit (fldl, fstpl), which quiets it
// before the code under test sees it, so there such a test is disabled: GoogleTest
// lists it as not run, with its name. (A skip would say why as well, but under
// qemu-i386 and 32-bit Wine a test program of that build ends at the first message
// of a skip or failure.) The i686 Linux build runs these tests.
#if defined(_WIN32) && defined(__i386__)
#define ROVNICE_HANDS_OVER_A_SIGNALLING_NAN(test_name) DISABLED_##test_name
#else
#define ROVNICE_HANDS_OVER_A_SIGNALLING_NAN(test_name) test_name
#endif
