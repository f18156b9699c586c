# Shared helpers for libraries, tests and fuzz targets.
#
#   delmo_native_test(NAME SOURCES ... LIBS ...)
#       GoogleTest executable of the platform-free core; built and run only in the native
#       (sanitizer) configuration.
#   delmo_wine_test(NAME SOURCES ... LIBS ... [PRIVATE_PREFIX] [REMOVABLE_DRIVE] [SERIAL]
#                   [OWN_FOLDER] [WOW64] [LOCALES locale ...])
#       GoogleTest executable for Windows. ctest runs it in the build's own prefix: under wine64
#       in the x86_64 build, under 32-bit Wine in a 32-bit prefix in the i686 build (through
#       qemu-i386 where the kernel does not run 32-bit code itself).
#       PRIVATE_PREFIX   runs it in a throwaway copy of the prefix (services, HKLM, drives ...).
#       REMOVABLE_DRIVE  (implies PRIVATE_PREFIX) maps E: as a removable drive onto a scratch
#                        folder; the test reads its root from DELMO_REMOVABLE_DRIVE.
#       SERIAL           never alongside another test (focus, SendInput, screen pixels).
#       OWN_FOLDER       runs a copy of it from a fresh folder of its own (its current folder),
#                        so what it writes beside itself (quarantine, the program's file) never
#                        lands in the build tree.
#       WOW64            (i686 build) runs it in a 64-bit prefix of the build's own instead, made
#                        and run by 64-bit Wine, which starts it as a 32-bit program on 64-bit
#                        Windows.
#       Every test runs under US English (tools/wine-run), whatever the locale ctest runs in.
#       LOCALES          runs it once more under each of these Unix locales (tr_TR.UTF-8 ...),
#                        as wine.NAME.LOCALE, each in a throwaway prefix of its own: Wine takes
#                        the user and system locale and the ANSI code page from it.
#   delmo_fuzz_target(NAME SOURCES ... LIBS ...)
#       libFuzzer target; only with -DDELMO_FUZZ=ON in the native configuration.

set(DELMO_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools)
cmake_path(NORMAL_PATH DELMO_TOOLS_DIR)
set(DELMO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# What wine-prefix and wine-run read: the prefix, and the probe that tells when a prefix's
# desktop is up (tools/wine-desktop).
set(DELMO_WINE_ENV "DELMO_WINEPREFIX=${DELMO_WINEPREFIX}" "DELMO_DESKTOP_PROBE=$<TARGET_FILE:delmo_desktop_probe>")
# The i686 build's tests run under 32-bit Wine, in a 32-bit prefix; emulated, every wait of the
# tests may take this many times as long (tests/support/slowness.h), and ctest's limit with it.
set(DELMO_WINE32 /usr/lib/wine/wine)
set(DELMO_SLOWNESS_32 4)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DELMO_WINE_TIMEOUT 600)
else()
  list(APPEND DELMO_WINE_ENV "DELMO_WINE=${DELMO_WINE32}" "WINEARCH=win32" "DELMO_SLOWNESS=${DELMO_SLOWNESS_32}")
  set(DELMO_WINE_TIMEOUT 1200)
  set(DELMO_WINEPREFIX64 ${CMAKE_BINARY_DIR}/wineprefix64)
  set(DELMO_WOW64_ENV "DELMO_WINEPREFIX=${DELMO_WINEPREFIX64}"
      "DELMO_DESKTOP_PROBE=$<TARGET_FILE:delmo_desktop_probe>" "DELMO_SLOWNESS=${DELMO_SLOWNESS_32}")
endif()

function(delmo_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT DELMO_NATIVE)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME native.${name} COMMAND ${name})
endfunction()

# One ctest run of a Windows test program through tools/wine-run.
function(delmo_add_wine_run test target env prefix serial)
  add_test(NAME ${test} COMMAND ${DELMO_TOOLS_DIR}/wine-run $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" FIXTURES_REQUIRED ${prefix}
                       TIMEOUT ${DELMO_WINE_TIMEOUT})
  if(serial)
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

function(delmo_wine_test name)
  cmake_parse_arguments(T "PRIVATE_PREFIX;REMOVABLE_DRIVE;SERIAL;OWN_FOLDER;WOW64" "" "SOURCES;LIBS;LOCALES" ${ARGN})
  if(DELMO_NATIVE)
    return()
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test.rc)
  target_link_libraries(${name} PRIVATE ${T_LIBS} delmo_tick_count_slot delmo_testsupport delmo_resources
                        GTest::gmock GTest::gtest_main)
  # Pictures the rendering tests leave for a person to look at.
  set(env ${DELMO_WINE_ENV} "DELMO_ARTIFACTS=Z:${CMAKE_BINARY_DIR}/artifacts")
  set(prefix wineprefix)
  if(T_WOW64)
    set(env ${DELMO_WOW64_ENV} "DELMO_ARTIFACTS=Z:${CMAKE_BINARY_DIR}/artifacts")
    set(prefix wineprefix64)
  endif()
  if(T_PRIVATE_PREFIX OR T_REMOVABLE_DRIVE)
    list(APPEND env "DELMO_PRIVATE_PREFIX=${name}")
  endif()
  if(T_REMOVABLE_DRIVE)
    list(APPEND env "DELMO_REMOVABLE_DRIVE=E:")
  endif()
  if(T_OWN_FOLDER)
    list(APPEND env "DELMO_OWN_FOLDER=1")
  endif()
  delmo_add_wine_run(wine.${name} ${name} "${env}" ${prefix} "${T_SERIAL}")
  # Wine rewrites the user's regional settings for the locale a program starts under: never in
  # the prefix the other tests share.
  list(FILTER env EXCLUDE REGEX "^DELMO_PRIVATE_PREFIX=")
  foreach(locale IN LISTS T_LOCALES)
    delmo_add_wine_run(wine.${name}.${locale} ${name}
                       "${env};DELMO_PRIVATE_PREFIX=${name}.${locale};DELMO_LOCALE=${locale}" ${prefix} "${T_SERIAL}")
  endforeach()
endfunction()

function(delmo_fuzz_target name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${T_LIBS} -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY DELMO_FUZZ_TARGETS ${name})
endfunction()

# delmo_library(NAME SOURCES ... LINKS ...): a subsystem's static library, with the source tree
# as its include root. While an area has no code yet it is an interface library.
function(delmo_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS" ${ARGN})
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()

# delmo_bench(NAME SOURCES ... LIBS ... NATIVE|WINE): a benchmark program for tools/bench. It
# prints one line per figure, "name: ratio  # what was compared". NATIVE benches are built in
# the unsanitized native configuration, WINE benches in the x86_64 Windows one (with the
# tick-count slot, as every Windows program of the build).
function(delmo_bench name)
  cmake_parse_arguments(B "NATIVE;WINE" "" "SOURCES;LIBS" ${ARGN})
  if(B_NATIVE AND NOT (DELMO_NATIVE AND NOT DELMO_SANITIZE))
    return()
  endif()
  if(B_WINE AND (DELMO_NATIVE OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8))
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  if(B_WINE)
    set(B_LIBS delmo_tick_count_slot ${B_LIBS})  # no GetTickCount64 import (XP lacks it)
  endif()
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
