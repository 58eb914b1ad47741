package org.icecream.game;

import java.util.List;
import java.util.Map;

/**
 * A host's render loop over GameSurface: its own clock at 60 frames a second, and a player that plays a
 * table of moves through the touch natives, watching the game's state dump to know when each move fits.
 * A move line holds tab-separated fields: kind (tap, drag, wait, back), node, target, offset x, offset y
 * (design units), scene class, seconds, gate (0/1), still (0/1), note, and "key=value;..." conditions.
 */
public final class SurfaceHost {
    /** Nanoseconds per frame of the host's clock: 1/60 s, never short of the game's fixed step. */
    public static final long FRAME_NANOS = 16_666_667L;
    /** The game's design size; touches offset in design units are scaled from it. */
    static final float DESIGN_WIDTH = 1024f, DESIGN_HEIGHT = 768f;
    /** A move gives up after this much unpaused game time waiting. */
    static final double TIMEOUT_SECONDS = 60.0;
    static final double STEP_SECONDS = 1.0 / 60.0;
    /** A node of the decoration scene from its first frame, and of no other scene. */
    static final String DECORATION_NODE = "categoryMenu";

    static int width, height;
    static long clock = 1_000_000_000L;
    /** Frames drawn since start. */
    public static int frames = 0;
    /** The frame read at the decoration (ARGB), when play() was asked for one. */
    public static int[] decorationFrame;

    private SurfaceHost() {}

    public static boolean start(String assets, String data, int w, int h) {
        width = w;
        height = h;
        frames = 0;
        decorationFrame = null;
        return GameSurface.start(assets, data, w, h, false);
    }

    /** One frame at the next tick of the host's clock. */
    public static boolean frame() {
        clock += FRAME_NANOS;
        frames++;
        return GameSurface.drawFrame(clock);
    }

