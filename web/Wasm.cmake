# Included by the top-level CMakeLists.txt in the emscripten build. Debian's nlohmann-json is header only:
# its folder alone is put on the include path (all of /usr/include would shadow emscripten's own libc).
set(ICECREAM_WEB_ASSETS "" CACHE PATH "The native build's generated assets folder (bin/assets)")
set(ICECREAM_WEB_ICON "" CACHE FILEPATH "The game's icon, the page's icon too")
set(ICECREAM_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The game's font")
set(nlohmann_dir ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${nlohmann_dir})
if(NOT EXISTS ${nlohmann_dir}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${nlohmann_dir}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_dir})

# The font cutter needs Debian's python3-fonttools and python3-brotli, which only Debian's own python3 has
# when another python3 comes first on the PATH.
set(ICECREAM_FONT_PYTHON "" CACHE FILEPATH "A python3 with fontTools and brotli")
if(NOT ICECREAM_FONT_PYTHON)
  foreach(candidate ${Python3_EXECUTABLE} python3 /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import fontTools.subset, brotli" RESULT_VARIABLE missing OUTPUT_QUIET
                    ERROR_QUIET)
    if(missing EQUAL 0)
      set(ICECREAM_FONT_PYTHON ${candidate} CACHE FILEPATH "A python3 with fontTools and brotli" FORCE)
      break()
    endif()
  endforeach()
endif()
if(NOT ICECREAM_FONT_PYTHON)
  message(FATAL_ERROR "the web page's font needs python3-fonttools and python3-brotli (tools/install-deps.sh --test)")
endif()
add_subdirectory(engine)
add_subdirectory(render)
add_subdirectory(game)
add_subdirectory(web)
