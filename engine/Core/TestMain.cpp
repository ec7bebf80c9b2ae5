// The main of every test binary (cmake/HvTargets.cmake): GoogleTest and GoogleMock
// inside a private data root, so that no test touches the user's files and the test
// processes that ctest runs side by side share none.

#include "engine/Storage/TestDataRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Sanitizer builds: LeakSanitizer's tracking of dynamic TLS blocks makes its tracer
// crash now and then at exit in processes that loaded the GL driver (it reads thread
// TLS of dlopen'd modules); without it, the leak check itself is unchanged. Options
// given in ASAN_OPTIONS still win.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  int result = 0;
  {
    engine::testing::TestDataRoot root;
    result = RUN_ALL_TESTS();
  }
  return result;
}
