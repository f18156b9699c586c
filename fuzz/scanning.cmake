# Shortcut matcher and infector splitter.
delmo_fuzz_target(fuzz_scan_shortcut SOURCES scan_shortcut.cpp LIBS delmo_engine_core)
delmo_fuzz_target(fuzz_scan_infector_split SOURCES scan_infector_split.cpp LIBS delmo_engine_core)
# Program-file resource reader (icon groups and images).
delmo_fuzz_target(fuzz_scan_pe_icons SOURCES scan_pe_icons.cpp LIBS delmo_engine_core)
