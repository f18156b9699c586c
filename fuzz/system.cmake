# Registry rule texts.
delmo_fuzz_target(fuzz_system_rules SOURCES system_rules.cpp LIBS delmo_system_core)
