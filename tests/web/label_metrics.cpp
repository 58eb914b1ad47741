// Measures label lines on the desktop, for the browser tests: reads "SIZE<TAB>TEXT" lines on stdin and
// writes "WIDTH<TAB>LINE_HEIGHT" for each, laid out by the engine's own label with no wrap box.
#include "engine/Engine.h"
#include "engine/Sprite.h"

#include <filesystem>
#include <iostream>
#include <string>

int main() {
    // An engine with the game's default font; its settings file is never written (no flush).
    engine::EngineConfig config;
    config.settingsFile = (std::filesystem::temp_directory_path() / "icecream-label-metrics.json").string();
    engine::Engine eng(config);
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            std::cerr << "label_metrics: expected SIZE<TAB>TEXT, got '" << line << "'\n";
            return 2;
        }
        const float size = std::stof(line.substr(0, tab));
        auto label = engine::Label::make(eng, line.substr(tab + 1), "sans", size, {0.0f, 0.0f},
                                         engine::HAlign::Left, engine::VAlign::Top);
        const auto& lines = label->lines();
        std::cout << (lines.empty() ? 0.0f : lines.front().width) << '\t' << label->lineHeight() << '\n';
    }
    return 0;
}
