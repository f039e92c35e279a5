# Reception speed of the serial, UDP and TCP ports against bare reads of the same devices.
add_executable(bench_serial ${CMAKE_CURRENT_LIST_DIR}/bench_serial.cpp)
target_link_libraries(bench_serial PRIVATE quindra_ports quindra_bench_alloc benchmark::benchmark)
add_executable(bench_udp ${CMAKE_CURRENT_LIST_DIR}/bench_udp.cpp)
target_link_libraries(bench_udp PRIVATE quindra_ports benchmark::benchmark)
# MQTT ports through a local mosquitto against a bare libmosquitto subscriber.
add_executable(bench_mqtt ${CMAKE_CURRENT_LIST_DIR}/bench_mqtt.cpp)
target_include_directories(bench_mqtt PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_mqtt PRIVATE quindra_ports PkgConfig::Mosquitto benchmark::benchmark)
add_executable(bench_tcp ${CMAKE_CURRENT_LIST_DIR}/bench_tcp.cpp)
target_link_libraries(bench_tcp PRIVATE quindra_ports benchmark::benchmark)
# Capture while the serial stream runs, and replay as fast as possible.
add_executable(bench_capture ${CMAKE_CURRENT_LIST_DIR}/bench_capture.cpp)
target_link_libraries(bench_capture PRIVATE quindra_ports benchmark::benchmark)
# Faults for minutes: the broker killed and started again beside a UDP feed; values lost
# outside the outages are counted. Not a Google Benchmark: it runs for wall-clock minutes.
add_executable(bench_faults ${CMAKE_CURRENT_LIST_DIR}/bench_faults.cpp)
target_include_directories(bench_faults PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_faults PRIVATE quindra_ports PkgConfig::Mosquitto)
