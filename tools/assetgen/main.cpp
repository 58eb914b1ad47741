// assetgen: writes every image and sound listed in the asset manifest into one folder.
//
//   assetgen --manifest assets/manifest.tsv --out build/bin/assets [--jobs N] [--only FILE]...
//
// --jobs defaults to the cores this process may run on.
//
// Images are drawn with cairo by the recipe named in each row's kind; sounds are synthesised and
// encoded to MP3. Files in the output folder that the manifest no longer lists are removed.
// Exit status: 0 done, 1 a file could not be generated, 2 bad command line or manifest.
#include "engine/Catalogue.h"
#include "engine/Density.h"
#include "manifest.h"
#include "recipes.h"
#include "sound.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <png.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Every picture is written at each of these densities (pixels per design unit).
constexpr int kDensities[] = {engine::kDensity1x, engine::kDensity2x};
// The most worker threads --jobs may ask for.
constexpr unsigned kMaxJobs = 64;
// Exit status of a bad command line or manifest.
constexpr int kUsageStatus = 2;

// The cores this process may run on (a container's or taskset's CPU set), else all the machine has.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

// What the command line asks for.
struct Options {
    std::string manifestPath;
    std::string outDir;
    unsigned jobs = std::max(1u, std::min(kMaxJobs, usableCores()));
    std::set<std::string> only; // file names to make; empty: every file of the manifest
    std::string catalogues;     // folder of the languages' compiled texts; empty: no word pictures
};

int usage(const std::string& message) {
    std::fprintf(stderr,
                 "assetgen: %s\nusage: assetgen --manifest FILE --out DIR [--jobs N] [--only NAME]... "
                 "[--catalogues DIR]\n",
                 message.c_str());
    return kUsageStatus;
}

// Writes an ARGB32 cairo surface as an 8-bit RGBA PNG (always with an alpha channel, also for opaque
// pictures), un-premultiplying the colours.
bool writeRgbaPng(cairo_surface_t* surface, const fs::path& path, std::string& error) {
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "PNG encoding failed";
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> line(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t v = px[x];
            unsigned a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            if (a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            line[size_t(x) * 4 + 0] = (unsigned char)std::min(r, 255u);
            line[size_t(x) * 4 + 1] = (unsigned char)std::min(g, 255u);
            line[size_t(x) * 4 + 2] = (unsigned char)std::min(b, 255u);
            line[size_t(x) * 4 + 3] = (unsigned char)a;
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        error = "write failed for " + path.string();
        return false;
    }
    return true;
}

// Draws the picture of `row` at `density` pixels per design unit: the same drawing on a canvas `density`
// times the manifest's size, so every density shows the same picture at its own sharpness.
bool generateImageAt(const ManifestRow& row, int density, const fs::path& path, std::string& error) {
    auto recipe = imageRecipes().find(row.kind);
    if (recipe == imageRecipes().end()) {
        error = "unknown image kind '" + row.kind + "'";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.width * density, row.height * density);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, density, density);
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
    bool ok = writeRgbaPng(surface, tmp, error);
    cairo_surface_destroy(surface);
    if (!ok) return false;
    fs::rename(tmp, path);
    return true;
}

// A scalable picture: the same drawing recorded as SVG (one file, no densities).
bool generateSvg(const ManifestRow& row, const fs::path& path, std::string& error) {
    auto recipe = imageRecipes().find(row.kind);
    if (recipe == imageRecipes().end()) {
        error = "unknown image kind '" + row.kind + "'";
        return false;
    }
    fs::path tmp = path;
    tmp += ".part";
    cairo_surface_t* surface = cairo_svg_surface_create(tmp.c_str(), row.width, row.height);
    cairo_t* cr = cairo_create(surface);
    {
        Painter painter(cr, row.width, row.height, 0, 0);
        recipe->second(painter, row);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + tmp.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    fs::rename(tmp, path);
    return true;
}

// Every density of the picture of `row`: `path` at 1x and its 2x file beside it (engine::densityFileName);
// an .svg file is drawn once, scalable.
bool generateImage(const ManifestRow& row, const fs::path& path, std::string& error) {
    if (path.extension() == ".svg") return generateSvg(row, path, error);
    for (int density : kDensities) {
        const fs::path file = path.parent_path() / engine::densityFileName(path.filename().string(), density);
        if (!generateImageAt(row, density, file, error)) return false;
    }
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

// Reads the number of --jobs; an error message when it is not 1..kMaxJobs.
std::optional<std::string> parseJobs(const std::string& text, unsigned& jobs) {
    try {
        jobs = unsigned(std::stoul(text));
    } catch (...) {
        return "--jobs needs a number, got '" + text + "'";
    }
    if (jobs == 0 || jobs > kMaxJobs) return "--jobs must be 1.." + std::to_string(kMaxJobs);
    return std::nullopt;
}

// The options, each followed by its value, and what that value is.
struct ValueOption {
    const char* name;
    const char* value;
};
constexpr ValueOption kValueOptions[] = {{"--manifest", "a file"},
                                         {"--out", "a folder"},
                                         {"--jobs", "a number"},
                                         {"--only", "a file name"},
                                         {"--catalogues", "a folder"}};

// Puts one option's value into `options`; an error message when the value is bad.
std::optional<std::string> applyOption(const std::string& name, const std::string& value, Options& options) {
    if (name == "--manifest")
        options.manifestPath = value;
    else if (name == "--out")
        options.outDir = value;
    else if (name == "--only")
        options.only.insert(value);
    else if (name == "--catalogues")
        options.catalogues = value;
    else
        return parseJobs(value, options.jobs);
    return std::nullopt;
}

// Reads the command line into `options`; an error message when it is bad.
std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto* option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                          [&](const ValueOption& o) { return a == o.name; });
        if (option == std::end(kValueOptions)) return "unknown argument '" + a + "'";
        if (i + 1 >= argc) return a + " needs " + option->value;
        if (auto error = applyOption(a, argv[++i], options)) return error;
    }
    if (options.manifestPath.empty() || options.outDir.empty())
        return std::string("--manifest and --out are required");
    return std::nullopt;
}

