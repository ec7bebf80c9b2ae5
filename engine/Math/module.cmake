# GLM is header-only; its imported target carries the include path.
find_package(glm REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC glm::glm)
