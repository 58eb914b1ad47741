# The game's font, which the web page gets cut to the characters of the game's texts.
set(ICECREAM_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The game's font")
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
