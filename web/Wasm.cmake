# Included by the top-level CMakeLists.txt in the emscripten build. Debian's nlohmann-json is header only:
# its folder alone is put on the include path (all of /usr/include would shadow emscripten's own libc).
set(ICECREAM_WEB_ASSETS "" CACHE PATH "The native build's generated assets folder (bin/assets)")
set(ICECREAM_WEB_ICON "" CACHE FILEPATH "The game's icon, the page's icon too")
set(nlohmann_dir ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${nlohmann_dir})
if(NOT EXISTS ${nlohmann_dir}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${nlohmann_dir}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_dir})

include(${CMAKE_CURRENT_LIST_DIR}/Font.cmake)
add_subdirectory(engine)
add_subdirectory(render)
add_subdirectory(game)
add_subdirectory(autoplay)
add_subdirectory(web)
