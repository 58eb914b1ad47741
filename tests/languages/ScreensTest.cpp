// Each language's screens, reached by the autoplayer through the real input path: the words shown are the
// language's own (never English where a translation exists), they fit their boxes, the dump names the
// language, and the pictures land in <build>/screenshots/languages/<language>-<screen>.png.
#include "QuitDialog.h"
#include "Session.h"
#include "app/Language.h"
#include "app/Texts.h"
#include "autoplay/Autoplay.h"
#include "making/Steps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kShots = fs::path(ICECREAM_SCREENSHOT_DIR) / "languages";

struct Screen {
    std::string name;
    int flavour;
    std::string until; // "" = the home screen: just wait after the launch
    double wait;       // game seconds after reaching it
    const char* label; // the label whose words are checked
};

// The screen of step `number`, reached by the table of steps.
Screen stepScreen(int number, int flavour, double wait) {
    const making::Step* step = making::findStep(number);
    if (!step) return {"no-step-" + std::to_string(number), flavour, "decoration", wait, "hintLabel"};
    return {std::string(step->picture), flavour, "stage=" + std::to_string(step->stage), wait, "hintLabel"};
}

// The key of the text `shown` in `engine`'s language; "" when no text of the game reads so.
std::string keyOf(const engine::Engine& engine, const std::string& shown) {
    for (const game::TextEntry& row : game::kTexts)
        if (shown == game::say(engine, row.id)) return row.key;
    return {};
}

void expectScreen(const std::string& language, const Screen& s) {
    SCOPED_TRACE(language + " " + s.name);
    std::ostringstream out, err;
    engine::setLogQuiet(true);
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = (fs::temp_directory_path() / "icecream-language-screens.json").string();
    o.language = language;
    frontend::Session session(o, out, err);
    if (!s.until.empty()) {
        std::string problem;
        ASSERT_EQ(session.autoplayUntil(autoplay::wholeGame(s.flavour),
                                        frontend::StopGoal::parse(s.until, &problem)),
                  frontend::kExitOk)
            << err.str();
    }
    session.wait(s.wait);
    engine::Scene* scene = session.engine().runner().runningScene();
    ASSERT_NE(scene, nullptr);
    const auto* label = dynamic_cast<const engine::Label*>(scene->find(s.label));
    ASSERT_NE(label, nullptr);
    const std::string key = keyOf(session.engine(), label->text());
    ASSERT_NE(key, "") << "not a text of this language: \"" << label->text() << "\"";
    const game::TextEntry* row = nullptr;
    for (const game::TextEntry& r : game::kTexts)
        if (key == r.key) row = &r;
    // Where the translation reads like the English ("No" in Spanish) the text itself cannot tell.
    if (std::string(game::say(session.engine(), row->id)) != row->english) {
        EXPECT_NE(label->text(), row->english) << key << " is shown in English";
    }
    EXPECT_GE(label->renderFontSize(), 0.6f * label->fontSize()) << key;

    const nlohmann::json dump = nlohmann::json::parse(session.engine().dumpState());
    EXPECT_EQ(dump.value("language", std::string("none")), language);
    fs::create_directories(kShots);
    std::string problem;
    EXPECT_TRUE(session.screenshot((kShots / (language + "-" + s.name + ".png")).string(), &problem))
        << problem;
    EXPECT_EQ(session.engine().textures().missingFiles(), std::vector<std::string>{});
}

TEST(LanguageScreens, EveryLanguagesScreensShowItsOwnWords) {
    const Screen screens[] = {
        {"home", 5, "", 2.5, "privacyLabel"},
        stepScreen(1, 5, 1.0),
        stepScreen(6, 7, 2.0),
        stepScreen(9, 5, 1.5),
        stepScreen(17, 7, 2.0),
        stepScreen(18, 5, 2.0),
    };
    for (std::string_view language : game::kLanguages)
        for (const Screen& s : screens)
            expectScreen(std::string(language), s);
}

TEST(LanguageScreens, TheGamesOwnLanguageLeavesTheDumpWithoutALanguage) {
    std::ostringstream out, err;
    frontend::SessionOptions o;
    o.assetDir = ICECREAM_TEST_ASSET_DIR;
    o.settingsFile = (fs::temp_directory_path() / "icecream-language-english.json").string();
    frontend::Session session(o, out, err);
    session.wait(1.0);
    const nlohmann::json dump = nlohmann::json::parse(session.engine().dumpState());
    EXPECT_FALSE(dump.contains("language"));
}

TEST(LanguageScreens, AMissingCatalogueShowsEnglishWithOneLogLine) {
    const fs::path assets = fs::temp_directory_path() / "icecream-language-no-catalogue";
    fs::remove_all(assets);
    fs::create_directories(assets);
    engine::clearLog();
    engine::EngineConfig config;
    config.assetDir = assets.string();
    config.settingsFile = (assets / "settings.json").string();
    config.language = "de";
    engine::Engine engine(config);
    EXPECT_STREQ(game::say(engine, game::Text::TapToPour), "Tap to pour");
    ASSERT_EQ(engine::logLineCount(), 1u);
    EXPECT_NE(engine::logLines().back().message.find("de.mo: no such file"), std::string::npos);
}

} // namespace

namespace {

// The words of the desktop's Quit dialog, in the order drawn.
std::vector<std::string> dialogWords(const frontend::QuitDialog& dialog) {
    std::vector<std::string> words;
    for (const engine::Node* n : dialog.root().children())
        if (const auto* label = dynamic_cast<const engine::Label*>(n)) words.push_back(label->text());
    return words;
}

TEST(LanguageScreens, TheQuitDialogSpeaksTheGamesLanguage) {
    struct Case {
        std::string language;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {"Quit?", "Yes", "No"}},
        {"de", {"Beenden?", "Ja", "Nein"}},
        {"ru", {"Выйти?", "Да", "Нет"}},
    };
    for (const Case& c : cases) {
        engine::EngineConfig config;
        config.assetDir = ICECREAM_TEST_ASSET_DIR;
        config.settingsFile = (fs::temp_directory_path() / "icecream-language-quit.json").string();
        config.language = c.language;
        engine::Engine engine(config);
        frontend::QuitDialog dialog;
        EXPECT_EQ(dialogWords(dialog), (std::vector<std::string>{"Quit?", "Yes", "No"}))
            << "before it speaks";
        dialog.speak(engine);
        EXPECT_EQ(dialogWords(dialog), c.words) << c.language;
    }
}

} // namespace
