/* The fuzz build's own copy of the stb image and Vorbis decoders, compiled from the
   Debian headers with the fuzz instrumentation: the engine links Debian's prebuilt
   libstb, which has none, so the fuzzer would see nothing of what happens inside the
   decoders. The copies here take the place of the shared library's (the executable's
   definitions win), with the same API. Only the fuzz build uses this file. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>
