# tkbutton, its painters and styles. Paths relative to controls/.
include(button/drawing.cmake)
include(button/behaviour.cmake)
