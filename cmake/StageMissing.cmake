# Stages shipped files into the program folder without replacing any that is
# already there: the program, its operators and engineers write to these
# files (the language, the access codes, waveform sets, ink curves, the
# parameter file), and every build runs this step.
#
#   cmake -DFROM=<folder> -DTO=<folder> -P StageMissing.cmake   every file of the tree
#   cmake -DFROM=<file> -DTO=<file> -P StageMissing.cmake       one file
if(NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "StageMissing.cmake needs FROM and TO")
endif()

function(stage_file from to)
  if(NOT EXISTS "${to}")
    get_filename_component(folder "${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${from}" "${to}")
  endif()
endfunction()

if(IS_DIRECTORY "${FROM}")
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${FROM}" "${FROM}/*")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${FROM}/${entry}")
      file(MAKE_DIRECTORY "${TO}/${entry}")
    else()
      stage_file("${FROM}/${entry}" "${TO}/${entry}")
    endif()
  endforeach()
else()
  stage_file("${FROM}" "${TO}")
endif()
