# Start-up time of the real program and its resident memory, measured on child processes.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE
  QUINDRA_EXE="$<TARGET_FILE:quindra>"
  QUINDRA_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(bench_startup quindra)
# CPU time per value and lost values of the real program on a UDP dashboard, as a child process.
add_executable(bench_dashboard ${CMAKE_CURRENT_LIST_DIR}/bench_dashboard.cpp)
target_link_libraries(bench_dashboard PRIVATE benchmark::benchmark)
target_compile_definitions(bench_dashboard PRIVATE QUINDRA_EXE="$<TARGET_FILE:quindra>")
add_dependencies(bench_dashboard quindra)
# GUI-thread load of a live view of 400 gauges and bar graphs at a given refresh interval.
add_executable(bench_live_view ${CMAKE_CURRENT_LIST_DIR}/bench_live_view.cpp)
target_link_libraries(bench_live_view PRIVATE benchmark::benchmark)
target_compile_definitions(bench_live_view PRIVATE QUINDRA_EXE="$<TARGET_FILE:quindra>")
add_dependencies(bench_live_view quindra)
