# The stage prover for the page's Web Worker: the game library and the
# fake platform, as stagecheck runs them, compiled into prover.js and
# prover.wasm with their own prover.data (the pictures and sounds that
# start-up loads), and prover-worker.js that runs them. Nothing of the
# game's own page (index.*) changes. Included by web.cmake.

set(PROVER_WEB_DIR "${PROJECT_SOURCE_DIR}/tools/stagecheck/web")

# The fake platform and the SDL-free pieces of the common layer. The
# picture and sound checks that need libpng and SDL natively are read from
# the files' bytes here (prover_media.cpp); shim/SDL.h stands in for the
# one SDL type the fake platform touches.
file(GLOB PROVER_FAKE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/fake/*.cpp)
file(GLOB PROVER_INPUT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/input/*.cpp)
add_executable(tovak-prover-web
  ${PROVER_WEB_DIR}/prover_entry.cpp
  ${PROVER_WEB_DIR}/prover_media.cpp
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
  ${PROJECT_SOURCE_DIR}/src/platform/common/player_file_writer.cpp)
target_include_directories(tovak-prover-web BEFORE PRIVATE ${PROVER_WEB_DIR}/shim)
target_include_directories(tovak-prover-web PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(tovak-prover-web PRIVATE tovak_game)
set_target_properties(tovak-prover-web PROPERTIES
  OUTPUT_NAME prover SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TOVAK_WEB_OUT}"
  LINK_DEPENDS "${PROVER_WEB_DIR}/prover-worker.js")
target_link_options(tovak-prover-web PRIVATE
  -O2
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createProver"
  "SHELL:-s ENVIRONMENT=worker,node"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s MAXIMUM_MEMORY=4GB"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=_ProverCheck,_malloc,_free"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/media@/prover/media")

add_custom_command(TARGET tovak-prover-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${PROVER_WEB_DIR}/prover-worker.js" "${TOVAK_WEB_OUT}/prover-worker.js"
  VERBATIM)
