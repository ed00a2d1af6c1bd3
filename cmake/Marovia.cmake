# One static library per folder of src/, made of every source below that folder.
# Globbing keeps a new unit a matter of adding its file pair.
function(marovia_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(marovia_${name} STATIC ${srcs})
  target_include_directories(marovia_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set_target_properties(marovia_${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/src/forms)
  target_link_libraries(marovia_${name} PUBLIC ${ARG_DEPS})
  target_compile_options(marovia_${name} PRIVATE -Wall -Wextra)
endfunction()

# Every *_test.cpp below a tests folder becomes its own executable with the
# folder's label, so `ctest -L sagres` runs one subsystem.
function(marovia_folder_tests label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_src ${tests})
    get_filename_component(base ${test_src} NAME_WE)
    set(exe ${label}_${base})
    add_executable(${exe} ${test_src})
    target_link_libraries(${exe} PRIVATE marovia_testsupport ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MAROVIA_SOURCE_DIR=${CMAKE_SOURCE_DIR};MAROVIA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
