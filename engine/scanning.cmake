# Single-file scan and report, folder walk, heuristic chain, icon heuristic, hidden items, healing.
list(APPEND ENGINE_CORE_SOURCES
  core/scan_text.cpp
  core/shortcut_match.cpp
  core/infector_tail.cpp
  core/script_heuristics.cpp
  core/icon_hash.cpp
  core/pe_icons.cpp
  core/heal_split.cpp)
list(APPEND ENGINE_WIN32_SOURCES
  scan_state.cpp
  scan_surface.cpp
  scan_file.cpp
  code_page_upper.cpp
  heuristics.cpp
  icon_heuristic.cpp
  pe_icon_file.cpp
  folder_walk.cpp
  link_folder.cpp
  heal.cpp)
