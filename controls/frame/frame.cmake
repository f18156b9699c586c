# GFXFrameX. Paths relative to controls/.
list(APPEND CONTROLS_WIN32_SOURCES
  frame/frame_geometry.cpp
  frame/gfx_frame_x.cpp
)
