# Stages one shipped file below the program folder by the rule of its kind
# (TrelvoStaging.cmake): an edited file only where the folder lacks it; an
# owned file where the folder lacks it or its contents differ from the
# shipped one, whatever the two files' times say. A file left as it is keeps
# its time.
#
#   cmake -DKIND=edited|owned -DFROM=<file> -DTO=<file> -P StageFile.cmake
if(NOT DEFINED KIND OR NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "StageFile.cmake needs KIND, FROM and TO")
endif()

get_filename_component(folder "${TO}" DIRECTORY)
if(KIND STREQUAL "edited")
  if(NOT EXISTS "${TO}")
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}" "${TO}")
  endif()
elseif(KIND STREQUAL "owned")
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}" "${TO}" ONLY_IF_DIFFERENT)
else()
  message(FATAL_ERROR "StageFile.cmake: no kind ${KIND}")
endif()
