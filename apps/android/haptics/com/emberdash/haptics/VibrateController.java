package com.emberdash.haptics;

import android.app.Activity;
import android.content.Context;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;

/**
 * The game's haptics plug-in: each method is one request to the Android vibrator
 * service of the activity it was made with, called by the native Vibrator
 * component through JNI.
 *
 * Arguments go to Android as they are (null arrays included): what Android
 * refuses it raises as an exception, which reaches the native caller as the
 * error of its call. Requests that need a newer Android than the device has
 * are answered as Android would answer them on old devices where there is a
 * way (a one-shot or a pattern without amplitudes through the old vibrate
 * calls; false and null from the queries); otherwise they raise
 * UnsupportedOperationException naming the Android version they need.
 */
public final class VibrateController {
    private static final int API_VIBRATION_EFFECTS = 26; // Android 8.0
    private static final int API_PREDEFINED_EFFECTS = 29; // Android 10
    private static final int API_COMPOSITIONS = 30; // Android 11

    private static final int[] REPORTED_EFFECTS = {
        VibrationEffect.EFFECT_CLICK,
        VibrationEffect.EFFECT_DOUBLE_CLICK,
        VibrationEffect.EFFECT_TICK,
        VibrationEffect.EFFECT_HEAVY_CLICK,
    };
    private static final int[] REPORTED_PRIMITIVES = {
        VibrationEffect.Composition.PRIMITIVE_CLICK,
        VibrationEffect.Composition.PRIMITIVE_QUICK_RISE,
        VibrationEffect.Composition.PRIMITIVE_SLOW_RISE,
        VibrationEffect.Composition.PRIMITIVE_QUICK_FALL,
        VibrationEffect.Composition.PRIMITIVE_TICK,
    };

    private final Vibrator vibrator;

    public VibrateController(Activity activity) {
        Object service = activity.getSystemService(Context.VIBRATOR_SERVICE);
        if (!(service instanceof Vibrator)) {
            throw new IllegalStateException("the activity has no vibrator service");
        }
        vibrator = (Vibrator) service;
    }

    private static boolean atLeast(int api) {
        return Build.VERSION.SDK_INT >= api;
    }

    private static void require(int api, String what) {
        if (!atLeast(api)) {
            throw new UnsupportedOperationException(what + " need Android API " + api
                    + ", the device has " + Build.VERSION.SDK_INT);
        }
    }

    public boolean HasVibrator() {
        return vibrator.hasVibrator();
    }

    public boolean HasAmplitudeControl() {
        return atLeast(API_VIBRATION_EFFECTS) && vibrator.hasAmplitudeControl();
    }

    public boolean IsVibrationEffectsSupported() {
        return atLeast(API_VIBRATION_EFFECTS);
    }

    public boolean IsPredefinedEffectsSupported() {
        return atLeast(API_PREDEFINED_EFFECTS);
    }

    public boolean IsCompositionsSupported() {
        return atLeast(API_COMPOSITIONS);
    }

    /** Support of EFFECT_CLICK, EFFECT_DOUBLE_CLICK, EFFECT_TICK, EFFECT_HEAVY_CLICK; null before Android 11. */
    public int[] EffectSupported() {
        return atLeast(API_COMPOSITIONS) ? vibrator.areEffectsSupported(REPORTED_EFFECTS) : null;
    }

    /** Support of the five composition primitives in their enumeration order; null before Android 11. */
    public boolean[] PrimitivesSupported() {
        return atLeast(API_COMPOSITIONS) ? vibrator.arePrimitivesSupported(REPORTED_PRIMITIVES) : null;
    }

    @SuppressWarnings("deprecation")
    public void Vibrate(long duration, int amplitude) {
        if (atLeast(API_VIBRATION_EFFECTS)) {
            vibrator.vibrate(VibrationEffect.createOneShot(duration, amplitude));
        } else {
            vibrator.vibrate(duration);
        }
    }

    public void VibratePredefined(int effectId) {
        require(API_PREDEFINED_EFFECTS, "predefined effects");
        vibrator.vibrate(VibrationEffect.createPredefined(effectId));
    }

    @SuppressWarnings("deprecation")
    public void VibrateWaveform(long[] timings, int[] amplitudes, int repeat) {
        if (atLeast(API_VIBRATION_EFFECTS)) {
            vibrator.vibrate(VibrationEffect.createWaveform(timings, amplitudes, repeat));
        } else {
            vibrator.vibrate(timings, repeat);
        }
    }

    @SuppressWarnings("deprecation")
    public void VibrateWaveform(long[] timings, int repeat) {
        if (atLeast(API_VIBRATION_EFFECTS)) {
            vibrator.vibrate(VibrationEffect.createWaveform(timings, repeat));
        } else {
            vibrator.vibrate(timings, repeat);
        }
    }

    public void VibrateComposition(int[] primitiveIds) {
        require(API_COMPOSITIONS, "compositions");
        VibrationEffect.Composition composition = VibrationEffect.startComposition();
        for (int id : primitiveIds) {
            composition.addPrimitive(id);
        }
        vibrator.vibrate(composition.compose());
    }

    public void Cancel() {
        vibrator.cancel();
    }
}
