// Every text in every language fits the label that shows it, at no less than 60% of the label's font size:
// the real hint label of a running kitchen and the home screen's privacy link are given each text in turn.
// A pseudo-language (every word 40% longer, in accented letters) shows which hints would be cut first; the
// link, one or two words in a box made for them, is checked in the real languages only.
#include "Session.h"
#include "app/Language.h"
#include "app/Texts.h"
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The least of the label's font size a text may shrink to.
constexpr float kLeastShrink = 0.6f;
// The pseudo-language's growth of every word.
constexpr double kPseudoGrowth = 0.4;

// `text` in the pseudo-language: each letter accented, each word lengthened by 40% (rounded up).
std::string pseudo(const std::string& text) {
    static const char* const kAccented[] = {"á", "ë", "ï", "ö", "ü"};
    std::string out, word;
    std::size_t letters = 0;
    const auto flush = [&out, &word, &letters] {
        const auto extra = static_cast<std::size_t>(std::ceil(static_cast<double>(letters) * kPseudoGrowth));
        out += word;
        for (std::size_t i = 0; i < extra; ++i)
            out += kAccented[i % 5];
        word.clear();
        letters = 0;
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flush();
            out += c;
            continue;
        }
        ++letters;
        const char* lower = "aeiou";
        const char* hit = std::strchr(lower, c);
        word += hit && c ? kAccented[hit - lower] : std::string(1, c);
    }
    flush();
    return out;
}

// How a label shows a text: fits when nothing is cut at a font size of at least 60% of the label's.
std::string cutReason(const engine::Label& label) {
    const float least = kLeastShrink * label.fontSize();
    float widest = 0.0f;
    for (const auto& line : label.lines())
        widest = std::max(widest, line.width);
    const float height = label.lineHeight() * static_cast<float>(label.lines().size());
    std::ostringstream why;
    if (label.renderFontSize() < least) why << "font " << label.renderFontSize() << " < " << least << "; ";
    if (widest > label.wrapBox().width) why << "width " << widest << " > " << label.wrapBox().width << "; ";
    if (height > label.wrapBox().height)
        why << "height " << height << " > " << label.wrapBox().height << "; ";
    return why.str();
}

// A headless game in `language`, its settings in a file of its own.
struct Game {
    std::ostringstream out, err;
    std::unique_ptr<frontend::Session> session;
    explicit Game(const std::string& language) {
        engine::setLogQuiet(true);
        frontend::SessionOptions o;
        o.assetDir = ICECREAM_TEST_ASSET_DIR;
        o.settingsFile = (fs::temp_directory_path() / "icecream-language-fit.json").string();
        o.language = language;
        session = std::make_unique<frontend::Session>(o, out, err);
    }
    engine::Label* label(const std::string& name) {
        engine::Scene* scene = session->engine().runner().runningScene();
        return scene ? dynamic_cast<engine::Label*>(scene->find(name)) : nullptr;
    }
};

bool isHint(const game::TextEntry& row) {
    return std::string_view(row.key).starts_with("step") || std::string_view(row.key).starts_with("any.") ||
           std::string_view(row.key).starts_with("mixer.");
}

// Every hint of `language` (or of the pseudo-language when `makePseudo`) on the kitchen's hint label.
void expectEveryHintFits(const std::string& language, bool makePseudo) {
    Game game(language);
    std::string problem;
    ASSERT_EQ(
        game.session->autoplayUntil(autoplay::wholeGame(5), frontend::StopGoal::parse("stage=0", &problem)),
        frontend::kExitOk)
        << game.err.str();
    engine::Label* hint = game.label("hintLabel");
    ASSERT_NE(hint, nullptr);
    for (const game::TextEntry& row : game::kTexts) {
        if (!isHint(row)) continue;
        const std::string text = game::say(game.session->engine(), row.id);
        hint->setText(makePseudo ? pseudo(text) : text);
        EXPECT_EQ(cutReason(*hint), "") << row.key << ": \"" << hint->text() << "\"";
    }
}

TEST(TextsFit, EveryHintOfEveryLanguageFitsTheHintBox) {
    for (std::string_view language : game::kLanguages) {
        SCOPED_TRACE(std::string(language));
        expectEveryHintFits(std::string(language), false);
    }
}

TEST(TextsFit, EveryHintFitsWhenFortyPercentLonger) {
    expectEveryHintFits("", true);
}

TEST(TextsFit, ThePseudoLanguageLengthensAndAccents) {
    EXPECT_EQ(pseudo("Tap to pour"), "Tápáë töá pöüráë");
    EXPECT_EQ(pseudo("a\nb"), "áá\nbá");
}

TEST(TextsFit, ThePrivacyLinkFitsInEveryLanguage) {
    std::vector<std::string> languages(game::kLanguages.begin(), game::kLanguages.end());
    languages.emplace_back();
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        Game game(language);
        game.session->wait(2.0);
        engine::Label* link = game.label("privacyLabel");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), game::say(game.session->engine(), game::Text::PrivacyPolicy));
        EXPECT_EQ(cutReason(*link), "");
    }
}

} // namespace
