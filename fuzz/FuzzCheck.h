#pragma once
// What the fuzz targets share: a check that aborts (so that libFuzzer and the replay
// test both report it with the input) when a property of a parser does not hold.

#include <cstdio>
#include <cstdlib>

#define HV_FUZZ_CHECK(cond)                                                         \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
