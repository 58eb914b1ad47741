// Locale names to the game's catalogues.
#include "app/Language.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
constexpr std::string_view kEnglish = "en";

std::string lower(std::string_view s) {
    std::string out(s);
    // Taking each character as unsigned char matters: std::tolower is undefined for negative
    // values, which a plain char above 127 can become.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool isSupported(std::string_view name) {
    return std::find(kLanguages.begin(), kLanguages.end(), name) != kLanguages.end();
}

// Splits "ll_CC.codeset@modifier" (or "ll-CC") into the language and the country, both possibly empty.
std::pair<std::string, std::string> languageAndCountry(std::string_view locale) {
    // Codeset and modifier go first, so "sr_RS@latin" is cut to "sr_RS"; with neither present, end
    // is npos and the whole name stays.
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    const std::size_t glue = name.find_first_of("_-");
    if (glue == std::string_view::npos) return {lower(name), {}};
    // Only the first separator splits: "de-Latn-DE" gives "de" and "LATN-DE", which then matches
    // by language alone.
    return {lower(name.substr(0, glue)), upper(name.substr(glue + 1))};
}
} // namespace

std::optional<std::string> matchLanguage(std::string_view locale) {
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return std::string();
    const auto [language, country] = languageAndCountry(locale);
    if (language == kEnglish) return std::string();
    // The exact regional name is tried before the bare language: "fr_CA" is not in kLanguages, so
    // "fr" answers. A bare "pt" finds nothing, since the list holds only "pt_BR".
    const std::string withCountry = language + "_" + country;
    if (!country.empty() && isSupported(withCountry)) return withCountry;
    if (isSupported(language)) return language;
    return std::nullopt;
}

std::string pickLanguage(const std::vector<std::string>& preferred) {
    for (const std::string& tag : preferred) {
        // Tests whether there is a match, not whether it is empty: English matches as an empty
        // string and must end the search.
        if (const std::optional<std::string> match = matchLanguage(tag)) return *match;
    }
    return {};
}

std::string languageFromEnvironment(const std::function<const char*(const char*)>& variable) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        // An empty variable counts as unset, so the next name is asked.
        if (!value || !*value) continue;
        std::vector<std::string> preferred;
        std::string_view rest(value);
        for (std::size_t colon = rest.find(':'); !rest.empty(); colon = rest.find(':')) {
            // Empty items are skipped: ":fr::de" gives "fr" and "de".
            if (colon != 0) preferred.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        // Returns even without a match, so LANGUAGE=ja with LANG=de gives English.
        return pickLanguage(preferred);
    }
    return {};
}

std::string languageList() {
    std::string out(kEnglish);
    for (std::string_view name : kLanguages)
        out.append(", ").append(name);
    return out;
}

} // namespace game
