# add_script_test(NAME SCRIPT [SKIPPABLE] [TIMEOUT seconds] [ENV VAR=value...]): the test
# NAME runs SCRIPT with bash, with the program named by $KSDEMO and the given environment.
# A SKIPPABLE script exits with code 77 where the tools it needs are missing.
include_guard(GLOBAL)
function(add_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SKIPPABLE" "TIMEOUT" "ENV")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND bash ${script})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "KSDEMO=$<TARGET_FILE:ksdemo>;${arg_ENV}" TIMEOUT ${arg_TIMEOUT})
  if(arg_SKIPPABLE)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
