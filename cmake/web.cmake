# The browser build (emcmake cmake): the libraries the desktop finds on the system either come
# from Debian's header-only packages, seen through a folder of links (the whole of /usr/include
# would hide Emscripten's own C library), or have no WebAssembly form and are replaced by the
# platform layer; their targets are empty here so that the subsystems link the same way.
set(TARVOLO_WEB_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${TARVOLO_WEB_HEADERS}")
foreach(header_folder spdlog fmt nlohmann glm stb CLI)
  if(NOT EXISTS "/usr/include/${header_folder}")
    message(FATAL_ERROR "/usr/include/${header_folder} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${header_folder}" "${TARVOLO_WEB_HEADERS}/${header_folder}" SYMBOLIC)
endforeach()

function(tarvolo_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${TARVOLO_WEB_HEADERS}")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
tarvolo_header_library(spdlog::spdlog SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
tarvolo_header_library(nlohmann_json::nlohmann_json)
tarvolo_header_library(glm::glm)
tarvolo_header_library(CLI11::CLI11)
foreach(desktop_only SQLite::SQLite3 OpenSSL::Crypto CURL::libcurl PkgConfig::ENET Boost::headers)
  add_library(${desktop_only} INTERFACE IMPORTED GLOBAL)
endforeach()

# Emscripten's libc++ keeps coroutines under <experimental/coroutine>; the shim brings them to <coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/app/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Sources whose libraries have no WebAssembly form; the platform layer replaces them.
set(TARVOLO_DESKTOP_ONLY_SOURCES
    "/engine/(sqlite_store|device_id)\\.cpp$|/services/(curl_remote_config|sqlite_leaderboards|desktop_services|board_sync|server_leaderboards)\\.cpp$|/duel/enet_network_client\\.cpp$|/server/((enet|websocket)_room_host|config_http_host|score_proof|board_store|board_client)\\.cpp$")
