# Desktop notifications go to the session's notification daemon over D-Bus.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HV_DBUS REQUIRED IMPORTED_TARGET dbus-1)
target_link_libraries(${HV_TARGET} PRIVATE PkgConfig::HV_DBUS)
