# HL20 list-file reader of the list control.
delmo_fuzz_target(fuzz_listview_hl20 SOURCES listview_hl20.cpp LIBS delmo_controls_core)
