# GIF frames on giflib, and SVG on librsvg in a shared module of its own
# (SvgRasterizerModule.h): SvgRendering.cpp is its one source, and no program links
# librsvg, glib or cairo, nor maps them at its start. The module takes the engine's
# functions from the program, which exports them to it (WebView/module.cmake).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(HV_RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
target_link_libraries(${HV_TARGET} PUBLIC PkgConfig::HV_GIF)
add_library(hv_svg_rasterizer MODULE ${CMAKE_CURRENT_LIST_DIR}/SvgRendering.cpp)
target_include_directories(hv_svg_rasterizer PRIVATE $<TARGET_PROPERTY:engine,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(hv_svg_rasterizer PRIVATE hv_options fmt::fmt PkgConfig::HV_RSVG)
# Beside the programs, where RasterizeSvg looks first.
set_target_properties(hv_svg_rasterizer PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} PREFIX lib)
add_dependencies(${HV_TARGET} hv_svg_rasterizer)
# The program that draws one outside document under a work budget (RasterizeSvgWithin),
# beside the programs that start it.
add_executable(hv-svg-draw ${CMAKE_CURRENT_LIST_DIR}/SvgDrawingProgram.cpp)
target_link_libraries(hv-svg-draw PRIVATE engine hv_options)
