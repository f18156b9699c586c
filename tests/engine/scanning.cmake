# Single-file scan and report, folder walk, heuristic chain, icon heuristic, hidden items, healing.
delmo_native_test(scan_core_test SOURCES scan_core_test.cpp LIBS delmo_engine_core)
delmo_wine_test(scan_test
  SOURCES scan_file_test.cpp scan_walk_test.cpp scan_heal_test.cpp
  LIBS delmo_engine)
delmo_wine_test(scan_drive_test SOURCES scan_drive_test.cpp LIBS delmo_engine REMOVABLE_DRIVE)
