# The Java bridge's build needs a JDK: jni.h for engine_jni, javac for the
# haptics plug-in's jar and the stand-in Android classes, and the VM for the
# JVM tests (scripts/setup.sh java installs it). Without one, RUNNER_HAVE_JAVA
# is off: engine_jni is built as a bridge whose every call says so, and the
# jars and JVM tests are left out.
find_package(Java 17 COMPONENTS Development QUIET)
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    # Debian has no default-java link: the JDK is the folder above javac's bin/.
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" javac_path)
    get_filename_component(javac_bin "${javac_path}" DIRECTORY)
    get_filename_component(JAVA_HOME "${javac_bin}" DIRECTORY)
endif()
find_package(JNI COMPONENTS JVM QUIET)

if(Java_FOUND AND JNI_FOUND)
    set(RUNNER_HAVE_JAVA ON)
    include(UseJava)
    # Classes for a Java 17 VM whatever javac is on the path; warnings are errors.
    set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -Xlint:all -Werror)
else()
    set(RUNNER_HAVE_JAVA OFF)
    message(STATUS "No JDK 17 found: the Java bridge fails every call and its tests are not "
                   "built (scripts/setup.sh java installs one)")
endif()
