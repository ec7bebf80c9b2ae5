# GIF frames on giflib and SVG on librsvg. librsvg is linked privately: its glib and
# cairo include paths stay out of everything that includes the engine's headers (only
# SvgRasterizer.cpp includes librsvg).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(HV_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
target_link_libraries(${HV_TARGET} PUBLIC PkgConfig::HV_GIF PRIVATE PkgConfig::HV_RSVG)
# The program that draws one outside document under a work budget (RasterizeSvgWithin),
# beside the programs that start it.
add_executable(hv-svg-draw ${CMAKE_CURRENT_LIST_DIR}/SvgDrawingProgram.cpp)
target_link_libraries(hv-svg-draw PRIVATE engine hv_options)
