// The game's activity. SDL's activity (org.libsdl.app.SDLActivity, from SDL2's
// source tree) owns the window, the touches and the native thread; this one
// names the native libraries and the client's arguments, and before the native
// code starts it unpacks content/ and the pinned services certificate from the
// APK's assets into the app's private storage and points the game at its folders
// through the environment. Not built here: see docs/android.md.
package org.vantorq.game;

import android.content.res.AssetManager;
import android.os.Bundle;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;
import org.libsdl.app.SDLActivity;

public class VantorqActivity extends SDLActivity {
    private static final String TAG = "Vantorq";
    private static final String CERTIFICATE = "services-cert.pem";

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // SDL's activity starts the game's thread once its surface exists, after
        // this; the folders and the environment are ready before that.
        prepareFolders();
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        // The shared C++ runtime first: SDL2 and the game both need it.
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected String[] getArguments() {
        List<String> arguments = new ArrayList<>();
        arguments.add("--window");
        File certificate = new File(getFilesDir(), CERTIFICATE);
        if (!BuildConfig.SERVICES_ADDRESS.isEmpty() && certificate.isFile()) {
            // The services' own certificate is the only authority the client
            // trusts for them; without it the game plays offline.
            arguments.add("--services");
            arguments.add(BuildConfig.SERVICES_ADDRESS);
            arguments.add("--services-ca");
            arguments.add(certificate.getPath());
        }
        return arguments.toArray(new String[0]);
    }

    // files/content holds the assets' content/ of this version of the app (copied
    // again after an update); files/ also keeps the preferences and the profile.
    private void prepareFolders() {
        File files = getFilesDir();
        File content = new File(files, "content");
        File stamp = new File(content, ".version");
        String version = Integer.toString(BuildConfig.VERSION_CODE);
        try {
            if (!version.equals(readSmallFile(stamp))) {
                deleteTree(content);
                copyAssets(getAssets(), "content", content);
                copyAsset(getAssets(), CERTIFICATE, new File(files, CERTIFICATE));
                writeSmallFile(stamp, version);
            }
            Os.setenv("VANTORQ_DATA_DIR", files.getPath(), true);
            Os.setenv("VANTORQ_CONTENT_DIR", content.getPath(), true);
        } catch (IOException | ErrnoException e) {
            Log.e(TAG, "cannot prepare the game's folders", e);
        }
    }

    private static void copyAssets(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            copyAsset(assets, path, target);
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot create " + target);
        for (String child : children) copyAssets(assets, path + "/" + child, new File(target, child));
    }

    // Copies one asset; an asset that is not in the APK (no certificate given) is skipped.
    private static void copyAsset(AssetManager assets, String path, File target) throws IOException {
        InputStream in;
        try {
            in = assets.open(path);
        } catch (IOException missing) {
            return;
        }
        try (InputStream input = in; OutputStream output = new FileOutputStream(target)) {
            byte[] buffer = new byte[16384];
            for (int n; (n = input.read(buffer)) > 0; ) output.write(buffer, 0, n);
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) for (File child : children) deleteTree(child);
        file.delete();
    }

    private static String readSmallFile(File file) {
        if (!file.isFile()) return "";
        try (InputStream input = new java.io.FileInputStream(file)) {
            byte[] bytes = new byte[64];
            int n = input.read(bytes);
            return n > 0 ? new String(bytes, 0, n, java.nio.charset.StandardCharsets.UTF_8) : "";
        } catch (IOException e) {
            return "";
        }
    }

    private static void writeSmallFile(File file, String text) throws IOException {
        try (OutputStream output = new FileOutputStream(file)) {
            output.write(text.getBytes(java.nio.charset.StandardCharsets.UTF_8));
        }
    }
}
