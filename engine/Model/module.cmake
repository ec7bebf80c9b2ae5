# glTF 2.0 import on tinygltf (header-only, its implementation compiled once in
# TinyGltfImpl.cpp) and draco for KHR_draco_mesh_compression (GltfDraco.cpp). Both
# stay private: no public header of engine/Model includes them.
find_package(draco REQUIRED CONFIG)
find_path(HV_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
target_link_libraries(${HV_TARGET} PRIVATE draco::draco)
target_link_libraries(${HV_TARGET} PRIVATE nlohmann_json::nlohmann_json)
target_include_directories(${HV_TARGET} PRIVATE ${HV_TINYGLTF_INCLUDE})
# The implementation unit defines tinygltf's implementation macro before its include,
# which a batch that read the header first would skip.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/TinyGltfImpl.cpp TARGET_DIRECTORY ${HV_TARGET}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
