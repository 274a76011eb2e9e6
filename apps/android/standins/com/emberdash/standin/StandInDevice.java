package com.emberdash.standin;

import android.os.Build;
import android.os.Vibrator;
import com.emberdash.player.PlayerActivity;
import java.util.ArrayList;
import java.util.List;

/**
 * The phone that the stand-in Android classes pretend to be, for tests and the
 * desktop player: its Android version, its vibrator's answers, and the record
 * of every request that reached the vibrator service.
 *
 * Native code drives it through the Java bridge: new StandInDevice(), then
 * Reset(), Configure(settings) and TakeRecord(). Settings are words
 * "key=value" separated by blanks:
 *   sdk=N                 the Android API level (Build.VERSION.SDK_INT)
 *   vibrator=true|false   hasVibrator()
 *   amplitude=true|false  hasAmplitudeControl()
 *   effects=A,B,...       what areEffectsSupported answers, in order ("null": null)
 *   primitives=T,F,...    what arePrimitivesSupported answers ("null": null)
 *   fail=METHOD           that vibrator method raises IllegalStateException
 *   activity=none         the player class holds no activity
 *   service=none          the activity has no vibrator service
 *   echo=true|false       print each recorded request (on by default)
 * The default phone: API 34 with a vibrator and amplitude control, effects
 * YES, YES, NO, UNKNOWN and primitives true, true, false, true, true.
 */
public final class StandInDevice {
    public static boolean hasVibrator;
    public static boolean hasAmplitudeControl;
    public static int[] effectSupport;
    public static boolean[] primitiveSupport;
    private static String failing;
    private static boolean hasService;
    private static boolean echo;
    private static final Vibrator VIBRATOR = new Vibrator();
    private static final List<String> RECORD = new ArrayList<>();

    static {
        reset();
    }

    private static void reset() {
        Build.VERSION.SDK_INT = 34;
        hasVibrator = true;
        hasAmplitudeControl = true;
        effectSupport = new int[] {1, 1, 2, 0};
        primitiveSupport = new boolean[] {true, true, false, true, true};
        failing = null;
        hasService = true;
        echo = true;
        PlayerActivity.currentActivity = new PlayerActivity();
        RECORD.clear();
    }

    /** The service an activity gives for a name. */
    public static Object service(String name) {
        return hasService && "vibrator".equals(name) ? VIBRATOR : null;
    }

    public static void record(String line) {
        RECORD.add(line);
        if (echo) {
            System.out.println("[stand-in vibrator] " + line);
            System.out.flush();
        }
    }

    public static void failIfAsked(String method) {
        if (method.equals(failing)) {
            throw new IllegalStateException("the stand-in vibrator fails " + method);
        }
    }

    public void Reset() {
        reset();
    }

    public void Configure(String settings) {
        for (String word : settings.trim().split("\\s+")) {
            if (word.isEmpty()) {
                continue;
            }
            int equals = word.indexOf('=');
            if (equals < 0) {
                throw new IllegalArgumentException("expected key=value, got '" + word + "'");
            }
            String key = word.substring(0, equals);
            String value = word.substring(equals + 1);
            switch (key) {
                case "sdk": Build.VERSION.SDK_INT = Integer.parseInt(value); break;
                case "vibrator": hasVibrator = flag(value); break;
                case "amplitude": hasAmplitudeControl = flag(value); break;
                case "effects": effectSupport = value.equals("null") ? null : ints(value); break;
                case "primitives": primitiveSupport = value.equals("null") ? null : flags(value); break;
                case "fail": failing = value; break;
                case "activity": PlayerActivity.currentActivity = none(value) ? null : new PlayerActivity(); break;
                case "service": hasService = !none(value); break;
                case "echo": echo = flag(value); break;
                default: throw new IllegalArgumentException("unknown setting '" + key + "'");
            }
        }
    }

    /** The requests recorded since the last call, one a line, and forgets them. */
    public String TakeRecord() {
        String text = String.join("\n", RECORD);
        RECORD.clear();
        return text;
    }

    private static boolean none(String value) {
        if (!value.equals("none") && !value.equals("some")) {
            throw new IllegalArgumentException("expected none or some, got '" + value + "'");
        }
        return value.equals("none");
    }

    private static boolean flag(String value) {
        if (!value.equals("true") && !value.equals("false")) {
            throw new IllegalArgumentException("expected true or false, got '" + value + "'");
        }
        return value.equals("true");
    }

    private static int[] ints(String list) {
        if (list.isEmpty()) {
            return new int[0];
        }
        String[] parts = list.split(",");
        int[] values = new int[parts.length];
        for (int i = 0; i < parts.length; ++i) {
            values[i] = Integer.parseInt(parts[i]);
        }
        return values;
    }

    private static boolean[] flags(String list) {
        if (list.isEmpty()) {
            return new boolean[0];
        }
        String[] parts = list.split(",");
        boolean[] values = new boolean[parts.length];
        for (int i = 0; i < parts.length; ++i) {
            values[i] = flag(parts[i]);
        }
        return values;
    }
}
