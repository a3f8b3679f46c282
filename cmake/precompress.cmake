# Writes a .gz (and, where brotli is installed, a .br) beside each text file of
# the browser build, for static hosts that send a precompressed copy to
# browsers that accept it. Only files changed since their copies are compressed
# again; gzip -n keeps names and times out, so one build gives the same bytes.
#   cmake -DWEB_OUT=<dir> -P precompress.cmake
set(files index.html protocol.js host.js host.css game.js game.wasm manifest.webmanifest sw.js
    icons/jogakmal.svg RESEARCH_BASIS.md LICENSE.txt THIRD_PARTY_NOTICES.txt)
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(file IN LISTS files)
  set(path ${WEB_OUT}/${file})
  if(NOT EXISTS ${path}.gz OR ${path} IS_NEWER_THAN ${path}.gz)
    execute_process(COMMAND ${GZIP} -9 -n -c ${path} OUTPUT_FILE ${path}.gz COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(BROTLI AND (NOT EXISTS ${path}.br OR ${path} IS_NEWER_THAN ${path}.br))
    execute_process(COMMAND ${BROTLI} -q 11 -f -o ${path}.br ${path} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
