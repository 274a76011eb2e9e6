package android.os;

import com.emberdash.standin.StandInDevice;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Stand-in of Android's VibrationEffect with the constants of the same names
 * and values. Each factory records its call with its exact arguments, then
 * refuses what Android refuses (null arrays, non-positive one-shots,
 * out-of-range amplitudes and repeat indices, mismatched lengths, unknown
 * effects and primitives, an empty composition) with the same exception types.
 * An effect reads as the factory call that made it.
 */
public class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;
    public static final int EFFECT_CLICK = 0;
    public static final int EFFECT_DOUBLE_CLICK = 1;
    public static final int EFFECT_TICK = 2;
    public static final int EFFECT_HEAVY_CLICK = 5;

    private final String description;

    private VibrationEffect(String description) {
        this.description = description;
    }

    @Override
    public String toString() {
        return description;
    }

    private static VibrationEffect made(String call) {
        StandInDevice.record(call);
        return new VibrationEffect(call);
    }

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        VibrationEffect effect = made("createOneShot(" + milliseconds + ", " + amplitude + ")");
        if (milliseconds <= 0) {
            throw new IllegalArgumentException("a one-shot needs a positive duration, got " + milliseconds);
        }
        if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 1 || amplitude > 255)) {
            throw new IllegalArgumentException("a one-shot amplitude is DEFAULT_AMPLITUDE or 1 to 255, got " + amplitude);
        }
        return effect;
    }

    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        VibrationEffect effect = made("createWaveform(" + Arrays.toString(timings) + ", " + repeat + ")");
        checkTimings(timings, repeat);
        return effect;
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        VibrationEffect effect = made("createWaveform(" + Arrays.toString(timings) + ", "
                + Arrays.toString(amplitudes) + ", " + repeat + ")");
        checkTimings(timings, repeat);
        if (amplitudes == null) {
            throw new NullPointerException("amplitudes");
        }
        if (amplitudes.length != timings.length) {
            throw new IllegalArgumentException("a waveform needs one amplitude per timing");
        }
        for (int amplitude : amplitudes) {
            if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 0 || amplitude > 255)) {
                throw new IllegalArgumentException("a waveform amplitude is DEFAULT_AMPLITUDE or 0 to 255, got " + amplitude);
            }
        }
        return effect;
    }

    private static void checkTimings(long[] timings, int repeat) {
        if (timings == null) {
            throw new NullPointerException("timings");
        }
        boolean anyOn = false;
        for (long timing : timings) {
            if (timing < 0) {
                throw new IllegalArgumentException("waveform timings cannot be negative, got " + timing);
            }
            anyOn |= timing > 0;
        }
        if (!anyOn) {
            throw new IllegalArgumentException("a waveform needs at least one timing above 0");
        }
        if (repeat < -1 || repeat >= timings.length) {
            throw new IllegalArgumentException("repeat index " + repeat + " is outside the "
                    + timings.length + " timings");
        }
    }

    public static VibrationEffect createPredefined(int effectId) {
        VibrationEffect effect = made("createPredefined(" + effectId + ")");
        if (effectId != EFFECT_CLICK && effectId != EFFECT_DOUBLE_CLICK && effectId != EFFECT_TICK
                && effectId != EFFECT_HEAVY_CLICK) {
            throw new IllegalArgumentException("unknown predefined effect " + effectId);
        }
        return effect;
    }

    public static Composition startComposition() {
        StandInDevice.record("startComposition()");
        return new Composition();
    }

    /** Stand-in of Android's composition of primitives. */
    public static final class Composition {
        public static final int PRIMITIVE_CLICK = 1;
        public static final int PRIMITIVE_QUICK_RISE = 4;
        public static final int PRIMITIVE_SLOW_RISE = 5;
        public static final int PRIMITIVE_QUICK_FALL = 6;
        public static final int PRIMITIVE_TICK = 7;

        private final List<Integer> primitives = new ArrayList<>();

        private Composition() {}

        public Composition addPrimitive(int primitiveId) {
            StandInDevice.record("addPrimitive(" + primitiveId + ")");
            if (primitiveId < 0 || primitiveId > 8) {
                throw new IllegalArgumentException("unknown primitive " + primitiveId);
            }
            primitives.add(primitiveId);
            return this;
        }

        public VibrationEffect compose() {
            VibrationEffect effect = made("compose(" + primitives + ")");
            if (primitives.isEmpty()) {
                throw new IllegalStateException("a composition needs at least one primitive");
            }
            return effect;
        }
    }
}
