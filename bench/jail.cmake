# The quarantine window's commands over thousands of entries: how long it takes no message.
delmo_bench(bench_jail_freeze SOURCES jail_freeze.cpp LIBS delmo_app delmo_resources WINE)
