# The owner-drawn button repainted against a standard push button of the same size.
delmo_bench(bench_button_redraw SOURCES button_redraw.cpp LIBS delmo_controls WINE)
