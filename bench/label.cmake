# The label's caption path against a plain Static control.
delmo_bench(bench_label_caption SOURCES label_caption.cpp LIBS delmo_controls WINE)
