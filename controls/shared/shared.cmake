# Drawing and persistence helpers the owner-drawn controls share. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES
  shared/gdi_owned.cpp
  shared/bag_values.cpp
  shared/standard_cursor.cpp
)
