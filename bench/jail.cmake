# The quarantine window's commands over thousands of entries: how long it takes no message.
delmo_bench(bench_jail_freeze SOURCES jail_freeze.cpp LIBS delmo_app delmo_resources WINE)
# FIX All over thousands of quarantine rows: how long the window takes no message.
delmo_bench(bench_fixall_freeze SOURCES fixall_freeze.cpp LIBS delmo_app delmo_resources delmo_testsupport WINE)
