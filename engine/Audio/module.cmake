# Ogg Vorbis decoding comes from Debian's prebuilt stb library (the header is used
# with STB_VORBIS_HEADER_ONLY), MP3 decoding from libmpg123.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_AUDIO_STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HV_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(${HV_TARGET} PUBLIC PkgConfig::HV_AUDIO_STB PkgConfig::HV_MPG123)

# Sound output on SDL2's audio, private: only SdlAudioOutputDevice.cpp includes SDL.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(${HV_TARGET} PRIVATE SDL2::SDL2)
target_link_libraries(${HV_TARGET} PRIVATE ${CMAKE_DL_LIBS})
