# The three registry rule texts, byte-exact ("REG" 1 to 3): string values to delete, string
# values to reset, DWORD values to reset.
list(APPEND DELMO_EMBEDDED_RESOURCES
  REG 1 rules/RegStringDel.db
  REG 2 rules/RegStringSet.db
  REG 3 rules/RegDwordSet.db)
