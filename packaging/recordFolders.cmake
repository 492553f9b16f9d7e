# Run by `cmake --install` before it puts anything in place: writes to
# installFolders the folders under the prefix that this install is about to
# make, deepest first, so that the removal README.md describes takes away,
# once they are empty, the folders an install made and no folder that was
# there before. A folder listed by an earlier install that still exists stays
# listed: installing again into the same prefix finds it there already.
# Set before: installFolders (the record's path), installedFolders (the
# folders the install fills, relative to the prefix).

set(made)
if(EXISTS "${installFolders}")
  file(STRINGS "${installFolders}" listed)
  foreach(folder IN LISTS listed)
    if(IS_DIRECTORY "${folder}")
      list(APPEND made "${folder}")
    endif()
  endforeach()
endif()
foreach(relative IN LISTS installedFolders)
  cmake_path(SET folder NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}")
  string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")  # no trailing /, as the parents have none
  while(NOT EXISTS "${folder}")
    list(APPEND made "${folder}")
    cmake_path(GET folder PARENT_PATH parent)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# Descending order puts every folder before the folders that hold it.
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" record)
if(made)
  string(APPEND record "\n")
endif()
file(WRITE "${installFolders}" "${record}")
