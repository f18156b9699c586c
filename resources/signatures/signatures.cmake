# The 16 signature texts: list(APPEND DELMO_EMBEDDED_RESOURCES CUSTOM 101 signatures/db-0.txt ...)
