# tkbutton, its painters and styles. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES)
