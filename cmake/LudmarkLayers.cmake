# One static library per folder, each linking only the layers below it:
#
#   platform -> shell -> symbology/core -> symbology/linear -> matrix -> dispatch
#            -> render -> production -> verify -> app
#
# and, with the windows (Qt): theme on platform and shell alone (the themed
# controls know nothing of the core), then windows on theme and app.
#
# docs/ARCHITECTURE.md says what each holds; scripts/check_layers.sh checks the
# includes.  Source lists are explicit: a new file is added to its folder's list.
#
# ludmark_layer(NAME SOURCES file.cpp... [LAYERS lower libraries...] [LIBS other libraries...])
# also builds NAME_link_check, which links every object of NAME (not only the
# ones something asks for) with LAYERS and LIBS alone, so that a call from a
# lower layer into a higher one fails the build with an undefined reference.
function(ludmark_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LAYERS;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LUDMARK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_LAYERS} ${L_LIBS})

  add_executable(${name}_link_check ${CMAKE_SOURCE_DIR}/cmake/link_check.cpp)
  target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()
