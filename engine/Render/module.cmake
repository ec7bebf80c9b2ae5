# Image decode, encode and resize come from Debian's prebuilt stb library, so no
# source file of ours carries the stb implementations (other modules may use stb too).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(${HV_TARGET} PUBLIC PkgConfig::HV_STB)
