# The installer's component list: every file of the installed tree, one
# component each, below INSTALLDIR (wixl-heat reads the file names on its
# standard input), by paths relative to the folder it runs in.
#   cmake -DTREE=DIR -DHEAT=wixl-heat -DOUT=files.wxs -P HeatFiles.cmake
file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${TREE}/*)
list(SORT files)
string(REPLACE ";" "\n" list "${files}")
file(WRITE ${OUT}.list "${list}\n")
execute_process(COMMAND ${HEAT} --prefix ${TREE}/ --var var.SourceDir --directory-ref INSTALLDIR
                        --component-group ProgramFiles --win64
  INPUT_FILE ${OUT}.list OUTPUT_FILE ${OUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUT}.list)
