# Qt's own catalogues for the Windows build: the qtbase_<language>.qm files of
# Debian's qt6-translations-l10n (installed by scripts/install-deps), taken
# as Debian ships them, not rebuilt. The program loads them from the folder
# translations/ beside itself.
set(PITCHMOMENT_QT_CATALOGUE_SOURCE /usr/share/qt6/translations CACHE PATH
  "Where Debian's qt6-translations-l10n keeps Qt's catalogues")
file(GLOB PITCHMOMENT_QT_CATALOGUES ${PITCHMOMENT_QT_CATALOGUE_SOURCE}/qtbase_*.qm)
if(NOT PITCHMOMENT_QT_CATALOGUES)
  message(FATAL_ERROR "Qt's catalogues are missing in ${PITCHMOMENT_QT_CATALOGUE_SOURCE}: scripts/install-deps")
endif()

# Puts the catalogues into translations/ beside the executable of a target.
function(pitchmoment_qt_catalogues_beside target)
  get_target_property(folder ${target} BINARY_DIR)
  set(copies)
  foreach(catalogue IN LISTS PITCHMOMENT_QT_CATALOGUES)
    get_filename_component(name ${catalogue} NAME)
    add_custom_command(OUTPUT ${folder}/translations/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${catalogue} ${folder}/translations/${name}
      DEPENDS ${catalogue} VERBATIM)
    list(APPEND copies ${folder}/translations/${name})
  endforeach()
  add_custom_target(${target}_qt_catalogues DEPENDS ${copies})
  add_dependencies(${target} ${target}_qt_catalogues)
endfunction()
