# File layer, signature database and file code, HE3 coder, quarantine files.
# list(APPEND ENGINE_CORE_SOURCES core/....cpp) / list(APPEND ENGINE_WIN32_SOURCES ....cpp)
