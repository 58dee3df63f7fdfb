# Stages one shipped file of the edited kind (TrelvoStaging.cmake) where the
# program folder lacks it, and leaves one that is there as it is.
#
#   cmake -DFROM=<file> -DTO=<file> -P StageMissing.cmake
if(NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "StageMissing.cmake needs FROM and TO")
endif()

if(NOT EXISTS "${TO}")
  get_filename_component(folder "${TO}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}" "${TO}")
endif()
