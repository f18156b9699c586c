# tkbutton behaviour: the window, input, properties, tooltip and drop-down menu.
# Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES
  button/tkbutton.cpp
  button/button_input.cpp
  button/button_properties.cpp
  button/button_persistence.cpp
  button/button_popup.cpp
  button/button_access_key.cpp
  button/button_dropdown.cpp
)
