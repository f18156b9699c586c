# Native process layer, services, process and module scan.
delmo_native_test(system_process_core_test
  SOURCES process_core_test.cpp
  LIBS delmo_system_core)

if(NOT DELMO_NATIVE)
  # Programs the tests run: a child with two threads, the DLL it may load, a service.
  add_executable(delmo_fixture_child fixtures/child.cpp)
  target_include_directories(delmo_fixture_child PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(delmo_fixture_child PRIVATE -municode)
  add_library(delmo_fixture_module SHARED fixtures/module.cpp)
  set_target_properties(delmo_fixture_module PROPERTIES PREFIX "")
  add_executable(delmo_fixture_service fixtures/service.cpp)
  target_link_libraries(delmo_fixture_service PRIVATE advapi32)
  target_link_options(delmo_fixture_service PRIVATE -municode)

  add_library(delmo_process_test_child STATIC process_test_child.cpp)
  target_include_directories(delmo_process_test_child PUBLIC ${PROJECT_SOURCE_DIR})
  add_dependencies(delmo_process_test_child delmo_fixture_child delmo_fixture_module
                   delmo_fixture_service)
  add_library(delmo_system_scan_fixture STATIC process_scan_fixture.cpp)
  target_link_libraries(delmo_system_scan_fixture PUBLIC delmo_system GTest::gtest)
endif()

# The layer against live children and over a fake ntdll table.
delmo_wine_test(system_process_layer_test
  SOURCES process_layer_test.cpp process_fake_nt_test.cpp
  LIBS delmo_system delmo_process_test_child)

# Services and the process scan change the prefix (services created, processes killed).
delmo_wine_test(system_process_scan_test
  SOURCES process_scan_test.cpp service_scan_test.cpp
  LIBS delmo_system delmo_system_scan_fixture delmo_process_test_child
  PRIVATE_PREFIX)

# The start-up's scans on a machine as busy as a user's (many services and processes).
delmo_wine_test(system_startup_busy_test
  SOURCES startup_busy_test.cpp
  LIBS delmo_system delmo_system_scan_fixture delmo_process_test_child
  PRIVATE_PREFIX)