    public static void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }

    @SuppressWarnings("unchecked")
    static Map<String, Object> dump() {
        String text = GameSurface.dumpState();
        if (text == null) throw new IllegalStateException("the game refused its state dump");
        return (Map<String, Object>) HostJson.parse(text);
    }

    /** A number of the running scene's published state, or null. */
    @SuppressWarnings("unchecked")
    public static Double published(String key) {
        return number(((Map<String, Object>) dump().get("state")).get(key));
    }

    public static String scene() { return (String) dump().get("scene"); }

    static Double number(Object v) {
        if (v instanceof Double) return (Double) v;
        if (v instanceof Boolean) return ((Boolean) v) ? 1.0 : 0.0;
        return null;
    }

    /** Centre of the named node in view pixels, or null when the running scene has none. */
    static float[] centre(String node) {
        float[] b = GameSurface.nodeBounds(node);
        return b == null ? null : new float[] {b[0] + b[2] / 2f, b[1] + b[3] / 2f};
    }

    static int framesFor(double seconds) {
        return (int) Math.ceil(seconds / STEP_SECONDS - 1e-6);
    }

    /**
     * Plays `moves` one frame at a time, then one more second. With captureFrames > 0 the frame drawn that
     * many frames after the decoration scene first runs is kept in decorationFrame (no move is played
     * meanwhile). Returns "" when every move was played, else what the failing move waited for.
     */
    public static String play(String[] lines, int captureFrames) {
        Move[] moves = new Move[lines.length];
        for (int i = 0; i < lines.length; i++) moves[i] = new Move(lines[i]);
        Player player = new Player(moves);
        boolean captured = captureFrames <= 0;
        while (player.running()) {
            // A move being played needs no state; the frame to keep is looked for then only while the
            // decoration scene's menu is there (the scene builds it first), which a node query tells far
            // more cheaply than a whole dump.
            boolean watch = !player.acting || (!captured && GameSurface.nodeBounds(DECORATION_NODE) != null);
            Map<String, Object> state = watch ? dump() : null;
            if (!captured && state != null && "IceCreamMakerClass2".equals(state.get("scene"))
                    && Boolean.FALSE.equals(state.get("transition"))) {
                frames(captureFrames);
                decorationFrame = new int[width * height];
                if (!GameSurface.readPixels(decorationFrame)) return "the decoration frame could not be read";
                captured = true;
                continue;
            }
            player.tick(state);
            frame();
        }
        if (player.failure != null) return player.failure;
        frames(framesFor(1.0));
        return captured ? "" : "the decoration scene never ran";
    }

    /** One row of the table. */
    static final class Move {
        final String kind, node, target, scene, note;
        final float dx, dy, seconds;
        final boolean gate, still;
        final String[] keys;
        final double[] values;

        Move(String line) {
            String[] f = line.split("\t", -1);
            kind = f[0];
            node = f[1];
            target = f[2];
            dx = Float.parseFloat(f[3]);
            dy = Float.parseFloat(f[4]);
            scene = f[5];
            seconds = Float.parseFloat(f[6]);
            gate = f[7].equals("1");
            still = f[8].equals("1");
            note = f[9];
            String[] conditions = f[10].isEmpty() ? new String[0] : f[10].split(";");
            keys = new String[conditions.length];
            values = new double[conditions.length];
            for (int i = 0; i < conditions.length; i++) {
                int eq = conditions[i].indexOf('=');
                keys[i] = conditions[i].substring(0, eq);
                values[i] = Double.parseDouble(conditions[i].substring(eq + 1));
            }
        }

        boolean touches() { return kind.equals("tap") || kind.equals("drag"); }
    }

    /** Waits for each move's conditions, then presses, drags or waits, one frame at a time. */
    static final class Player {
        final Move[] moves;
        int index = 0;
        String failure;
        boolean acting = false;
        int frame = 0, length = 0;
        long waited = 0;
        float[] from, to;

        Player(Move[] moves) { this.moves = moves; }

        boolean running() { return failure == null && index < moves.length; }

        @SuppressWarnings("unchecked")
        String blocker(Move m, Map<String, Object> dump) {
            if (Boolean.TRUE.equals(dump.get("transition"))) return "the scene change to end";
            String scene = (String) dump.get("scene");
            if (!m.scene.isEmpty() && !m.scene.equals(scene)) return "scene " + m.scene + " (running: " + scene + ")";
            Map<String, Object> state = (Map<String, Object>) dump.get("state");
            for (int i = 0; i < m.keys.length; i++) {
                Double v = number(state.get(m.keys[i]));
                if (v == null) return m.keys[i] + " == " + m.values[i] + " (not published)";
                if (Math.abs(v - m.values[i]) > 1e-9) return m.keys[i] + " == " + m.values[i] + " (is " + v + ")";
            }
            if (m.gate) {
                Double g = number(state.get("touchGate"));
                if (g == null || g == 0.0) return "the touch gate to open";
            }
            if (!m.touches()) return null;
            for (String name : new String[] {m.node, m.target}) {
                if (name.isEmpty()) continue;
                if (GameSurface.nodeBounds(name) == null) return "node " + name + " (not in the running scene)";
                if (m.still && name.equals(m.node) && actionsOf(dump, name) > 0) return "node " + name + " to stop moving";
            }
            return null;
        }

        @SuppressWarnings("unchecked")
        static double actionsOf(Map<String, Object> dump, String name) {
            for (Object o : (List<Object>) dump.get("nodes")) {
                Map<String, Object> n = (Map<String, Object>) o;
                if (name.equals(n.get("name"))) return (Double) n.get("actions");
            }
            return 0;
        }

        float[] plus(float[] p, Move m) {
            return new float[] {p[0] + m.dx * width / DESIGN_WIDTH, p[1] - m.dy * height / DESIGN_HEIGHT};
        }

        void begin(Move m) {
            acting = true;
            frame = 0;
            switch (m.kind) {
                case "tap":
                    from = to = plus(centre(m.node), m);
                    length = 1;
                    GameSurface.touchDown(0, from[0], from[1]);
                    break;
                case "drag":
                    from = centre(m.node);
                    to = plus(m.target.isEmpty() ? from : centre(m.target), m);
                    length = Math.max(1, framesFor(m.seconds)) + 1;
                    GameSurface.touchDown(0, from[0], from[1]);
                    break;
                case "wait":
                    length = framesFor(m.seconds);
                    break;
                default: // back
                    GameSurface.backKey();
                    length = 0;
            }
        }

        /** One frame of work against the state before the frame's step (null while a move is played). */
        void tick(Map<String, Object> dump) {
            Move m = moves[index];
            if (!acting) {
                String waitingFor = blocker(m, dump);
                if (waitingFor != null) {
                    if (!Boolean.TRUE.equals(dump.get("paused"))) waited++;
                    if (waited * STEP_SECONDS >= TIMEOUT_SECONDS)
                        failure = "move " + index + " (" + m.note + "): timed out waiting for " + waitingFor;
                    return;
                }
                begin(m);
            } else {
                frame++;
                if (m.kind.equals("drag") && frame < length) {
                    float t = (float) frame / (float) (length - 1);
                    GameSurface.touchMove(0, from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
                } else if (frame >= length && m.touches()) {
                    GameSurface.touchUp(0, to[0], to[1]);
                }
            }
            if (frame >= length) {
                acting = false;
                waited = 0;
                index++;
            }
        }
    }
}
