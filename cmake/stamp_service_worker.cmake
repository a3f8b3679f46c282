# Writes the service worker of the browser build: its version is a hash of every
# file it keeps, so any change to the build gives a new cache, and it knows each
# file's own hash, so it never keeps a file of another build.
#   cmake -DWEB_OUT=<dir> -DTEMPLATE=<sw.js> -P stamp_service_worker.cmake
# The page is kept once, as './' (index.html's bytes). LICENSE.txt stays online only:
# the page links it, and a first visit need not download it.
set(files index.html protocol.js host.js host.css game.js game.wasm manifest.webmanifest
    icons/jogakmal-192.png icons/jogakmal-512.png icons/jogakmal.svg RESEARCH_BASIS.md)
set(hashes "")
set(list "")
foreach(file IN LISTS files)
  file(SHA256 ${WEB_OUT}/${file} hash)
  string(APPEND hashes "${file}:${hash}\n")
  set(name ${file})
  if(file STREQUAL "index.html")
    set(name "./")
  endif()
  if(list)
    string(APPEND list ",\n  ")
  else()
    string(APPEND list "\n  ")
  endif()
  string(APPEND list "['${name}', '${hash}']")
endforeach()
string(APPEND list "\n")
string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 JOGAKMAL_WEB_VERSION)
set(JOGAKMAL_WEB_FILES "${list}")
configure_file(${TEMPLATE} ${WEB_OUT}/sw.js @ONLY)
