# Registry access, Explorer verb, start-up entries, registry rules.
delmo_native_test(system_rules_test SOURCES rules_test.cpp LIBS delmo_system_core)
if(DELMO_NATIVE)
  target_compile_definitions(system_rules_test PRIVATE
    DELMO_RULES_DIR="${PROJECT_SOURCE_DIR}/resources/rules")
endif()

# The layer, the verb (HKLM, HKCR) and the properties call, in a throwaway prefix.
delmo_wine_test(system_registry_test PRIVATE_PREFIX
  SOURCES registry_test.cpp registry_verb_test.cpp
  LIBS delmo_system)

# The start-up and rule scans with the real engine, in a throwaway prefix (Run keys, Winlogon,
# HKLM, HKCR, the Startup folders).
# Once more under locales whose regional settings differ from the rules' US ones.
delmo_wine_test(system_registry_scans_test PRIVATE_PREFIX
  SOURCES startup_scan_test.cpp rules_scan_test.cpp
  LIBS delmo_system LOCALES de_DE.UTF-8 tr_TR.UTF-8 ja_JP.UTF-8)

# The 32-bit program on 64-bit Windows: the start-up scan reads and fixes both registry views.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  delmo_wine_test(system_startup_wow64_test WOW64
    SOURCES startup_wow64_test.cpp
    LIBS delmo_system)
endif()
