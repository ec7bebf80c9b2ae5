# Catalogs and the json loader parse with nlohmann-json.
find_package(nlohmann_json 3.11 REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC nlohmann_json::nlohmann_json)
