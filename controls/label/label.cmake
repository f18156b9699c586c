# UniLabel. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES
  label/label_rules.cpp
  label/uni_label.cpp
)
