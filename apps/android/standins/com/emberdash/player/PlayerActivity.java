package com.emberdash.player;

import android.app.Activity;

/**
 * Stand-in of the game's Android player class: its static field holds the
 * running activity, which native code reads to reach Android services.
 */
public class PlayerActivity extends Activity {
    public static Activity currentActivity = new PlayerActivity();
}
