// Which language the game speaks: from the environment as other programs read it, from a browser's list
// of preferences, and from --language, where a language the game does not speak is refused.
#include "CommandLine.h"
#include "app/Language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An expected "" stands for the game's own English, whether it was asked for or nothing spoken was
// found.
struct EnvironmentCase {
    const char* what;
    std::map<std::string, std::string> variables;
    std::string expected;
};

TEST(LanguageChoice, TheEnvironmentDecidesInTheUsualOrder) {
    // The first variable that is set and not empty decides alone: with LANGUAGE=ja:ko and
    // LANG=de_DE the answer is "", not "de". Within LANGUAGE the entries are tried in turn, so
    // ja:pl:de gives "pl". A country is dropped when the bare language has a catalogue, as de_AT
    // gives "de", but pt_PT gives "" because only pt_BR exists.
    const EnvironmentCase cases[] = {
        {"nothing set", {}, ""},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"a country the game has no catalogue for", {{"LANG", "de_AT"}}, "de"},
        {"Brazilian Portuguese keeps its country", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {"European Portuguese is not Brazilian", {{"LANG", "pt_PT.UTF-8"}}, ""},
        {"a modifier", {{"LANG", "ru_RU.UTF-8@cyrillic"}}, "ru"},
        {"C", {{"LANG", "C"}}, ""},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, ""},
        {"POSIX", {{"LANG", "POSIX"}}, ""},
        {"English", {{"LANG", "en_GB.UTF-8"}}, ""},
        {"unknown language", {{"LANG", "ja_JP.UTF-8"}}, ""},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "it"},
        {"LANGUAGE before LC_ALL", {{"LANGUAGE", "nl"}, {"LC_ALL", "it_IT.UTF-8"}}, "nl"},
        {"LANGUAGE's first spoken entry", {{"LANGUAGE", "ja:pl:de"}, {"LANG", "de_DE"}}, "pl"},
        {"LANGUAGE with empty entries", {{"LANGUAGE", "::es_MX:"}}, "es"},
        {"LANGUAGE of unknown languages only", {{"LANGUAGE", "ja:ko"}, {"LANG", "de_DE"}}, ""},
        {"an empty variable is unset", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},
        {"C in LC_ALL overrides LANG", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, ""},
        {"lower-case country", {{"LANG", "pt_br"}}, "pt_BR"},
    };
    for (const EnvironmentCase& c : cases) {
        // Takes the place of the real environment, so the machine's own settings cannot change the
        // result. As with getenv, an unset variable is a null pointer and an empty one is "", and
        // the cases cover both.
        const std::string got = game::languageFromEnvironment([&c](const char* name) -> const char* {
            const auto it = c.variables.find(name);
            return it == c.variables.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

struct BrowserCase {
    std::vector<std::string> preferred;
    std::string expected;
};

TEST(LanguageChoice, ABrowsersListGivesItsFirstSpokenLanguage) {
    // English counts as spoken and ends the search: en-US before fr gives "", though French has a
    // catalogue. An unknown language is passed over, so ja before ru-RU gives "ru". Tags use a
    // hyphen and may be in capitals, yet the answer has the catalogue's spelling.
    const BrowserCase cases[] = {
        {{}, ""},
        {{"de-DE", "en-US"}, "de"},
        {{"pt-BR", "pt"}, "pt_BR"},
        {{"ja", "ru-RU"}, "ru"},
        {{"en-US", "fr"}, ""},
        {{"zh-CN", "ko"}, ""},
        {{"PL"}, "pl"},
    };
    for (const BrowserCase& c : cases) {
        std::string shown;
        for (const std::string& tag : c.preferred)
            shown += tag + " ";
        EXPECT_EQ(game::pickLanguage(c.preferred), c.expected) << shown;
    }
}

struct OptionCase {
    std::string code;
    int status;
    std::string message; // part of the error output; "" for none
};

TEST(LanguageChoice, TheLanguageOptionTakesOnlyLanguagesTheGameSpeaks) {
    // Unlike the environment, where an unknown language quietly means English, the option refuses
    // it with status 2. "en" and "C" are accepted without a catalogue, and fr_CA.UTF-8 passes as
    // French, but a bare "pt" is not taken for pt_BR.
    const OptionCase cases[] = {
        {"de", 0, ""},
        {"pt_BR", 0, ""},
        {"fr_CA.UTF-8", 0, ""},
        {"en", 0, ""},
        {"C", 0, ""},
        {"xx", 2, "--language wants one of en, de, fr, es, pt_BR, it, nl, pl, ru, got 'xx'"},
        {"pt", 2, "got 'pt'"},
    };
    // All cases share this one settings file in the temporary directory.
    const std::string settings =
        (std::filesystem::temp_directory_path() / "icecream-language-option.json").string();
    for (const OptionCase& c : cases) {
        std::ostringstream out, err;
        // Runs the whole command line in this process, with both output streams captured, so the
        // exit status and the message are what a user would get.
        const int status =
            frontend::runCommandLine({"icecream", "--headless", "--assets", ICECREAM_TEST_ASSET_DIR,
                                      "--settings", settings, "--language", c.code},
                                     out, err);
        EXPECT_EQ(status, c.status) << c.code << ": " << err.str();
        // Accepted codes are judged by their status alone; the error output is searched only where
        // a message is expected, and a part of it is enough.
        if (!c.message.empty()) {
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        }
    }
}

} // namespace
