# The game in a browser: the game library and the browser platform,
# compiled with Emscripten into a folder of static files (TOVAK_WEB_OUT):
# index.html, index.js, index.wasm, index.data (media/, MapData/, runs/),
# the font subset and its licence. Included by CMakeLists.txt instead of
# the native build when the compiler is Emscripten.

set(TOVAK_WEB_OUT "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Folder of the page's static files")
set(WEB_DIR "${PROJECT_SOURCE_DIR}/src/platform/web")
set(TOVAK_WEB_FONT "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf" CACHE FILEPATH
    "The Japanese gothic face the page's font is cut from")
set(TOVAK_WEB_FONT_LICENCE "/usr/share/doc/fonts-ipafont-gothic/copyright" CACHE FILEPATH
    "That face's licence")

add_compile_options(-O2)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/app/*.cpp src/core/*.cpp src/world/*.cpp src/actors/*.cpp src/scenes/*.cpp src/profile/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
add_library(tovak_game STATIC ${GAME_SOURCES})
target_include_directories(tovak_game PUBLIC src)
# A recorded run names the version that made it.
target_compile_definitions(tovak_game PRIVATE TOVAK_GAME_VERSION="${PROJECT_VERSION}")

file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
# The SDL-free pieces of the native layer: paths, errors, the text reader,
# the checks on pictures and sounds.
file(GLOB INPUT_LAYER_SOURCES CONFIGURE_DEPENDS src/platform/input/*.cpp)
add_library(tovak_platform_web STATIC ${WEB_PLATFORM_SOURCES} ${INPUT_LAYER_SOURCES}
            src/platform/common/platform_files.cpp src/platform/common/file_checks.cpp)
target_include_directories(tovak_platform_web PUBLIC src)

add_executable(tovak-action-web src/app/main.cpp)
target_link_libraries(tovak-action-web PRIVATE tovak_game tovak_platform_web)
target_compile_definitions(tovak-action-web PRIVATE TOVAK_VERSION="${PROJECT_VERSION}")
set_target_properties(tovak-action-web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${TOVAK_WEB_OUT}"
  LINK_DEPENDS "${WEB_DIR}/web_page.js;${WEB_DIR}/shell.html")
target_link_options(tovak-action-web PRIVATE
  -O2
  # The title's own loop and the wait in FlipScreen block as they do
  # natively; Asyncify lets them give the browser its turn.
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXIT_RUNTIME=0"
  # Debian's emcc cannot run its HTML minifier; the page is small anyway.
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:--pre-js ${WEB_DIR}/web_page.js"
  "SHELL:--shell-file ${WEB_DIR}/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/media@/media"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/MapData@/MapData"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/runs@/runs")

# Debian's own Python, which has fontTools (a python3 earlier on PATH may not).
find_program(TOVAK_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOVAK_PYTHON3)
  find_program(TOVAK_PYTHON3 NAMES python3 REQUIRED)
endif()

# Only the characters the game draws, cut from the gothic face at build time.
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS
  src/app/*.cpp src/core/*.cpp src/scenes/*.cpp src/profile/*.cpp ${WEB_DIR}/web_page.js ${WEB_DIR}/shell.html)
add_custom_command(
  OUTPUT "${TOVAK_WEB_OUT}/tovak-gothic.ttf" "${TOVAK_WEB_OUT}/IPA_Font_License.txt"
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/subset_font.py" "${TOVAK_WEB_FONT}" "${TOVAK_WEB_OUT}/tovak-gothic.ttf" ${FONT_TEXT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E copy "${TOVAK_WEB_FONT_LICENCE}" "${TOVAK_WEB_OUT}/IPA_Font_License.txt"
  DEPENDS ${FONT_TEXT_SOURCES} "${WEB_DIR}/subset_font.py"
  COMMENT "Cutting the page's font to the characters the game draws")
add_custom_target(tovak-web-font ALL DEPENDS "${TOVAK_WEB_OUT}/tovak-gothic.ttf")
add_dependencies(tovak-action-web tovak-web-font)
