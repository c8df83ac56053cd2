# One static library per source folder, with its *_test.cpp files gathered into one test program.
# Test support a folder offers its own and other folders' tests lives in its testkit/ subfolder
# (NameTestKit.h, namespace testkit or vb::testkit) and is reached through the test-only target
# vb_<name>_testkit; production targets never link it.

add_library(vb_options INTERFACE)
target_compile_options(vb_options INTERFACE -Wall -Wextra $<$<BOOL:${VB_WERROR}>:-Werror>
                                            # g++ 12 reports false overlaps in std::string at -O3
                                            $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
target_compile_definitions(vb_options INTERFACE GLM_FORCE_XYZW_ONLY)
if(VB_SANITIZE)
  target_compile_options(vb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(vb_options INTERFACE -fsanitize=address,undefined)
endif()

if(VB_FUZZ)
  # Coverage for the fuzzer in every library it reaches.
  # clang 14 cannot emit the function-type check for coroutine frames ("cannot represent a difference
  # across sections"), so that one check is left out of the fuzz build.
  target_compile_options(vb_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function)
  target_link_options(vb_options INTERFACE -fsanitize=address,undefined)
endif()

# vb_module(NAME name DEPS public-deps... [PRIVATE private-deps...] [TEST_DEPS deps...])
function(vb_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cpp$")
  if(NOT sources)
    message(STATUS "vb_${M_NAME}: no sources yet, left out")
    return()
  endif()
  add_library(vb_${M_NAME} STATIC ${sources})
  target_include_directories(vb_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vb_${M_NAME} PUBLIC vb_options ${M_DEPS} PRIVATE ${M_PRIVATE})

  if(NOT VB_BUILD_TESTS)
    return()
  endif()
  set(kit)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/testkit)
    set(kit vb_${M_NAME}_testkit)
    add_library(${kit} INTERFACE)
    target_link_libraries(${kit} INTERFACE vb_${M_NAME} vb_testing GTest::gtest)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests)
    add_executable(vb_${M_NAME}_tests ${tests})
    target_link_libraries(vb_${M_NAME}_tests PRIVATE vb_${M_NAME} ${kit} vb_testing ${M_TEST_DEPS} GTest::gtest_main)
    add_test(NAME ${M_NAME} COMMAND vb_${M_NAME}_tests WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# Windowed tests run on a virtual display with Mesa's software driver. Under the sanitizers Mesa's driver
# is unloaded before the leak check and D-Bus keeps its caches, so their allocations read as leaks
# nobody here can fix; addresses and undefined behaviour are still checked.
set(VB_WINDOWED_TEST_ENV "LIBGL_ALWAYS_SOFTWARE=1;SDL_VIDEODRIVER=x11")
if(VB_SANITIZE)
  list(APPEND VB_WINDOWED_TEST_ENV "ASAN_OPTIONS=detect_leaks=0")
endif()

# vb_windowed_test(NAME name SCREEN WxH COMMAND command...): a test on a virtual display, left out with a
# warning where xvfb-run is missing.
function(vb_windowed_test)
  cmake_parse_arguments(T "" "NAME;SCREEN" "COMMAND" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(WARNING "xvfb-run not found: the windowed test ${T_NAME} is left out")
    return()
  endif()
  add_test(NAME ${T_NAME} COMMAND ${XVFB_RUN} -a -s "-screen 0 ${T_SCREEN}x24" ${T_COMMAND}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${VB_WINDOWED_TEST_ENV}")
endfunction()
