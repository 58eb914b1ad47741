// Which of the game's languages to speak: from a locale name, the environment or a list of preferences.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The languages the game has translations for (catalogue names), besides English, its own.
inline constexpr std::array<std::string_view, 8> kLanguages{"de", "fr", "es", "pt_BR",
                                                            "it", "nl", "pl", "ru"};

// The catalogue name for a locale or language tag ("pt_BR.UTF-8" and "pt-BR" give "pt_BR", "de_AT" and
// "de" give "de"; "pt_PT" gives nothing since only Brazilian Portuguese is translated). Empty for
// English ("en", "en_GB", "C", "POSIX"); nullopt for a language the game does not speak.
std::optional<std::string> matchLanguage(std::string_view locale);

// The first of `preferred` (best first, as a browser lists them) the game speaks; empty (English) when
// none is, or when English comes before any other.
std::string pickLanguage(const std::vector<std::string>& preferred);

// The language from the environment as programs choose it: the first of LANGUAGE (a colon-separated list
// of preferences), LC_ALL, LC_MESSAGES and LANG that is set and not empty decides; a language the game
// does not speak gives English. `variable` answers a variable's value, or nullptr when it is unset.
std::string languageFromEnvironment(const std::function<const char*(const char*)>& variable);

// The languages `--language` takes, for messages ("en, de, fr, ...").
std::string languageList();

} // namespace game
