# HE3 coder against zlib's Huffman-only deflate and inflate on the same buffers.
delmo_bench(bench_engine_he3 SOURCES engine_he3.cpp LIBS delmo_engine_core z NATIVE)
