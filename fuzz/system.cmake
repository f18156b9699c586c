# Registry rule texts.
delmo_fuzz_target(fuzz_system_rules SOURCES system_rules.cpp LIBS delmo_system_core)
# The readers of ntdll's buffers (process list, handle tables, kernel modules, counted
# strings, thread blocks), both layouts.
delmo_fuzz_target(fuzz_system_nt_buffers SOURCES system_nt_buffers.cpp LIBS delmo_system_core)
