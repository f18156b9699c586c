# Real-time alert against the plain folder scan of the same folder.
delmo_bench(bench_rtp_alert SOURCES rtp_alert.cpp LIBS delmo_app delmo_resources WINE)
