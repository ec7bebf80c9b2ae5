# Video pictures and sound on FFmpeg's libraries (libavformat, libavcodec, libswscale,
# libswresample), in a shared module of their own (VideoDecoderModule.h): VideoCodecs.cpp
# is its one source, and no program links FFmpeg. The module takes the engine's
# functions from the program, which exports them to it (WebView/module.cmake).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
add_library(hv_video_decoder MODULE ${CMAKE_CURRENT_LIST_DIR}/VideoCodecs.cpp)
target_include_directories(hv_video_decoder PRIVATE $<TARGET_PROPERTY:engine,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(hv_video_decoder PRIVATE hv_options fmt::fmt PkgConfig::HV_FFMPEG)
# Beside the programs, where the decoder looks first.
set_target_properties(hv_video_decoder PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} PREFIX lib)
add_dependencies(${HV_TARGET} hv_video_decoder)
