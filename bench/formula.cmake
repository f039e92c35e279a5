# Formula evaluation speed and allocations per evaluation.
add_executable(bench_formula ${CMAKE_CURRENT_LIST_DIR}/bench_formula.cpp)
target_link_libraries(bench_formula PRIVATE quindra_formula quindra_bench_alloc benchmark::benchmark)
