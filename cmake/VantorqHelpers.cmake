# vantorq_add_subdirs(): adds every direct subfolder that has a CMakeLists.txt,
# in name order, so new folders join the build without editing their parent.
function(vantorq_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# vantorq_add_test(NAME target SOURCES ... LIBS ...): one GoogleTest executable;
# ctest runs each test case in its own process.
function(vantorq_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# vantorq_add_window_test(NAME ctest-name TARGET exe SOURCES ... LIBS ... SCREEN WxH
# [TIMEOUT s] [LABELS l]): a GoogleTest executable that opens a real window, run as
# one ctest entry under a virtual X display of that size (when xvfb-run is
# installed), with the renderer tests' leak suppressions (the caches of the GL
# driver and the X libraries) and no sound device.
function(vantorq_add_window_test)
  cmake_parse_arguments(W "" "NAME;TARGET;SCREEN;TIMEOUT;LABELS" "SOURCES;LIBS" ${ARGN})
  add_executable(${W_TARGET} ${W_SOURCES})
  target_link_libraries(${W_TARGET} PRIVATE ${W_LIBS} GTest::gtest GTest::gtest_main)
  find_program(XVFB_RUN xvfb-run)
  set(command $<TARGET_FILE:${W_TARGET}>)
  if(XVFB_RUN)
    set(command ${XVFB_RUN} -a -s "-screen 0 ${W_SCREEN}x24" $<TARGET_FILE:${W_TARGET}>)
  endif()
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  add_test(NAME ${W_NAME} COMMAND ${command})
  set_tests_properties(${W_NAME} PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/engine/render/lsan.supp:print_suppressions=0;SDL_AUDIODRIVER=dummy"
    TIMEOUT ${W_TIMEOUT})
  if(W_LABELS)
    set_tests_properties(${W_NAME} PROPERTIES LABELS ${W_LABELS})
  endif()
endfunction()

# vantorq_include_root(target): the target's headers are reached as
# "<folder>/Header.h" (the folder of the calling CMakeLists.txt, from the root of
# the tree) through an include root of the target's own: a folder under the build
# tree that holds one link to that folder. A file therefore sees the folders of the
# targets it links and nothing else, so an include of a layer above it does not
# compile; scripts/check-layers says which includes the layers allow.
function(vantorq_include_root target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
