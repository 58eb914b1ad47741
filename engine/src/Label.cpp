// Label layout: word wrapping to the box, explicit line breaks, and shrinking to fit, measured with the
// real font file through SDL_ttf so hit boxes and drawing agree.
#include "CoreInternal.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

const std::string kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Open fonts by (file, point size); kept for the life of the process and closed at its exit.
class FontLibrary {
public:
    static FontLibrary& get() {
        static FontLibrary lib;
        return lib;
    }
    TTF_Font* font(const std::string& file, int size) {
        if (!ready_) return nullptr;
        auto key = std::make_pair(file, size);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        if (!f && failed_.insert(file).second)
            log("label", "cannot open font '" + file + "' (" + TTF_GetError() + "); using estimated metrics");
        fonts_[key] = f;
        return f;
    }

    ~FontLibrary() {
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

float textWidth(const std::string& file, int size, const std::string& text) {
    if (text.empty()) return 0.0f;
    if (TTF_Font* f = FontLibrary::get().font(file, size)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return static_cast<float>(w);
    }
    std::size_t glyphs = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;
    return 0.6f * static_cast<float>(size) * static_cast<float>(glyphs);
}

float lineSkip(const std::string& file, int size) {
    if (TTF_Font* f = FontLibrary::get().font(file, size)) return static_cast<float>(TTF_FontLineSkip(f));
    return std::ceil(1.2f * static_cast<float>(size));
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Splits on '\n', then wraps each paragraph greedily at spaces to maxWidth (<= 0: no wrapping).
std::vector<Label::Line> wrap(const std::string& text, const std::string& file, int size, float maxWidth) {
    std::vector<Label::Line> out;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    for (const std::string& para : pieces) {
        if (maxWidth <= 0.0f) {
            std::string t = trimRight(para);
            out.push_back({t, textWidth(file, size, t)});
            continue;
        }
        std::string current;
        std::size_t pos = 0;
        bool any = false;
        while (pos <= para.size()) {
            std::size_t sp = para.find(' ', pos);
            std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            std::string candidate = current;
            if (!candidate.empty()) candidate += ' ';
            candidate += word;
            // a space at the end of a line is not drawn, so it never pushes the line past the box
            if (!current.empty() && textWidth(file, size, trimRight(candidate)) > maxWidth) {
                out.push_back({current, textWidth(file, size, current)});
                current = word;
            } else {
                current = candidate;
            }
            any = true;
            if (sp == std::string::npos) break;
            pos = sp + 1;
        }
        if (any) {
            current = trimRight(current);
            out.push_back({current, textWidth(file, size, current)});
        }
    }
    return out;
}

} // namespace

Label::Label() {
    setPivot({0.5f, 0.5f});
}

std::unique_ptr<Label> Label::make(Engine& engine, const std::string& text, const std::string& font,
                                   float size, Size dimensions, HAlign h, VAlign v) {
    auto label = std::make_unique<Label>();
    label->join(engine);
    label->fontName_ = font;
    label->fontSize_ = size;
    label->box_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->setText(text);
    return label;
}

void Label::setText(const std::string& text) {
    text_ = text;
    dirty_ = true;
    relayout();
}

void Label::setWrapBox(Size box) {
    box_ = box;
    dirty_ = true;
    relayout();
}

void Label::setOverflow(Overflow o) {
    overflow_ = o;
    dirty_ = true;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    dirty_ = true;
    relayout();
}

const std::string& Label::fontFile() const {
    if (const Engine* eng = engine()) return eng->config().fontFile;
    return kDefaultFont;
}

const std::vector<Label::Line>& Label::lines() const {
    relayout();
    return lines_;
}

float Label::renderFontSize() const {
    relayout();
    return renderSize_;
}

float Label::lineHeight() const {
    relayout();
    return lineHeight_;
}

void Label::relayout() const {
    if (!dirty_) return;
    dirty_ = false;
    const std::string& file = fontFile();
    int size = std::max(1, static_cast<int>(std::lround(fontSize_)));
    const bool boxed = box_.width > 0.0f;
    for (;;) {
        lines_ = wrap(text_, file, size, boxed ? box_.width : 0.0f);
        lineHeight_ = lineSkip(file, size);
        if (overflow_ != Overflow::Shrink || !boxed || size <= 1) break;
        float widest = 0.0f;
        for (const auto& l : lines_)
            widest = std::max(widest, l.width);
        const bool tallEnough =
            box_.height <= 0.0f || lineHeight_ * static_cast<float>(lines_.size()) <= box_.height;
        if (widest <= box_.width && tallEnough) break;
        --size;
    }
    renderSize_ = static_cast<float>(size);
    float widest = 0.0f;
    for (const auto& l : lines_)
        widest = std::max(widest, l.width);
    const float height = lineHeight_ * static_cast<float>(lines_.size());
    const_cast<Label*>(this)->setSize(
        {boxed ? box_.width : widest, box_.height > 0.0f ? box_.height : height});
}

} // namespace engine
