// Text metrics from the font file through SDL_ttf (native builds).
#include "../FontMetrics.h"

#include "engine/Log.h"

#include <SDL_ttf.h>

#include <map>
#include <set>

namespace engine {

namespace {

// Open fonts by (file, point size); kept for the life of the process and closed at its exit.
class FontLibrary {
public:
    static FontLibrary& get() {
        // Built on the first measurement, so SDL_ttf is not started here until some text needs
        // measuring.
        static FontLibrary lib;
        return lib;
    }
    TTF_Font* font(const std::string& file, int size) {
        if (!ready_) return nullptr;
        auto key = std::make_pair(file, size);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        // The insert runs only after a failed open and succeeds once per file, so a bad file asked
        // for at sizes 12 and 20 logs one line.
        if (!f && failed_.insert(file).second)
            log("label", "cannot open font '" + file + "' (" + TTF_GetError() + "); using estimated metrics");
        // A null result is stored too, so a failed file and size pair is not opened again on later
        // calls.
        fonts_[key] = f;
        return f;
    }

    ~FontLibrary() {
        // Fonts must be closed before TTF_Quit shuts down the library they belong to; null entries
        // are failed opens.
        for (auto& [key, f] : fonts_)
            if (f) TTF_CloseFont(f);
        if (ready_) TTF_Quit();
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary() {
        ready_ = TTF_WasInit() || TTF_Init() == 0;
        if (!ready_) log("label", std::string("font engine unavailable: ") + TTF_GetError());
    }
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
};

} // namespace

float measuredTextWidth(const std::string& file, int size, const std::string& text) {
    if (TTF_Font* f = FontLibrary::get().font(file, size)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return static_cast<float>(w);
    }
    // A negative width means nothing was measured, either because no font is available or because
    // sizing the text failed; an empty string can validly measure 0.
    return -1.0f;
}

float measuredLineSkip(const std::string& file, int size) {
    if (TTF_Font* f = FontLibrary::get().font(file, size)) return static_cast<float>(TTF_FontLineSkip(f));
    return -1.0f;
}

} // namespace engine
