# SPDX-License-Identifier: MIT
# Mozilla's Readability, which finds the article of a web page, comes from the npm
# registry at the version and integrity hash of third_party/readability/package-lock.json.
# tools/setup installs it; a build folder configured before that installs it itself with
# `npm ci`, which checks the hash. The desktop program and plover-compose embed its one
# script as a resource, unchanged.
set(PLOVER_READABILITY_DIR ${PROJECT_SOURCE_DIR}/third_party/readability)
set(PLOVER_READABILITY_SCRIPT ${PLOVER_READABILITY_DIR}/node_modules/@mozilla/readability/Readability.js)
if(NOT EXISTS ${PLOVER_READABILITY_SCRIPT})
  find_program(NPM_PROGRAM npm)
  if(NOT NPM_PROGRAM)
    message(FATAL_ERROR "Readability is missing and npm is not installed: run tools/setup")
  endif()
  message(STATUS "Installing Readability with npm ci")
  execute_process(COMMAND ${NPM_PROGRAM} ci --ignore-scripts --no-audit --no-fund
                  WORKING_DIRECTORY ${PLOVER_READABILITY_DIR} RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS ${PLOVER_READABILITY_SCRIPT})
    message(FATAL_ERROR "npm ci could not install Readability in ${PLOVER_READABILITY_DIR}")
  endif()
endif()
