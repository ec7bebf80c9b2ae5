// The main of every test binary (cmake/HvTargets.cmake): GoogleTest and GoogleMock
// inside a private data root, so that no test touches the user's files and the test
// processes that ctest runs side by side share none.

#include "engine/Storage/TestDataRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  int result = 0;
  {
    engine::testing::TestDataRoot root;
    result = RUN_ALL_TESTS();
  }
  return result;
}
