# Registry access and Explorer verb; start-up entries; registry rule files and scans.
list(APPEND SYSTEM_CORE_SOURCES
  core/reg_rules.cpp
  core/reg_row_target.cpp)
list(APPEND SYSTEM_WIN32_SOURCES
  registry.cpp
  reg_value_names.cpp
  shell_verb.cpp
  autostart.cpp
  text_case.cpp
  reg_rows.cpp
  regional_values.cpp
  wow64.cpp
  startup_scan.cpp
  registry_scan.cpp)
