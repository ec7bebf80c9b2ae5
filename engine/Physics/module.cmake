# Physics on Bullet. Private: only the world's own sources include Bullet's headers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(${HV_TARGET} PRIVATE PkgConfig::HV_BULLET)
