# Result rows appended into a visible list: coalesced row counts against one per row and sub item.
delmo_bench(bench_listview_append SOURCES listview_append.cpp LIBS delmo_controls WINE)
