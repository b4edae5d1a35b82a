# The stage editor: editor.html beside the game's index.html (the prover's
# worker and the game it plays in are served from there), and under
# editor/ its scripts, its style, the pictures it draws the tiles with and
# the shipped stages it opens. Included by web.cmake.

set(EDITOR_SRC "${PROJECT_SOURCE_DIR}/src/editor")
set(EDITOR_OUT "${TOVAK_WEB_OUT}/editor")
set(EDITOR_PICTURES back block1 block2 block3 goal clock chara01 chara02 chara03 chara04 gun1)

set(EDITOR_INPUTS "${EDITOR_SRC}/editor.html")
set(EDITOR_OUTPUTS "${TOVAK_WEB_OUT}/editor.html")
set(EDITOR_COPIES COMMAND ${CMAKE_COMMAND} -E copy "${EDITOR_SRC}/editor.html" "${TOVAK_WEB_OUT}/editor.html")

foreach(name texts.js stage.js files.js verdict.js day_seed.js editor.js editor.css)
  list(APPEND EDITOR_INPUTS "${EDITOR_SRC}/${name}")
  list(APPEND EDITOR_OUTPUTS "${EDITOR_OUT}/${name}")
  list(APPEND EDITOR_COPIES COMMAND ${CMAKE_COMMAND} -E copy "${EDITOR_SRC}/${name}" "${EDITOR_OUT}/${name}")
endforeach()
# The bounds on files and links, the game's own (web.cmake writes them).
list(APPEND EDITOR_INPUTS "${WEB_LIMITS_JS}")
list(APPEND EDITOR_OUTPUTS "${EDITOR_OUT}/limits.js")
list(APPEND EDITOR_COPIES COMMAND ${CMAKE_COMMAND} -E copy "${WEB_LIMITS_JS}" "${EDITOR_OUT}/limits.js")
foreach(name IN LISTS EDITOR_PICTURES)
  list(APPEND EDITOR_INPUTS "${PROJECT_SOURCE_DIR}/media/${name}.png")
  list(APPEND EDITOR_OUTPUTS "${EDITOR_OUT}/media/${name}.png")
  list(APPEND EDITOR_COPIES COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/media/${name}.png" "${EDITOR_OUT}/media/${name}.png")
endforeach()
foreach(n RANGE 1 10)
  list(APPEND EDITOR_INPUTS "${PROJECT_SOURCE_DIR}/MapData/stage${n}.txt")
  list(APPEND EDITOR_OUTPUTS "${EDITOR_OUT}/stages/stage${n}.txt")
  list(APPEND EDITOR_COPIES COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/MapData/stage${n}.txt" "${EDITOR_OUT}/stages/stage${n}.txt")
endforeach()

add_custom_command(
  OUTPUT ${EDITOR_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${EDITOR_OUT}/media" "${EDITOR_OUT}/stages"
  ${EDITOR_COPIES}
  DEPENDS ${EDITOR_INPUTS} "${EDITOR_SRC}/editor.cmake"
  COMMENT "Copying the stage editor into the page's folder"
  VERBATIM)
add_custom_target(tovak-editor ALL DEPENDS ${EDITOR_OUTPUTS})
# The limits are written by the game's rule; one writer at a time.
add_dependencies(tovak-editor tovak-web-limits)
