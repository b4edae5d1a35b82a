# The stage prover for the page's Web Worker: the game library and the
# fake platform, as stagecheck runs them, compiled into prover.js and
# prover.wasm with their own prover.data (an outline of the pictures and
# sounds that start-up loads), and prover-worker.js that runs them. Nothing
# of the game's own page (index.*) changes. Included by web.cmake.

set(PROVER_WEB_DIR "${PROJECT_SOURCE_DIR}/tools/stagecheck/web")

# The prover reads a picture's size and a sound's format, never the pixels
# or the samples: it packs an outline of each file (media_outline.py, which
# checks every file whole first), some 4 kB in place of 3.9 MB.
file(GLOB PROVER_MEDIA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/media/*.png ${PROJECT_SOURCE_DIR}/media/*.wav)
set(PROVER_MEDIA_DIR "${CMAKE_CURRENT_BINARY_DIR}/prover-media")
set(PROVER_MEDIA_STAMP "${CMAKE_CURRENT_BINARY_DIR}/prover-media.stamp")
add_custom_command(
  OUTPUT "${PROVER_MEDIA_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${PROVER_MEDIA_DIR}"
  COMMAND "${TOVAK_PYTHON3}" "${PROVER_WEB_DIR}/media_outline.py" "${PROVER_MEDIA_DIR}" ${PROVER_MEDIA_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch "${PROVER_MEDIA_STAMP}"
  DEPENDS ${PROVER_MEDIA_FILES} "${PROVER_WEB_DIR}/media_outline.py"
  COMMENT "Checking the game's media and writing the prover's outline of them"
  VERBATIM)
add_custom_target(tovak-prover-media DEPENDS "${PROVER_MEDIA_STAMP}")

# The fake platform and the SDL-free pieces of the common layer. The
# picture and sound checks that need libpng and SDL natively are read from
# the files' bytes here (prover_media.cpp); shim/SDL.h stands in for the
# one SDL type the fake platform touches.
file(GLOB PROVER_FAKE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/fake/*.cpp)
file(GLOB PROVER_INPUT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/input/*.cpp)
add_executable(tovak-prover-web
  ${PROVER_WEB_DIR}/prover_entry.cpp
  ${PROVER_WEB_DIR}/prover_media.cpp
  ${PROVER_WEB_DIR}/daily_in_turn.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/daily.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/figures.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/verdict.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/prover.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/solution.cpp
  ${PROJECT_SOURCE_DIR}/tools/stagecheck/snapshot_pack.cpp
  ${PROJECT_SOURCE_DIR}/tools/common/sim_session.cpp
  ${PROJECT_SOURCE_DIR}/tools/common/key_script.cpp
  ${PROVER_FAKE_SOURCES}
  ${PROVER_INPUT_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/platform/common/platform_files.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/common/file_checks.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/common/player_files.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/common/player_file_writer.cpp
  # The game library calls the page's stage maker; the prover is what that
  # maker runs, and never calls it.
  ${PROJECT_SOURCE_DIR}/src/platform/web/web_stage_maker.cpp)
target_include_directories(tovak-prover-web BEFORE PRIVATE ${PROVER_WEB_DIR}/shim)
target_include_directories(tovak-prover-web PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(tovak-prover-web PRIVATE tovak_game)
set_target_properties(tovak-prover-web PROPERTIES
  OUTPUT_NAME prover SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TOVAK_WEB_OUT}"
  LINK_DEPENDS "${PROVER_WEB_DIR}/prover-worker.js;${PROVER_MEDIA_STAMP}")
add_dependencies(tovak-prover-web tovak-prover-media)
target_link_options(tovak-prover-web PRIVATE
  -O2
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createProver"
  "SHELL:-s ENVIRONMENT=worker,node"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s MAXIMUM_MEMORY=4GB"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_ProverCheck,_ProverMake,_malloc,_free"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8"
  "SHELL:--preload-file ${PROVER_MEDIA_DIR}@/prover/media")

add_custom_command(TARGET tovak-prover-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${PROVER_WEB_DIR}/prover-worker.js" "${TOVAK_WEB_OUT}/prover-worker.js"
  VERBATIM)
