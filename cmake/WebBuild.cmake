# The browser build: the same siegeline_core compiled to WebAssembly with
# Emscripten, linked against the libraries scripts/web builds from Debian's
# sources into SIEGELINE_WEB_DEPS. Desktop-only files (curl, xdg-open, POSIX
# signals, libsndfile, the crash signal handlers) are left out and their
# browser counterparts in engine/platform/web/ take their place.
set(SIEGELINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Browser libraries (scripts/web)")
list(PREPEND CMAKE_FIND_ROOT_PATH "${SIEGELINE_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${SIEGELINE_WEB_DEPS}")
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_library(MBEDCRYPTO mbedcrypto PATHS "${SIEGELINE_WEB_DEPS}/lib" REQUIRED NO_DEFAULT_PATH)
find_library(FREETYPE_LIB freetype PATHS "${SIEGELINE_WEB_DEPS}/lib" REQUIRED NO_DEFAULT_PATH)

# The coroutine header is libc++ 13's experimental one (cmake/web-compat/coroutine). Three of
# clang's own warnings that the desktop's GCC does not give stay visible without failing the build;
# so does shadowing, which the desktop build fails on everywhere but in the browser's own files.
set(SIEGELINE_WARNINGS -Wall -Wextra -Wshadow -Wno-deprecated-experimental-coroutine
  -Wno-error=overloaded-virtual -Wno-error=unused-private-field -Wno-error=unused-lambda-capture -Wno-error=shadow)
if(SIEGELINE_WERROR)
  list(APPEND SIEGELINE_WARNINGS -Werror)
endif()
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The same floors as the desktop (cmake/layers.txt), with the browser's files in place of these.
include(cmake/Layers.cmake)
siegeline_layer_libraries(EXCLUDE
  ${CMAKE_SOURCE_DIR}/engine/platform/WebRequestCurl.cpp
  ${CMAKE_SOURCE_DIR}/engine/audio/SndfileDecoder.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/Signals.cpp
  ${CMAKE_SOURCE_DIR}/engine/services/CrashReporter.cpp)
target_include_directories(siegeline_engine PUBLIC ${CMAKE_SOURCE_DIR} "${SIEGELINE_WEB_DEPS}/include")
target_include_directories(siegeline_engine SYSTEM PUBLIC ${CMAKE_SOURCE_DIR}/cmake/web-compat)
target_compile_definitions(siegeline_engine PUBLIC
  SIEGELINE_VERSION="${PROJECT_VERSION}"
  SIEGELINE_SOURCE_DATA_DIR="/data"
  SIEGELINE_INSTALL_DATA_DIR="/data"
  SIEGELINE_BUILD_DIR="/"
  SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_HEADER_ONLY SPDLOG_NO_THREAD_ID SPDLOG_NO_TLS)
target_link_libraries(siegeline_engine PUBLIC SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static ${FREETYPE_LIB} ${MBEDCRYPTO})

# The page's shell, the service worker and the manifest are copied by scripts/web next to the output.
add_executable(siegeline app/web/main.cpp)
target_compile_options(siegeline PRIVATE ${SIEGELINE_WARNINGS})
target_link_libraries(siegeline PRIVATE siegeline_core)
set_target_properties(siegeline PROPERTIES SUFFIX ".js")
target_link_options(siegeline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  -lidbfs.js -lopenal
  --pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js)
set_property(TARGET siegeline APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js)

# The browser's battle-frame benchmark (bench/web/measure.js); it shares the page's data package.
add_executable(siegeline-battle-bench bench/web/BattleFrameMain.cpp bench/BenchGame.cpp)
target_compile_options(siegeline-battle-bench PRIVATE ${SIEGELINE_WARNINGS})
target_link_libraries(siegeline-battle-bench PRIVATE siegeline_core)
set_target_properties(siegeline-battle-bench PROPERTIES SUFFIX ".js")
target_link_options(siegeline-battle-bench PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']" -lidbfs.js -lopenal)
