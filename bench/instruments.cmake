add_executable(bench_instruments bench_instruments.cpp)
target_link_libraries(bench_instruments PRIVATE quindra_instruments quindra_bench_alloc benchmark::benchmark)
# A remote label under a flood of string frames through a real UDP port: how busy the GUI is.
add_executable(bench_remote_label ${CMAKE_CURRENT_LIST_DIR}/bench_remote_label.cpp)
target_link_libraries(bench_remote_label PRIVATE quindra_instruments quindra_ports
  benchmark::benchmark)
# Forwarding by an in/out channel between two loopback UDP ports.
add_executable(bench_inout bench_inout.cpp)
target_link_libraries(bench_inout PRIVATE quindra_instruments quindra_ports benchmark::benchmark)

add_executable(bench_charts bench_charts.cpp)
target_link_libraries(bench_charts PRIVATE quindra_instruments benchmark::benchmark)
