# Libraries come from Debian 12 packages (scripts/setup.sh installs them); the
# browser build has its own (WebDependencies.cmake).
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
    return()
endif()
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)  # the outbox's transport in the desktop and simulator builds
find_package(Bullet REQUIRED)  # CMake's FindBullet module; Debian's config file is unusable

add_library(runner_bullet INTERFACE)
target_include_directories(runner_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(runner_bullet INTERFACE ${BULLET_LIBRARIES})

# The desktop player's window, drawing and sound; only engine_gl, engine_openal
# and the desktop app link them.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(OpenAL REQUIRED)
find_program(XVFB_RUN xvfb-run)

if(RUNNER_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(RUNNER_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
