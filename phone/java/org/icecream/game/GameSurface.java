package org.icecream.game;

/**
 * The game on the host's drawing surface. Call every method on the host's one render thread, which becomes
 * the game's thread. Each returns whether the game took the call; a call that does not fit the game's state
 * (a frame before start, a touch after stop) is refused, leaves one log line saying why, and changes
 * nothing. It comes in lib/icecream.jar beside lib/libicecream.so; put the jar on the host's class path.
 */
public final class GameSurface {
    private GameSurface() {}

    /**
     * Starts the game: the asset folder (the generated pictures and sounds), the app's private data folder
     * (the settings file goes there), the surface size in pixels, and whether to open the sound device.
     */
    public static native boolean start(String assetDir, String dataDir, int width, int height, boolean sound);
    /** The surface changed size (pixels). */
    public static native boolean resize(int width, int height);
    /** Runs the fixed steps due by the host's monotonic clock (nanoseconds), then draws one frame. */
    public static native boolean drawFrame(long clockNanos);
    /** Touches of one pointer, in view pixels from the top left. */
    public static native boolean touchDown(int pointer, float x, float y);
    public static native boolean touchMove(int pointer, float x, float y);
    public static native boolean touchUp(int pointer, float x, float y);
    public static native boolean touchCancel(int pointer);
    /** The Back key was released. */
    public static native boolean backKey();
    /** The activity paused (the game goes to the background) and resumed. */
    public static native boolean pause();
    public static native boolean resume();
    /** Flushes the settings and frees the game; start works again afterwards. */
    public static native boolean stop();
    /** Copies the last frame into argb (0xAARRGGBB, rows from the top; at least width * height values). */
    public static native boolean readPixels(int[] argb);
    /** The game's state dump (JSON), or null when refused. */
    public static native String dumpState();
    /** {left, top, width, height} of the running scene's named node in view pixels, or null. */
    public static native float[] nodeBounds(String name);
    /** The library's version, such as "0.1.0"; answers at any time, before start too. */
    public static native String version();
}
