# The OpenGL renderer: libepoxy loads GL and EGL at run time (offscreen on Mesa's
# surfaceless platform). Private: no public header includes GL or EGL.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(${HV_TARGET} PRIVATE PkgConfig::HV_EPOXY ${CMAKE_DL_LIBS})
