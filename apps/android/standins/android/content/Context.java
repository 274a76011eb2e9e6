package android.content;

/** Stand-in of Android's Context: only the service lookup the haptics plug-in uses. */
public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";

    public abstract Object getSystemService(String name);
}
