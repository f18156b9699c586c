# UniDialog. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES
  dialog/dialog_backend.cpp
  dialog/dialog_rules.cpp
  dialog/uni_dialog.cpp
)
