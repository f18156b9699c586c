# HE3 decoder, quarantine file reader, signature-text parser and settings file.
delmo_fuzz_target(fuzz_engine_he3 SOURCES engine_he3.cpp LIBS delmo_engine_core)
delmo_fuzz_target(fuzz_engine_quarantine SOURCES engine_quarantine.cpp LIBS delmo_engine_core)
delmo_fuzz_target(fuzz_engine_signatures SOURCES engine_signatures.cpp LIBS delmo_engine_core)
delmo_fuzz_target(fuzz_engine_settings SOURCES engine_settings.cpp LIBS delmo_engine_core)
