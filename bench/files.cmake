# Loading and saving a large project.
add_executable(bench_files ${CMAKE_CURRENT_LIST_DIR}/bench_files.cpp)
target_link_libraries(bench_files PRIVATE quindra_files quindra_bench_alloc benchmark::benchmark)
target_include_directories(bench_files PRIVATE ${PROJECT_SOURCE_DIR}/tests)
