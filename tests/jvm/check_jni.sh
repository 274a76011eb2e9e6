#!/bin/sh
# Runs the JVM tests in one process (argument: the jvm_tests program) and fails
# when a test fails or when the Java VM's JNI checks (-Xcheck:jni) warn about a
# call the bridge made, such as a call made while an exception was pending.
out=$("$1" 2>&1)
status=$?
printf '%s\n' "$out"
if printf '%s\n' "$out" | grep -q "WARNING in native method"; then
    echo "check_jni.sh: the Java VM warned about a JNI call (above)" >&2
    exit 1
fi
exit "$status"
