# UniDialog. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES)
