# The web build's third-party libraries, under the target names cmake/Dependencies.cmake gives
# the desktop build: the static archives that scripts/web-deps builds with emscripten (the
# folder it prints is SPARK_WEB_DEPS_DIR), and the header-only libraries from Debian's header
# packages. Included instead of cmake/Dependencies.cmake in a build configured with emcmake.
#
# The host's /usr/include is never put on the include path (its glibc headers would shadow
# emscripten's): each header-only library gets a folder of its own holding one link to its
# Debian folder.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web/WebDependencies.cmake is for builds configured with emcmake")
endif()

set(SPARK_WEB_DEPS_DIR "" CACHE PATH "The library folder that scripts/web-deps prints")
if(NOT EXISTS "${SPARK_WEB_DEPS_DIR}/SparkWebDeps.cmake")
  message(FATAL_ERROR "SPARK_WEB_DEPS_DIR='${SPARK_WEB_DEPS_DIR}' holds no web libraries: "
    "configure with -DSPARK_WEB_DEPS_DIR=\"$(scripts/web-deps)\"")
endif()
include("${SPARK_WEB_DEPS_DIR}/SparkWebDeps.cmake")
if(NOT SPARK_WEB_DEPS_EMSCRIPTEN_VERSION VERSION_EQUAL EMSCRIPTEN_VERSION)
  message(FATAL_ERROR "${SPARK_WEB_DEPS_DIR} was built with emscripten "
    "${SPARK_WEB_DEPS_EMSCRIPTEN_VERSION}, this build uses ${EMSCRIPTEN_VERSION}: run scripts/web-deps")
endif()
message(STATUS "Web libraries: ${SPARK_WEB_DEPS_DIR}")
set(_web_lib "${SPARK_WEB_DEPS_DIR}/lib")
set(_web_include "${SPARK_WEB_DEPS_DIR}/include")

# Flags every web target needs. Exceptions are off in emscripten unless asked for, at compile
# and at link. libc++ 13 has coroutines only as <experimental/coroutine>: the <coroutine> in
# cmake/web/include re-exports them under std, and clang's note that the experimental names go
# away in LLVM 15 does not apply to this pinned toolchain.
add_compile_options(-fexceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
# At -O1 and above emcc's linker runs a node script that needs Debian's acorn.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# spark_web_archive(TARGET ARCHIVE INCLUDES... [LINKS targets...]): one imported static archive,
# linked by path (a bare -lSDL2_mixer would pull in emscripten's downloading port instead).
function(spark_web_archive target archive)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LINKS" ${ARGN})
  if(NOT EXISTS "${_web_lib}/${archive}")
    message(FATAL_ERROR "${_web_lib}/${archive} is missing: run scripts/web-deps")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_web_lib}/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${ARG_LINKS}")
endfunction()

# spark_web_headers(TARGET PACKAGE DIR [DEFINES...]): a header-only library whose headers are
# included as <DIR/...> from Debian's /usr/include/DIR.
function(spark_web_headers target package dir)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install Debian's ${package}")
  endif()
  set(farm "${CMAKE_BINARY_DIR}/web-headers/${target}")
  string(REPLACE "::" "_" farm "${farm}")
  file(MAKE_DIRECTORY "${farm}")
  if(NOT EXISTS "${farm}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${farm}/${dir}" SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${farm}"
    INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()

# WebGL 2 is OpenGL ES 3.0: SDL creates the context, the renderer and ImGui's backend draw
# through <GLES3/gl3.h>.
add_library(Spark::WebGL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(Spark::WebGL2 PROPERTIES
  INTERFACE_LINK_OPTIONS "-sUSE_WEBGL2=1;-sFULL_ES3=1")
# The name the engine links for its GL, as in cmake/Dependencies.cmake.
add_library(Spark::GL INTERFACE IMPORTED GLOBAL)
set_target_properties(Spark::GL PROPERTIES INTERFACE_LINK_LIBRARIES Spark::WebGL2)

# emcc puts its own SDL 1 headers (an SDL.h, SDL_mixer.h and SDL_ttf.h among them) on every
# compile's include path, after the targets' folders: code that uses SDL must link these targets
# to get SDL 2's headers rather than those.
# SDL 2.26's browser audio calls JavaScript library functions that emscripten leaves out unless
# asked for ($autoResumeAudioContext, $dynCall): without them the page stops with a
# ReferenceError once sound starts. They are read from a file because CMake's Ninja generator
# escapes a '$' in a link option twice. A later -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE replaces this
# one: add to the file instead.
spark_web_archive(SDL2::SDL2 libSDL2.a INCLUDES "${_web_include}/SDL2;${_web_include}"
  LINKS Spark::WebGL2)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_LINK_OPTIONS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2-library-funcs.txt")
spark_web_archive(Spark::Freetype libfreetype.a INCLUDES "${_web_include}/freetype2")
spark_web_archive(PkgConfig::SDL2_TTF libSDL2_ttf.a INCLUDES "${_web_include}/SDL2"
  LINKS "Spark::Freetype;SDL2::SDL2")
spark_web_archive(PkgConfig::SDL2_MIXER libSDL2_mixer.a INCLUDES "${_web_include}/SDL2"
  LINKS SDL2::SDL2)
spark_web_archive(SQLite::SQLite3 libsqlite3.a INCLUDES "${_web_include}")
# The core and the SDL2 + OpenGL3 (ES 3) backends in one archive, headers as Debian lays them out.
spark_web_archive(PkgConfig::IMGUI libimgui.a
  INCLUDES "${_web_include}/imgui;${_web_include}/imgui/backends" LINKS "SDL2::SDL2;Spark::WebGL2")

# Bullet: dynamics on collision on linear maths, in link order.
spark_web_archive(Spark::BulletDynamics libBulletDynamics.a INCLUDES "${_web_include}/bullet")
spark_web_archive(Spark::BulletCollision libBulletCollision.a INCLUDES "${_web_include}/bullet")
spark_web_archive(Spark::LinearMath libLinearMath.a INCLUDES "${_web_include}/bullet")
add_library(Spark::Bullet INTERFACE IMPORTED GLOBAL)
set_target_properties(Spark::Bullet PROPERTIES INTERFACE_LINK_LIBRARIES
  "Spark::BulletDynamics;Spark::BulletCollision;Spark::LinearMath")

spark_web_headers(glm::glm libglm-dev glm)
spark_web_headers(nlohmann_json::nlohmann_json nlohmann-json3-dev nlohmann)
spark_web_headers(fmt::fmt libfmt-dev fmt FMT_HEADER_ONLY=1)
spark_web_headers(CLI11::CLI11 libcli11-dev CLI)
# stb is included both as <stb_image.h> and as <stb/stb_image.h>; /usr/include/stb holds stb only.
spark_web_headers(Spark::stb libstb-dev stb)
set_property(TARGET Spark::stb APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES /usr/include/stb)

# A page has no threads here (SDL is built without them): nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

unset(_web_lib)
unset(_web_include)
