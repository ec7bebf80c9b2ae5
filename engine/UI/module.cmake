# Text metrics from real fonts: FreeType for glyphs, fontconfig to find the font files.
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC Freetype::Freetype Fontconfig::Fontconfig)
