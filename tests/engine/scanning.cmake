# Single-file scan and report, folder walk, heuristic chain, icon heuristic, hidden items, healing.
delmo_native_test(scan_core_test SOURCES scan_core_test.cpp core/scan_pe_icons_test.cpp LIBS delmo_engine_core)
delmo_wine_test(scan_test
  SOURCES scan_file_test.cpp scan_walk_test.cpp scan_heal_test.cpp scan_listed_names_test.cpp
          code_page_upper_test.cpp
  LIBS delmo_engine)
# Once more under locales of other code pages, single- and double-byte.
delmo_wine_test(scan_drive_test SOURCES scan_drive_test.cpp LIBS delmo_engine REMOVABLE_DRIVE
  LOCALES tr_TR.UTF-8 ja_JP.UTF-8)
# The icon step: program files read through their resources against the shell's extractor.
if(NOT DELMO_NATIVE)
  include(fixtures/icon_fixtures.cmake)
endif()
delmo_wine_test(scan_icon_test SOURCES scan_icon_test.cpp LIBS delmo_engine)
if(TARGET scan_icon_test)
  add_dependencies(scan_icon_test icon_program large_icon_program)
endif()
