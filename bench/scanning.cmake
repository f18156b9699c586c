# File code and the whole walk with heuristics over a generated tree, against a bare open/read.
delmo_bench(bench_scan_walk SOURCES scan_walk.cpp scan_tree.cpp LIBS delmo_engine WINE)
