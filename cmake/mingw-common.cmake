# Shared by both mingw-w64 toolchain files; DELMO_MINGW_TRIPLE names the target.
set(CMAKE_C_COMPILER ${DELMO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DELMO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DELMO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${DELMO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The runtime is linked statically (CMakeLists.txt): no mingw DLL is needed beside a program.
