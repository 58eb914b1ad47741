// Measures label lines on the desktop, for the browser tests: reads "SIZE<TAB>TEXT" lines on stdin and
// writes "WIDTH<TAB>LINE_HEIGHT" for each, laid out by the engine's own label with no wrap box.
#include "engine/Sprite.h"

#include <iostream>
#include <string>

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            std::cerr << "label_metrics: expected SIZE<TAB>TEXT, got '" << line << "'\n";
            return 2;
        }
        const float size = std::stof(line.substr(0, tab));
        auto label = engine::Label::make(line.substr(tab + 1), "sans", size, {0.0f, 0.0f},
                                         engine::HAlign::Left, engine::VAlign::Top);
        const auto& lines = label->lines();
        std::cout << (lines.empty() ? 0.0f : lines.front().width) << '\t' << label->lineHeight() << '\n';
    }
    return 0;
}
