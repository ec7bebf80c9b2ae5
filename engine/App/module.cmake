# The desktop window on SDL2, private: only SdlWindow.cpp includes SDL.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(${HV_TARGET} PRIVATE SDL2::SDL2)
