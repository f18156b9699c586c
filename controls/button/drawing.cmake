# tkbutton drawing: primitives, colour tables, content, region and the style painters.
# Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES)
