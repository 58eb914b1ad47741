// assetgen: writes every image and sound listed in the asset manifest into one folder.
//
//   assetgen --manifest assets/manifest.tsv --out build/bin/assets [--jobs N] [--only FILE]...
//
// Images are drawn with cairo by the recipe named in each row's kind; sounds are synthesised and
// encoded to MP3. Files in the output folder that the manifest no longer lists are removed.
// Exit status: 0 done, 1 a file could not be generated, 2 bad command line or manifest.
#include "manifest.h"
#include "recipes.h"
#include "sound.h"

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

int usage(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\nusage: assetgen --manifest FILE --out DIR [--jobs N] [--only NAME]...\n",
                 message.c_str());
    return 2;
}

bool generateImage(const ManifestRow& row, const fs::path& path, std::string& error) {
    auto recipe = imageRecipes().find(row.kind);
    if (recipe == imageRecipes().end()) {
        error = "unknown image kind '" + row.kind + "'";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.width, row.height);
    cairo_t* cr = cairo_create(surface);
    double ax = 0, ay = 0;
    if (auto at = row.pointArg("at")) std::tie(ax, ay) = *at;
    {
        Painter painter(cr, row.width, row.height, ax, ay);
        recipe->second(painter, row);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    fs::path tmp = path;
    tmp += ".part";
    cairo_status_t status = cairo_surface_write_to_png(surface, tmp.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write PNG: ") + cairo_status_to_string(status);
        return false;
    }
    fs::rename(tmp, path);
    return true;
}

bool generateSound(const ManifestRow& row, const fs::path& path, std::string& error) {
    std::vector<float> samples;
    if (!synthesise(row, samples)) {
        error = "unknown sound kind '" + row.kind + "'";
        return false;
    }
    fs::path tmp = path;
    tmp += ".part";
    if (!writeMp3(tmp.string(), samples, error)) return false;
    fs::rename(tmp, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, outDir;
    unsigned jobs = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--manifest") {
            if (!value(manifestPath)) return usage("--manifest needs a file");
        } else if (a == "--out") {
            if (!value(outDir)) return usage("--out needs a folder");
        } else if (a == "--jobs") {
            if (!value(v)) return usage("--jobs needs a number");
            try {
                jobs = unsigned(std::stoul(v));
            } catch (...) {
                return usage("--jobs needs a number, got '" + v + "'");
            }
            if (jobs == 0 || jobs > 64) return usage("--jobs must be 1..64");
        } else if (a == "--only") {
            if (!value(v)) return usage("--only needs a file name");
            only.insert(v);
        } else {
            return usage("unknown argument '" + a + "'");
        }
    }
    if (manifestPath.empty() || outDir.empty()) return usage("--manifest and --out are required");

    std::vector<ManifestRow> rows;
    std::string error;
    if (!loadManifest(manifestPath, rows, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 2;
    }
    for (const auto& name : only) {
        bool found = false;
        for (const auto& r : rows) found = found || r.file == name;
        if (!found) return usage("--only: '" + name + "' is not in the manifest");
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&]() {
        for (size_t i = next++; i < rows.size(); i = next++) {
            const ManifestRow& row = rows[i];
            if (!only.empty() && !only.count(row.file)) continue;
            std::string err;
            fs::path path = fs::path(outDir) / row.file;
            bool ok = false;
            try {
                ok = row.isSound() ? generateSound(row, path, err) : generateImage(row, path, err);
            } catch (const std::exception& e) {
                err = e.what();
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s (manifest line %d): %s\n", row.file.c_str(), row.line, err.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();

    // Remove files of earlier runs that the manifest no longer lists.
    if (only.empty()) {
        std::set<std::string> listed;
        for (const auto& r : rows) listed.insert(r.file);
        for (const auto& entry : fs::directory_iterator(outDir, ec)) {
            auto ext = entry.path().extension();
            std::string name = entry.path().filename().string();
            if ((ext == ".png" || ext == ".mp3" || ext == ".part") && !listed.count(name)) fs::remove(entry.path(), ec);
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures > 0) {
        std::fprintf(stderr, "assetgen: %d file(s) failed\n", failures.load());
        return 1;
    }
    std::printf("assetgen: %zu files in %s (%.1f s, %u threads)\n", only.empty() ? rows.size() : only.size(),
                outDir.c_str(), secs, jobs);
    return 0;
}
