find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC spdlog::spdlog fmt::fmt Threads::Threads)
# Stack traces with symbol names and source lines, from the prebuilt backtrace backend.
target_compile_definitions(${HV_TARGET} PUBLIC BOOST_STACKTRACE_LINK)
target_link_libraries(${HV_TARGET} PUBLIC boost_stacktrace_backtrace ${CMAKE_DL_LIBS})
