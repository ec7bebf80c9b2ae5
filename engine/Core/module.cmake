find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC spdlog::spdlog fmt::fmt Threads::Threads)
