package org.icecream.sample;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import javax.imageio.ImageIO;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.Timer;
import org.icecream.game.GameSurface;

/**
 * A desktop window that hosts the game library the way a phone app does: it starts the game on a
 * 1024 x 768 surface, draws a frame every 16 ms on Swing's event thread (the game's one thread), shows it
 * from readPixels, and sends the left mouse button as the one finger and Escape as the Back key.
 *
 * <pre>java -Djava.library.path=build/debug/lib -jar build/debug/lib/icecream-sample.jar</pre>
 *
 * Options: --assets DIR (default: ../bin/assets beside the jar's folder), --data DIR (the app's private
 * folder, default: $XDG_DATA_HOME/icecream-sample), --seconds S (close after S seconds), --dump FILE and
 * --screenshot FILE (written when it closes).
 */
public final class SampleHost extends JPanel {
    private static final long serialVersionUID = 1L;
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    private static final int FRAME_MILLIS = 16;
    private static final int FINGER = 0;

    private final transient BufferedImage frame = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
    private final int[] pixels = new int[WIDTH * HEIGHT];
    private final transient Options options;
    private final JFrame window = new JFrame("Ice Cream Maker (sample host)");
    private Timer timer;
    private long frames;

    /** The command line. */
    private static final class Options {
        String assets;
        String data;
        double seconds;
        String dump;
        String screenshot;

        static Options parse(String[] args) {
            Options o = new Options();
            for (int i = 0; i + 1 < args.length; i += 2) {
                switch (args[i]) {
                    case "--assets": o.assets = args[i + 1]; break;
                    case "--data": o.data = args[i + 1]; break;
                    case "--seconds": o.seconds = Double.parseDouble(args[i + 1]); break;
                    case "--dump": o.dump = args[i + 1]; break;
                    case "--screenshot": o.screenshot = args[i + 1]; break;
                    default: throw new IllegalArgumentException("unknown option " + args[i]);
                }
            }
            if (args.length % 2 != 0) throw new IllegalArgumentException("option without a value: " + args[args.length - 1]);
            if (o.assets == null) o.assets = besideJar("../bin/assets");
            if (o.data == null) o.data = defaultDataFolder();
            return o;
        }
    }

    private SampleHost(Options options) {
        this.options = options;
        setPreferredSize(new Dimension(WIDTH, HEIGHT));
        setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            @Override public void mousePressed(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) GameSurface.touchDown(FINGER, surfaceX(e), surfaceY(e));
            }
            @Override public void mouseDragged(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) GameSurface.touchMove(FINGER, surfaceX(e), surfaceY(e));
            }
            @Override public void mouseReleased(MouseEvent e) {
                if (SwingUtilities.isLeftMouseButton(e)) GameSurface.touchUp(FINGER, surfaceX(e), surfaceY(e));
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        addKeyListener(new KeyAdapter() {
            @Override public void keyReleased(KeyEvent e) {
                if (e.getKeyCode() == KeyEvent.VK_ESCAPE) GameSurface.backKey();
            }
        });
    }

    // The window may be stretched: touches are measured on the surface, in its pixels from the top left.
    private float surfaceX(MouseEvent e) { return e.getX() * (float) WIDTH / Math.max(1, getWidth()); }
    private float surfaceY(MouseEvent e) { return e.getY() * (float) HEIGHT / Math.max(1, getHeight()); }

    @Override protected void paintComponent(Graphics g) {
        super.paintComponent(g);
        g.drawImage(frame, 0, 0, getWidth(), getHeight(), null);
    }

    private void open() throws IOException {
        Files.createDirectories(Paths.get(options.data));
        if (!GameSurface.start(options.assets, options.data, WIDTH, HEIGHT, false))
            throw new IllegalStateException("the game did not start (see its log line): assets " + options.assets);
        window.add(this);
        window.pack();
        window.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        window.addWindowListener(new WindowAdapter() {
            @Override public void windowClosing(WindowEvent e) { close(); }
            @Override public void windowIconified(WindowEvent e) { GameSurface.pause(); }
            @Override public void windowDeiconified(WindowEvent e) { GameSurface.resume(); }
        });
        window.setVisible(true);
        requestFocusInWindow();
        final long until = options.seconds > 0 ? System.nanoTime() + (long) (options.seconds * 1e9) : Long.MAX_VALUE;
        timer = new Timer(FRAME_MILLIS, e -> {
            GameSurface.drawFrame(System.nanoTime());
            if (GameSurface.readPixels(pixels)) {
                frame.setRGB(0, 0, WIDTH, HEIGHT, pixels, 0, WIDTH);
                frames++;
                repaint();
            }
            if (System.nanoTime() >= until) close();
        });
        timer.start();
    }

    private void close() {
        timer.stop();
        try {
            if (options.dump != null)
                Files.write(Paths.get(options.dump), GameSurface.dumpState().getBytes(StandardCharsets.UTF_8));
            if (options.screenshot != null) ImageIO.write(frame, "png", new File(options.screenshot));
        } catch (IOException e) {
            System.err.println("icecream-sample: " + e.getMessage());
        }
        GameSurface.stop();
        window.dispose();
        System.out.println("icecream-sample: " + frames + " frames shown");
        System.exit(0);
    }

    private static String besideJar(String relative) {
        try {
            Path jar = Paths.get(SampleHost.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            return jar.getParent().resolve(relative).normalize().toString();
        } catch (java.net.URISyntaxException | SecurityException e) {
            return relative;
        }
    }

    private static String defaultDataFolder() {
        String xdg = System.getenv("XDG_DATA_HOME");
        Path base = xdg != null && xdg.startsWith("/") ? Paths.get(xdg) : Paths.get(System.getProperty("user.home"), ".local", "share");
        return base.resolve("icecream-sample").toString();
    }

    public static void main(String[] args) throws Exception {
        Options options;
        try {
            options = Options.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("icecream-sample: " + e.getMessage());
            System.exit(2);
            return;
        }
        // The library links SDL itself: on a desktop JVM it is the only library to load.
        System.loadLibrary("icecream");
        System.out.println("icecream-sample: libicecream " + GameSurface.version());
        SwingUtilities.invokeAndWait(() -> {
            try {
                new SampleHost(options).open();
            } catch (IOException | IllegalStateException e) {
                System.err.println("icecream-sample: " + e.getMessage());
                System.exit(1);
            }
        });
    }
}
