# Helpers that keep the top-level list short: every folder's sources are
# picked up by pattern, so adding a file needs no edit here.

function(holdline_sources out folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A static library that may not have sources yet.
function(holdline_library name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    add_library(${name} STATIC ${stub})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# tests/<folder>/*_test.cpp form one test program per folder;
# tests/<folder>/*_threads_test.cpp form a second one labelled "threads",
# which the ThreadSanitizer build runs. Other .cpp files in the folder are
# shared helpers linked into both.
function(holdline_tests folder)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${folder})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB threads CONFIGURE_DEPENDS ${dir}/*_threads_test.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(helpers ${all})
  if(tests)
    list(REMOVE_ITEM helpers ${tests})
  endif()
  if(threads)
    list(REMOVE_ITEM tests ${threads})
  endif()
  file(GLOB common CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  if(tests)
    add_executable(${folder}_tests ${tests} ${helpers} ${common})
    target_link_libraries(${folder}_tests PRIVATE game host engine GTest::gtest GTest::gtest_main)
    target_include_directories(${folder}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${folder}_tests
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS "${folder}" ENVIRONMENT "HOLDLINE_BUILD_DIR=${CMAKE_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60)
  endif()
  if(threads)
    add_executable(${folder}_threads_tests ${threads} ${helpers} ${common})
    target_link_libraries(${folder}_threads_tests PRIVATE game host engine GTest::gtest GTest::gtest_main)
    target_include_directories(${folder}_threads_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${folder}_threads_tests
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS threads ENVIRONMENT "HOLDLINE_BUILD_DIR=${CMAKE_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
