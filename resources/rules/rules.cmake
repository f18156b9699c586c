# The three registry rule texts: list(APPEND DELMO_EMBEDDED_RESOURCES REG 1 rules/....txt ...)
