# Real-time protection: the shell-window watch and the alert window.
target_sources(delmo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/com_shell_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dispatch_sink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_rtp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opened_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watch_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/watcher.cpp
)
target_link_libraries(delmo_app PUBLIC oleaut32 uuid)
