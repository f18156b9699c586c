# Result rows appended into a visible list: coalesced row counts against one per row and sub item.
delmo_bench(bench_listview_append SOURCES listview_append.cpp LIBS delmo_controls WINE)
# Paging through a long list with the GLOSS skin, custom draw and check boxes, against plain.
delmo_bench(bench_listview_skins SOURCES listview_skins.cpp LIBS delmo_controls WINE)
# The case-insensitive Find XP gets, against the same-length search it replaced.
delmo_bench(bench_listview_find SOURCES listview_find.cpp LIBS delmo_controls WINE)
