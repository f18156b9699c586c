# The 16 signature texts, bucket b in resource CUSTOM 101 + b, stored byte for byte.
foreach(digit 0 1 2 3 4 5 6 7 8 9 A B C D E F)
  math(EXPR id "101 + 0x${digit}")
  list(APPEND DELMO_EMBEDDED_RESOURCES CUSTOM ${id} signatures/db-${digit}.txt)
endforeach()
