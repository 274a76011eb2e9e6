package android.os;

import com.emberdash.standin.StandInDevice;
import java.util.Arrays;

/**
 * Stand-in of Android's vibrator service: answers from the stand-in device's
 * settings and records every request it gets (StandInDevice.TakeRecord).
 */
public class Vibrator {
    private static void call(String method, String line) {
        StandInDevice.record(line);
        StandInDevice.failIfAsked(method);
    }

    public boolean hasVibrator() {
        call("hasVibrator", "hasVibrator()");
        return StandInDevice.hasVibrator;
    }

    public boolean hasAmplitudeControl() {
        call("hasAmplitudeControl", "hasAmplitudeControl()");
        return StandInDevice.hasAmplitudeControl;
    }

    /** The device's answer, whatever effects were asked about (a stand-in may answer anything). */
    public int[] areEffectsSupported(int... effectIds) {
        call("areEffectsSupported", "areEffectsSupported(" + Arrays.toString(effectIds) + ")");
        return StandInDevice.effectSupport == null ? null : StandInDevice.effectSupport.clone();
    }

    public boolean[] arePrimitivesSupported(int... primitiveIds) {
        call("arePrimitivesSupported", "arePrimitivesSupported(" + Arrays.toString(primitiveIds) + ")");
        return StandInDevice.primitiveSupport == null ? null : StandInDevice.primitiveSupport.clone();
    }

    public void vibrate(VibrationEffect effect) {
        if (effect == null) {
            throw new NullPointerException("effect");
        }
        call("vibrate", "vibrate(" + effect + ")");
    }

    /** The call of Android before 8.0. */
    @Deprecated
    public void vibrate(long milliseconds) {
        call("vibrate", "vibrate(" + milliseconds + ")");
    }

    /** The call of Android before 8.0. */
    @Deprecated
    public void vibrate(long[] pattern, int repeat) {
        call("vibrate", "vibrate(" + Arrays.toString(pattern) + ", " + repeat + ")");
        if (pattern == null) {
            throw new NullPointerException("pattern");
        }
        if (repeat < -1 || repeat >= pattern.length) {
            throw new ArrayIndexOutOfBoundsException(repeat);
        }
    }

    public void cancel() {
        call("cancel", "cancel()");
    }
}
