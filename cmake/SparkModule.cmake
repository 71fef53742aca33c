# spark_module(NAME DIRS dir... [WEB_DIRS dir...] DEPS ... PRIVATE_DEPS ...): a static library
# of every .cpp directly inside the given folders; WEB_DIRS are compiled in the web build only
# (the browser's side of a platform seam). Each engine subsystem is its own library, so a broken
# file in one folder never stops another folder's tests from building.
function(spark_module name)
  cmake_parse_arguments(ARG "RECURSE" "" "DIRS;WEB_DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  set(dirs ${ARG_DIRS})
  if(EMSCRIPTEN)
    list(APPEND dirs ${ARG_WEB_DIRS})
  endif()
  foreach(dir ${dirs})
    if(ARG_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# spark_test_dir(dir LIBS ...): one GoogleTest binary for every .cpp in a test folder,
# registered with CTest test by test. The binary is named after the folder.
function(spark_test_dir dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${sources})
  target_link_libraries(${tname} PRIVATE ${ARG_LIBS} spark_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${tname} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