// The first --only name that the manifest does not list, if any.
std::optional<std::string> unlistedName(const std::set<std::string>& only,
                                        const std::vector<ManifestRow>& rows) {
    std::set<std::string> listed;
    for (const auto& r : rows)
        listed.insert(r.file);
    for (const auto& name : only)
        if (!listed.count(name)) return name;
    return std::nullopt;
}

// Makes one row's file; false (with a message on stderr) when it fails.
bool generateRow(const ManifestRow& row, const fs::path& outDir, std::mutex& logMutex) {
    std::string err;
    const fs::path path = outDir / row.file;
    bool ok = false;
    try {
        ok = row.isSound() ? generateSound(row, path, err) : generateImage(row, path, err);
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "assetgen: %s (manifest line %d): %s\n", row.file.c_str(), row.line,
                     err.c_str());
    }
    return ok;
}

// Makes the rows' files (those of `only`, or all) on `jobs` threads; the number that failed.
int generateAll(const std::vector<ManifestRow>& rows, const Options& options) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&]() {
        for (size_t i = next++; i < rows.size(); i = next++) {
            const ManifestRow& row = rows[i];
            if (!options.only.empty() && !options.only.count(row.file)) continue;
            if (!generateRow(row, options.outDir, logMutex)) ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < options.jobs; ++t)
        threads.emplace_back(worker);
    worker();
    for (auto& t : threads)
        t.join();
    return failures.load();
}

// Removes the files of earlier runs that the manifest no longer lists.
void removeUnlisted(const std::vector<ManifestRow>& rows, const fs::path& outDir) {
    std::set<std::string> listed;
    for (const auto& r : rows)
        for (int density : kDensities)
            if (density == engine::kDensity1x || !r.isSound())
                listed.insert(engine::densityFileName(r.file, density));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outDir, ec)) {
        const auto ext = entry.path().extension();
        const std::string name = entry.path().filename().string();
        if ((ext == ".png" || ext == ".mp3" || ext == ".part") && !listed.count(name))
            fs::remove(entry.path(), ec);
    }
}

// The rows whose pictures carry words (a words= key), their text= translated by `texts`.
std::vector<ManifestRow> wordRows(const std::vector<ManifestRow>& rows, const engine::Catalogue& texts) {
    std::vector<ManifestRow> out;
    for (const ManifestRow& r : rows) {
        const std::string key = r.arg("words");
        if (key.empty()) continue;
        ManifestRow translated = r;
        translated.args["text"] = texts.find(key, r.arg("text").c_str());
        out.push_back(std::move(translated));
    }
    return out;
}

// Each language's word pictures into <out>/locale/<language>/, one language a compiled catalogue in
// --catalogues; the number of files that failed.
int generateWords(const std::vector<ManifestRow>& rows, const Options& options) {
    if (options.catalogues.empty()) return 0;
    int failures = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(options.catalogues, ec)) {
        if (entry.path().extension() != ".mo") continue;
        engine::Catalogue texts;
        std::string why;
        if (!texts.read(entry.path().string(), &why)) {
            std::fprintf(stderr, "assetgen: %s: %s\n", entry.path().c_str(), why.c_str());
            ++failures;
            continue;
        }
        Options language = options;
        language.outDir = (fs::path(options.outDir) / "locale" / entry.path().stem()).string();
        fs::create_directories(language.outDir, ec);
        const std::vector<ManifestRow> words = wordRows(rows, texts);
        failures += generateAll(words, language);
        if (options.only.empty()) removeUnlisted(words, language.outDir);
    }
    return failures;
}

// One line on what was made.
void report(const std::vector<ManifestRow>& rows, const Options& options, double seconds) {
    std::size_t pictures = 0, sounds = 0;
    for (const auto& r : rows)
        if (options.only.empty() || options.only.count(r.file)) ++(r.isSound() ? sounds : pictures);
    std::printf("assetgen: %zu pictures at %zu densities and %zu sounds in %s (%.1f s, %u threads)\n",
                pictures, std::size(kDensities), sounds, options.outDir.c_str(), seconds, options.jobs);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto error = parseOptions(argc, argv, options)) return usage(*error);

    std::vector<ManifestRow> rows;
    std::string error;
    if (!loadManifest(options.manifestPath, rows, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", options.manifestPath.c_str(), error.c_str());
        return kUsageStatus;
    }
    if (auto name = unlistedName(options.only, rows))
        return usage("--only: '" + *name + "' is not in the manifest");
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", options.outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    int failures = generateAll(rows, options);
    if (options.only.empty()) removeUnlisted(rows, options.outDir);
    failures += generateWords(rows, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures > 0) {
        std::fprintf(stderr, "assetgen: %d file(s) failed\n", failures);
        return 1;
    }
    report(rows, options, seconds);
    return 0;
}
