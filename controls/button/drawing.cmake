# tkbutton drawing: primitives, colour tables, content, region and the style painters.
# Paths relative to controls/.
list(APPEND CONTROLS_CORE_SOURCES button/core/colour_arithmetic.cpp)
list(APPEND CONTROLS_WIN32_SOURCES
  button/button_colors.cpp
  button/button_primitives.cpp
  button/button_layout.cpp
  button/button_picture.cpp
  button/button_content.cpp
  button/button_redraw.cpp
  button/paint_edge.cpp
  button/paint_shaded.cpp
  button/paint_flat.cpp
  button/paint_gradient.cpp
  button/paint_glossy.cpp
  button/paint_themed.cpp
)
