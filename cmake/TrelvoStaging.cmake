# How a build puts files into the program folder (TRELVO_BIN_DIR). Each
# staged file is of one of three kinds, with one rule per kind:
#
#   edited     what people, or the program on their behalf, write there:
#              staged only where the folder lacks it, so that a build keeps
#              what was written. These are no build outputs, so that cleaning
#              the build never deletes them: the step looks for them at every
#              build, and changes nothing where they are.
#   owned      every other shipped file; the program reads it and nobody
#              edits it (fonts/fonts.conf, System/Language-*.xml, the MainTop
#              PRS files): compared at every build and copied when its
#              contents differ from the shipped one, so that an update
#              reaches an existing folder even where it keeps older file
#              times (a release unpacked with tar, rsync -t, cp -p). They are
#              the step's byproducts, so that cleaning the build deletes them.
#   generated  made by the build (Samples/, SpecialPRN/, TestFile/,
#              skin/trelvoprinter/logo.dat, System/english.xml, the RIP
#              folder's links to the system's libraries): each rule names its
#              files as OUTPUT and its generator in DEPENDS, so that a missing
#              or out-of-date file is made again.
#
# StageFile.cmake stages the first two kinds. A build with nothing to do
# leaves the folder untouched, and a deleted file comes back at the next one.

# The edited kind, as paths below the program folder; one that ends in "/"
# holds everything below it. Found from what the program, its dialogs and
# tools, and its people write there.
set(TRELVO_EDITED_FILES
  System/DeviceConfig.ini  # parameter file and waveform set in use, language, motor distances, access codes
  System/Config.ini        # the engineering page's move distances and folders
  System/UiConfig.ini      # the program's settings
  System/taskConfig.ini    # the task page's settings
  System/RipSavePara.xml   # the RIP dialog's settings
  System/LPI.ini           # the device library's note of the last print
  SoftConfig/              # parameter files: engineering page, ParamTuner, imported packs
  Back/                    # the parameter file last stored on the board
  wave/                    # waveform sets: the waveform tool
  Action/                  # cleaning files and the job planner's step lists
  RIP/Config/              # ink curves: the curve dialog
  RIP/Scheme/              # RIP schemes
  "RIP/ICC Profile/"       # colour profiles a site adds or replaces
  Temperature/             # nozzle temperature calibration of the heads
  TranslationFile/         # translation sources the engineering page offers
  TrelvoPrinter/           # the history
  Info.data                # the print log
  sketch.dat               # the scanned outline
  origin.txt               # the scanner's readings
  log/                     # the logs
  BoardSim/                # the simulated board's state
  RemoteFiles/             # files remote programs may name
  temp/                    # scratch files of a run
)

set(TRELVO_STAGE_FILE ${CMAKE_CURRENT_LIST_DIR}/StageFile.cmake)

# Sets <out> to "edited" or "owned" for a copy staged at <path> below the
# program folder.
function(trelvo_staged_kind path out)
  set(kind owned)
  foreach(edited IN LISTS TRELVO_EDITED_FILES)
    string(FIND "${path}" "${edited}" at)
    if(path STREQUAL edited OR (edited MATCHES "/$" AND at EQUAL 0))
      set(kind edited)
      break()
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# trelvo_stage(<target> <source> <path> [<source> <path> ...])
# A target of every build that copies each source file to its path below the
# program folder by the rule of the path's kind.
function(trelvo_stage target)
  set(pairs ${ARGN})
  set(steps)
  set(owned)
  set(sources)
  while(pairs)
    list(POP_FRONT pairs from path)
    trelvo_staged_kind("${path}" kind)
    set(to "${TRELVO_BIN_DIR}/${path}")
    list(APPEND steps COMMAND ${CMAKE_COMMAND} "-DKIND=${kind}" "-DFROM=${from}" "-DTO=${to}" -P ${TRELVO_STAGE_FILE})
    list(APPEND sources "${from}")
    if(kind STREQUAL "owned")
      list(APPEND owned "${to}")
    endif()
  endwhile()
  add_custom_target(${target} ALL ${steps}
    BYPRODUCTS ${owned}
    DEPENDS ${sources}
    COMMENT "Staging the files of ${target} into the program folder"
    VERBATIM)
endfunction()

# trelvo_stage_folder(<target> <folder> [<path>])
# The same for every file below <folder>, at its place below <path> of the
# program folder (or below the folder itself); a file added to <folder> joins
# at the next build.
function(trelvo_stage_folder target folder)
  set(into "${ARGN}")
  if(into)
    string(APPEND into "/")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
  set(pairs)
  foreach(file IN LISTS files)
    list(APPEND pairs "${folder}/${file}" "${into}${file}")
  endforeach()
  trelvo_stage(${target} ${pairs})
endfunction()
