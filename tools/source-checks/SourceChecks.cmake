# The source checks of tools/source-checks/check-sources as ctest tests: the tree
# itself, and the checker against its fixture (each kind of finding caught, each
# allowlist's stale entries reported).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(hv_source_checks ${CMAKE_CURRENT_LIST_DIR}/check-sources)
add_test(NAME SourceChecks.Tree COMMAND Python3::Interpreter ${hv_source_checks} --root ${CMAKE_SOURCE_DIR})
add_test(NAME SourceChecks.CatchesEachKind COMMAND Python3::Interpreter ${hv_source_checks} --self-test)
