# The one time that every artifact carries, as reproducible-builds.org's
# SOURCE_DATE_EPOCH: an exported value wins; in a git checkout it is the last
# commit's time; a source archive made with `git archive` has it in
# .source-date-epoch (see .gitattributes). PITCHMOMENT_EPOCH_LAUNCHER runs a
# command with it, for the steps that write a time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(PITCHMOMENT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  # Only this project's own checkout counts, not a repository around an
  # unpacked archive.
  execute_process(COMMAND git rev-parse --show-toplevel WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_status ERROR_QUIET)
  file(REAL_PATH ${PROJECT_SOURCE_DIR} source_dir)
  if(git_status EQUAL 0 AND git_top STREQUAL source_dir)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE PITCHMOMENT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(STRINGS ${PROJECT_SOURCE_DIR}/.source-date-epoch PITCHMOMENT_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
  endif()
endif()
if(NOT PITCHMOMENT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the build's artifacts (\"${PITCHMOMENT_SOURCE_DATE_EPOCH}\"): "
    "not a git checkout, and no source archive; export SOURCE_DATE_EPOCH (seconds since 1970)")
endif()
set(PITCHMOMENT_EPOCH_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PITCHMOMENT_SOURCE_DATE_EPOCH})
