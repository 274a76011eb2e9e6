package android.os;

/**
 * Stand-in of Android's Build. SDK_INT is a plain static field here (on Android
 * it is final but not a compile-time constant, so compiled code reads it the
 * same way); the stand-in device sets it.
 */
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}

        public static int SDK_INT = 34;
    }
}
