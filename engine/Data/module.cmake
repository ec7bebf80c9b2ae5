find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC nlohmann_json::nlohmann_json OpenSSL::Crypto ZLIB::ZLIB)
