# The game in a browser: the game library and the browser platform,
# compiled with Emscripten into a folder of static files (TOVAK_WEB_OUT):
# index.html, index.js, index.wasm and its gzipped copy, index.data (what
# the title needs: the pictures of media/, MapData/, runs/), the font
# subset and its licence, and media/*.mp3, the sounds, which the page
# fetches once the title shows. Included by CMakeLists.txt instead of the
# native build when the compiler is Emscripten.

set(TOVAK_WEB_OUT "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Folder of the page's static files")
set(WEB_DIR "${PROJECT_SOURCE_DIR}/src/platform/web")
set(TOVAK_WEB_FONT "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf" CACHE FILEPATH
    "The Japanese gothic face the page's font is cut from")
set(TOVAK_WEB_FONT_LICENCE "/usr/share/doc/fonts-ipafont-gothic/copyright" CACHE FILEPATH
    "That face's licence")

add_compile_options(-O2)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/app/*.cpp src/core/*.cpp src/world/*.cpp src/actors/*.cpp src/modes/*.cpp src/scenes/*.cpp src/profile/*.cpp)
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
            src/platform/common/platform_files.cpp src/platform/common/file_checks.cpp
            src/platform/common/player_file_writer.cpp)
target_include_directories(tovak_platform_web PUBLIC src)

# The sounds as MP3, made here from the WAVs by Debian's lame, with the list
# the page checks them against (sizes, checksums, samples for the loop).
find_program(TOVAK_LAME lame REQUIRED)
file(GLOB WEB_SOUND_WAVS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/media/*.wav)
set(WEB_SOUND_LIST "${CMAKE_CURRENT_BINARY_DIR}/web_sounds.js")
set(WEB_SOUND_MP3S "")
foreach(wav IN LISTS WEB_SOUND_WAVS)
  get_filename_component(name "${wav}" NAME_WE)
  list(APPEND WEB_SOUND_MP3S "${TOVAK_WEB_OUT}/media/${name}.mp3")
endforeach()

# Debian's own Python, which has fontTools (a python3 earlier on PATH may not).
find_program(TOVAK_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOVAK_PYTHON3)
  find_program(TOVAK_PYTHON3 NAMES python3 REQUIRED)
endif()

# The bounds on what the page reads from outside, from the game's own header.
set(WEB_LIMITS_JS "${CMAKE_CURRENT_BINARY_DIR}/input_limits.js")
add_custom_command(
  OUTPUT "${WEB_LIMITS_JS}"
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/limits_js.py" "${PROJECT_SOURCE_DIR}/src/core/input_limits.h" "${WEB_LIMITS_JS}"
  DEPENDS "${PROJECT_SOURCE_DIR}/src/core/input_limits.h" "${WEB_DIR}/limits_js.py"
  COMMENT "Writing the page's copy of the input limits")
add_custom_target(tovak-web-limits ALL DEPENDS "${WEB_LIMITS_JS}")

# The page's shell with the start-up question in it: its script, its words
# from the game's text tables and a face cut to them, inline.
set(WEB_SHELL "${CMAKE_CURRENT_BINARY_DIR}/shell.html")
set(WEB_SHELL_INPUTS "${WEB_DIR}/shell.html" "${WEB_DIR}/web_question.js" "${PROJECT_SOURCE_DIR}/src/core/texts_ja.cpp"
    "${PROJECT_SOURCE_DIR}/src/core/texts_en.cpp" "${PROJECT_SOURCE_DIR}/src/core/input_limits.h")
add_custom_command(
  OUTPUT "${WEB_SHELL}"
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/question_shell.py" ${WEB_SHELL_INPUTS} "${TOVAK_WEB_FONT}" "${WEB_SHELL}"
  DEPENDS ${WEB_SHELL_INPUTS} "${WEB_DIR}/question_shell.py" "${WEB_DIR}/subset_font.py" "${WEB_DIR}/limits_js.py"
  COMMENT "Writing the page's shell with its start-up question")
add_custom_target(tovak-web-shell ALL DEPENDS "${WEB_SHELL}")

add_executable(tovak-action-web src/app/main.cpp)
target_link_libraries(tovak-action-web PRIVATE tovak_game tovak_platform_web)
target_compile_definitions(tovak-action-web PRIVATE TOVAK_VERSION="${PROJECT_VERSION}")
set_target_properties(tovak-action-web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${TOVAK_WEB_OUT}"
  LINK_DEPENDS "${WEB_DIR}/web_page.js;${WEB_DIR}/web_sound.js;${WEB_DIR}/web_code.js;${WEB_DIR}/web_runs.js;${WEB_DIR}/web_editor_stage.js;${WEB_DIR}/web_stage_maker.js;${WEB_DIR}/web_offline.js;${WEB_SHELL};${WEB_SOUND_LIST};${WEB_LIMITS_JS}")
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
  "SHELL:--pre-js ${WEB_LIMITS_JS}"
  "SHELL:--pre-js ${WEB_DIR}/web_page.js"
  "SHELL:--pre-js ${WEB_DIR}/web_sound.js"
  "SHELL:--pre-js ${WEB_DIR}/web_code.js"
  "SHELL:--pre-js ${WEB_DIR}/web_runs.js"
  "SHELL:--pre-js ${WEB_DIR}/web_editor_stage.js"
  "SHELL:--pre-js ${WEB_DIR}/web_stage_maker.js"
  "SHELL:--pre-js ${WEB_SOUND_LIST}"
  "SHELL:--pre-js ${WEB_DIR}/web_offline.js"
  "SHELL:--shell-file ${WEB_SHELL}"
  # The WAVs stay out: the page has its MP3 copies, fetched after the title.
  "SHELL:--exclude-file *.wav"
  # The package LZ4-compressed, read out as the game opens each file: the
  # machine's runs and the stages are text that packs to a fraction, on
  # the way to the first title frame.
  "SHELL:-s LZ4=1"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/media@/media"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/MapData@/MapData"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/runs@/runs")

# Only the characters the game draws, cut from the gothic face at build time.
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS
  src/app/*.cpp src/core/*.cpp src/modes/*.cpp src/scenes/*.cpp src/profile/*.cpp ${WEB_DIR}/web_page.js ${WEB_DIR}/shell.html
  ${WEB_DIR}/web_question.js)
# (touch.js is not among them: its words, fetched only on a touch screen,
# take the system's face, and the first visit's font stays as small.)
add_custom_command(
  OUTPUT "${TOVAK_WEB_OUT}/tovak-gothic.woff2" "${TOVAK_WEB_OUT}/IPA_Font_License.txt"
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/subset_font.py" "${TOVAK_WEB_FONT}" "${TOVAK_WEB_OUT}/tovak-gothic.woff2" ${FONT_TEXT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E copy "${TOVAK_WEB_FONT_LICENCE}" "${TOVAK_WEB_OUT}/IPA_Font_License.txt"
  DEPENDS ${FONT_TEXT_SOURCES} "${WEB_DIR}/subset_font.py"
  COMMENT "Cutting the page's font to the characters the game draws")
add_custom_target(tovak-web-font ALL DEPENDS "${TOVAK_WEB_OUT}/tovak-gothic.woff2")
add_dependencies(tovak-action-web tovak-web-font)

# The code gzipped beside it: a plain static server sends files as they
# are, and the page inflates this one itself (web_page.js), for some
# 100 kB less on the way to the title.
add_custom_command(TARGET tovak-action-web POST_BUILD
  COMMAND "${TOVAK_PYTHON3}" -c
          "import gzip, sys; open(sys.argv[2], 'wb').write(gzip.compress(open(sys.argv[1], 'rb').read(), 9, mtime=0))"
          "${TOVAK_WEB_OUT}/index.wasm" "${TOVAK_WEB_OUT}/index.wasm.gz"
  VERBATIM)

add_custom_command(
  OUTPUT ${WEB_SOUND_MP3S} "${WEB_SOUND_LIST}"
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/encode_sounds.py" "${TOVAK_LAME}" "${TOVAK_WEB_OUT}/media" "${WEB_SOUND_LIST}"
          media ${WEB_SOUND_WAVS}
  DEPENDS ${WEB_SOUND_WAVS} "${WEB_DIR}/encode_sounds.py"
  COMMENT "Making the page's MP3 copies of the sounds")
add_custom_target(tovak-web-sounds ALL DEPENDS ${WEB_SOUND_MP3S} "${WEB_SOUND_LIST}")
add_dependencies(tovak-action-web tovak-web-sounds tovak-web-limits tovak-web-shell)

# The stage editor (editor.html and what it loads) and the stage prover
# compiled for its Web Worker: pages of their own beside the game's.
include(${PROJECT_SOURCE_DIR}/tools/stagecheck/web/prover_web.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/src/editor/editor.cmake OPTIONAL)

# The touch controls (fetched at the first touch), the manifest and the
# icons a home screen shows the page with.
set(WEB_TOUCH_OUTPUTS "${TOVAK_WEB_OUT}/touch.js" "${TOVAK_WEB_OUT}/manifest.webmanifest"
    "${TOVAK_WEB_OUT}/icons/icon128.png" "${TOVAK_WEB_OUT}/icons/icon256.png")
add_custom_command(
  OUTPUT ${WEB_TOUCH_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TOVAK_WEB_OUT}/icons"
  COMMAND ${CMAKE_COMMAND} -E copy "${WEB_DIR}/touch.js" "${WEB_DIR}/manifest.webmanifest" "${TOVAK_WEB_OUT}"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/icons/icon128.png"
          "${PROJECT_SOURCE_DIR}/packaging/icons/icon256.png" "${TOVAK_WEB_OUT}/icons"
  DEPENDS "${WEB_DIR}/touch.js" "${WEB_DIR}/manifest.webmanifest"
          "${PROJECT_SOURCE_DIR}/packaging/icons/icon128.png" "${PROJECT_SOURCE_DIR}/packaging/icons/icon256.png"
  COMMENT "Copying the touch controls, the manifest and the icons")
add_custom_target(tovak-web-touch ALL DEPENDS ${WEB_TOUCH_OUTPUTS})

# The service worker, written last: it lists every file above with its
# SHA-256 (a file left unchanged keeps sw.js byte for byte).
add_custom_target(tovak-web-offline ALL
  COMMAND "${TOVAK_PYTHON3}" "${WEB_DIR}/offline_list.py" "${TOVAK_WEB_OUT}" "${WEB_DIR}/service_worker.js"
  COMMENT "Writing the service worker's list of the build's files"
  VERBATIM)
add_dependencies(tovak-web-offline tovak-action-web tovak-web-touch tovak-web-font tovak-web-sounds)
if(TARGET tovak-editor)
  add_dependencies(tovak-web-offline tovak-editor)
endif()
if(TARGET tovak-prover-web)
  add_dependencies(tovak-web-offline tovak-prover-web)
endif()
