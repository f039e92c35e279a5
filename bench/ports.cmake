# Reception speed of the serial and UDP ports against bare reads of the same devices.
add_executable(bench_serial ${CMAKE_CURRENT_LIST_DIR}/bench_serial.cpp)
target_link_libraries(bench_serial PRIVATE quindra_ports quindra_bench_alloc benchmark::benchmark)
add_executable(bench_udp ${CMAKE_CURRENT_LIST_DIR}/bench_udp.cpp)
target_link_libraries(bench_udp PRIVATE quindra_ports benchmark::benchmark)
# Capture while the serial stream runs, and replay as fast as possible.
add_executable(bench_capture ${CMAKE_CURRENT_LIST_DIR}/bench_capture.cpp)
target_link_libraries(bench_capture PRIVATE quindra_ports benchmark::benchmark)
