# Warning flags for the project's own targets (third-party headers come in as SYSTEM).
function(runner_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # g++ 12 reports false -Wrestrict overlaps in std::string concatenation at -O2 and
    # above (GCC bug 105651); later compilers keep the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    # Debian's emscripten has coroutines only as <experimental/coroutine> (compat/Coroutine.h).
    if(EMSCRIPTEN)
        target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    endif()
    if(RUNNER_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Collects the sources below the given folders (relative to the current source dir).
function(runner_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
