# Writes SHA256SUMS into FOLDER, beside the packages, as `sha256sum -c` reads it:
#   cmake -DPACKAGES=FILE;... -DFOLDER=DIR -P Sha256Sums.cmake
# or as CPack's post-build script, which sees the packages before CPack moves
# them into CPACK_PACKAGE_DIRECTORY.
if(NOT DEFINED PACKAGES)
  set(PACKAGES ${CPACK_PACKAGE_FILES})
  set(FOLDER ${CPACK_PACKAGE_DIRECTORY})
endif()
set(sums)
foreach(package IN LISTS PACKAGES)
  file(SHA256 ${package} sum)
  get_filename_component(name ${package} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS "${sums}")
