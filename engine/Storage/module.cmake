find_package(SQLite3 REQUIRED)
target_link_libraries(${HV_TARGET} PUBLIC SQLite::SQLite3)
