// Label layout: balanced word wrapping to the box, explicit line breaks, and shrinking to fit, measured with
// the real font file (FontMetrics.h) so hit boxes and drawing agree.
#include "CoreInternal.h"
#include "FontMetrics.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

float textWidth(const std::string& file, int size, const std::string& text) {
    if (text.empty()) return 0.0f;
    if (const float w = measuredTextWidth(file, size, text); w >= 0.0f) return w;
    std::size_t glyphs = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;
    return 0.6f * static_cast<float>(size) * static_cast<float>(glyphs);
}

float lineSkip(const std::string& file, int size) {
    if (const float skip = measuredLineSkip(file, size); skip >= 0.0f) return skip;
    return std::ceil(1.2f * static_cast<float>(size));
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Wraps one paragraph greedily at spaces to maxWidth: each line takes as many words as fit.
std::vector<Label::Line> wrapGreedy(const std::string& para, const std::string& file, int size,
                                    float maxWidth) {
    std::vector<Label::Line> out;
    std::string current;
    std::size_t pos = 0;
    for (;;) {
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
        if (sp == std::string::npos) break;
        pos = sp + 1;
    }
    current = trimRight(current);
    out.push_back({current, textWidth(file, size, current)});
    return out;
}

// Wraps one paragraph into as few lines as the greedy wrap needs, but with the lines as even as they can be
// (the narrowest width that still needs no more lines), so no line is left with a lone short word when a
// better break exists.
std::vector<Label::Line> wrapBalanced(const std::string& para, const std::string& file, int size,
                                      float maxWidth) {
    constexpr float kPrecision = 1.0f; // design units
    std::vector<Label::Line> best = wrapGreedy(para, file, size, maxWidth);
    if (best.size() < 2) return best;
    float widest = 0.0f;
    for (const auto& l : best)
        widest = std::max(widest, l.width);
    float low = 0.0f, high = std::min(maxWidth, widest);
    while (high - low > kPrecision) {
        const float mid = (low + high) / 2.0f;
        std::vector<Label::Line> tried = wrapGreedy(para, file, size, mid);
        bool fits = tried.size() <= best.size();
        for (const auto& l : tried)
            fits = fits && l.width <= mid;
        if (fits) {
            high = mid;
            best = std::move(tried);
        } else {
            low = mid;
        }
    }
    return best;
}

// Splits on '\n', then wraps each paragraph to maxWidth (<= 0: no wrapping), balanced.
std::vector<Label::Line> wrap(const std::string& text, const std::string& file, int size, float maxWidth) {
    std::vector<Label::Line> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i != text.size() && text[i] != '\n') continue;
        const std::string para = text.substr(start, i - start);
        start = i + 1;
        if (maxWidth <= 0.0f) {
            std::string t = trimRight(para);
            out.push_back({t, textWidth(file, size, t)});
            continue;
        }
        for (Label::Line& l : wrapBalanced(para, file, size, maxWidth))
            out.push_back(std::move(l));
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
