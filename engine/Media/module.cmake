# Video pictures and sound on FFmpeg's libraries (libavformat, libavcodec, libswscale,
# libswresample), linked privately: only VideoDecoder.cpp includes them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(${HV_TARGET} PRIVATE PkgConfig::HV_FFMPEG)
