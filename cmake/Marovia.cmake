# Build gates. CI turns warnings into errors and builds a second tree under
# the sanitizers; a developer's build only warns.
option(MAROVIA_WERROR "Treat compiler warnings as errors" OFF)
option(MAROVIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(MAROVIA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Debug information stays beside each object (a .dwo file) instead of being
# copied into every program that links it, and what a program keeps of it (line
# tables, the index of names) is compressed: each of the hundred-odd test
# programs links the whole libraries, and with their debug sections inside a
# build tree grew past 6 GB, which filled a build machine's disk. gdb reads the
# .dwo files where the build left them, and the compressed sections.
option(MAROVIA_SPLIT_DWARF "Keep debug information in .dwo files beside the objects" ON)
if(MAROVIA_SPLIT_DWARF AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
  add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>)
endif()

# The project's own warning set, for every target of ours (tests included).
# Leaving members out of a designated or braced initializer is how option
# structs with defaults are meant to be filled, so that warning is off.
function(marovia_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(MAROVIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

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
  marovia_warnings(marovia_${name})
endfunction()

# Every *_test.cpp below a tests folder becomes its own executable with the
# folder's label, so `ctest -L sagres` runs one subsystem.
function(marovia_folder_tests label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  # `tests_<label>` builds one subsystem's tests alone (the sanitizer gate).
  if(NOT TARGET tests_${label})
    add_custom_target(tests_${label})
  endif()
  foreach(test_src ${tests})
    get_filename_component(base ${test_src} NAME_WE)
    set(exe ${label}_${base})
    add_executable(${exe} ${test_src})
    target_link_libraries(${exe} PRIVATE marovia_testsupport ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    marovia_warnings(${exe})
    add_dependencies(tests_${label} ${exe})
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MAROVIA_SOURCE_DIR=${CMAKE_SOURCE_DIR};MAROVIA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
