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
  INPUT_FILE ${OUT}.list OUTPUT_VARIABLE heat COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUT}.list)

# wixl-heat names each folder at random; the package must not change from
# build to build, so each folder's Id is the hash of its path. (Its output
# holds no semicolon, which would split the lines here.)
string(REGEX REPLACE "\n$" "" heat "${heat}")
string(REPLACE "\n" ";" lines "${heat}")
set(path)
set(wxs)
foreach(line IN LISTS lines)
  if(line MATCHES "^( *<Directory Id=\")dir[0-9A-F]+(\" Name=\"([^\"]*)\">)$")
    list(APPEND path "${CMAKE_MATCH_3}")
    string(MD5 id "${path}")
    string(TOUPPER ${id} id)
    set(line "${CMAKE_MATCH_1}dir${id}${CMAKE_MATCH_2}")
  elseif(line MATCHES "^ *</Directory>$")
    list(POP_BACK path)
  endif()
  string(APPEND wxs "${line}\n")
endforeach()
file(WRITE ${OUT} "${wxs}")
