package android.app;

import android.content.Context;
import com.emberdash.standin.StandInDevice;

/** Stand-in of Android's Activity: its services are those of the stand-in device. */
public class Activity extends Context {
    @Override
    public Object getSystemService(String name) {
        return StandInDevice.service(name);
    }
}
