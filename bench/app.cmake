# The real program through its window: scan, start-up and stop latency (tools/bench runs it with
# E: mapped as a removable drive).
delmo_bench(bench_app_gui SOURCES app_gui.cpp scan_tree.cpp LIBS delmo_testsupport delmo_engine WINE)
if(TARGET bench_app_gui)
  add_executable(bench_min_window WIN32 min_window.cpp)
  target_link_options(bench_min_window PRIVATE -municode)
  set_target_properties(bench_min_window PROPERTIES OUTPUT_NAME min_window
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/helpers)
  add_dependencies(bench_app_gui bench_min_window delmo_antivirus)
endif()
# FIX All over many rows and one quarantine beside many entries, at two sizes each.
delmo_bench(bench_fix_growth SOURCES fix_growth.cpp LIBS delmo_app delmo_resources delmo_testsupport WINE)
