# Libraries of the browser build (emscripten's toolchain, scripts/build-web.sh).
#
# Emscripten's sysroot has none of the host's packages, so the header-only ones
# (nlohmann-json, fmt in header-only mode, stb) come from the host's
# /usr/include through a folder of links holding only them, and Bullet is
# compiled here from the source folder RUNNER_BULLET_SOURCE_DIR (Debian's source
# package, fetched by the build script; its objects stay in the build folder).
# OpenGL is WebGL 2 and OpenAL is emscripten's Web Audio version: both are link
# options. SQLite is not part of the browser build (saves use local storage).
set(RUNNER_BULLET_SOURCE_DIR "" CACHE PATH "Bullet's unpacked source (with src/btBulletDynamicsAll.cpp)")
if(NOT EXISTS "${RUNNER_BULLET_SOURCE_DIR}/src/btBulletDynamicsAll.cpp")
    message(FATAL_ERROR "RUNNER_BULLET_SOURCE_DIR must name Bullet's source "
                        "(scripts/build-web.sh fetches it), got '${RUNNER_BULLET_SOURCE_DIR}'")
endif()

# One optimisation level for every object and the link (where emscripten's
# wasm-opt and JavaScript minifier run): -O2 by default, -Oz for size.
set(RUNNER_WEB_OPTIMIZE "-O2" CACHE STRING "Optimisation flag of the browser build")
add_compile_options(${RUNNER_WEB_OPTIMIZE})
add_link_options(${RUNNER_WEB_OPTIMIZE})

set(RUNNER_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${RUNNER_WEB_INCLUDE})
foreach(header nlohmann fmt stb)
    file(CREATE_LINK /usr/include/${header} ${RUNNER_WEB_INCLUDE}/${header} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${RUNNER_WEB_INCLUDE})

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${RUNNER_WEB_INCLUDE})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

add_library(bullet_wasm STATIC
    ${RUNNER_BULLET_SOURCE_DIR}/src/btLinearMathAll.cpp
    ${RUNNER_BULLET_SOURCE_DIR}/src/btBulletCollisionAll.cpp
    ${RUNNER_BULLET_SOURCE_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(bullet_wasm SYSTEM PUBLIC ${RUNNER_BULLET_SOURCE_DIR}/src)
target_compile_options(bullet_wasm PRIVATE -w)
add_library(runner_bullet INTERFACE)
target_link_libraries(runner_bullet INTERFACE bullet_wasm)

add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

