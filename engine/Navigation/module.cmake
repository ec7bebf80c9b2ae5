# Navigation meshes on Recast (build) and Detour (queries), Debian's librecast-dev.
# Private: no public header of engine/Navigation includes them.
find_path(HV_RECAST_INCLUDE recastnavigation/Recast.h REQUIRED)
find_library(HV_RECAST_LIB Recast REQUIRED)
find_library(HV_DETOUR_LIB Detour REQUIRED)
target_include_directories(${HV_TARGET} PRIVATE ${HV_RECAST_INCLUDE}/recastnavigation)
target_link_libraries(${HV_TARGET} PRIVATE ${HV_DETOUR_LIB} ${HV_RECAST_LIB})
