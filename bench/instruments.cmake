add_executable(bench_instruments bench_instruments.cpp)
target_link_libraries(bench_instruments PRIVATE quindra_instruments quindra_bench_alloc benchmark::benchmark)
# Forwarding by an in/out channel between two loopback UDP ports.
add_executable(bench_inout bench_inout.cpp)
target_link_libraries(bench_inout PRIVATE quindra_instruments quindra_ports benchmark::benchmark)
