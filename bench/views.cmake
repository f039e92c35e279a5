# The terminal and console under load: decode rate with the terminal showing the port, and the
# GUI thread's longest stall while the console takes 100,000 lines per second.
add_executable(bench_views ${CMAKE_CURRENT_LIST_DIR}/bench_views.cpp)
target_link_libraries(bench_views PRIVATE quindra_views benchmark::benchmark)
