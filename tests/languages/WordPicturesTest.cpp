// The pictures that carry words: the asset build draws each of them once per language, and a game in a
// language shows its own at both densities, while every other picture stays the shared one.
#include "app/Language.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = ICECREAM_TEST_ASSET_DIR;

// file is the manifest line's first column, key its words= argument and english its text=
// argument. The key looks up the translation, and english is what that translation is compared
// with.
struct WordPicture {
    std::string file, key, english;
};

// The value of `name`= in a manifest line's arguments.
std::string argument(const std::string& line, const std::string& name) {
    // The search runs over the whole line and takes the first place where the name and its equals
    // sign stand together. A line without them gives an empty string.
    const std::size_t at = line.find(name + "=");
    if (at == std::string::npos) return {};
    const std::size_t from = at + name.size() + 1;
    // The value ends before the next semicolon or tab, so "words=title;text=Cup" gives "title" for
    // words. For the last argument on a line no end is found; the count is then huge and substr
    // cuts it down to the rest of the line.
    return line.substr(from, line.find_first_of(";\t", from) - from);
}

// The manifest's pictures marked as carrying words.
std::vector<WordPicture> wordPictures() {
    // The list comes from the source tree, not from the built assets. A manifest that cannot be
    // opened gives an empty list without an error here, so a caller that loops over the pictures
    // has to check for that itself.
    std::ifstream in(std::string(ICECREAM_SOURCE_DIR) + "/assets/manifest.tsv");
    std::vector<WordPicture> pictures;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#") && line.find(";words=") != std::string::npos)
            pictures.push_back(
                {line.substr(0, line.find('\t')), argument(line, "words"), argument(line, "text")});
    return pictures;
}

// The pixels `file` shows in a game speaking `language` at `density`.
std::vector<std::uint8_t> shown(const std::string& language, const std::string& file, int density) {
    engine::EngineConfig config;
    config.assetDir = kAssets;
    config.settingsFile = (fs::temp_directory_path() / "icecream-word-pictures.json").string();
    config.language = language;
    // Each call builds its own engine, so no texture or density carries over from one language to
    // the next. The density is set before the load, because the load is what picks the picture.
    engine::Engine engine(config);
    engine.textures().setDensity(density);
    const auto texture = engine.textures().load(file);
    const engine::PixelRows rows = texture->pixels();
    std::vector<std::uint8_t> out;
    // Rows are copied one at a time, since the pitch may be larger than the four bytes per pixel
    // that are shown. A row 3 pixels wide adds 12 bytes whatever the pitch is, so padding never
    // takes part in a comparison.
    for (int y = 0; y < rows.height; ++y) {
        const std::uint8_t* row = rows.data + static_cast<std::ptrdiff_t>(y) * rows.pitch;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(rows.width) * 4);
    }
    // This fails the calling test when the engine lists a missing file, but the pixels are still
    // returned so that the caller's own checks run as well.
    EXPECT_EQ(engine.textures().missingFiles(), std::vector<std::string>{}) << language << " " << file;
    return out;
}

TEST(WordPictures, TheChooserAndTheDecorationButtonsAreMarked) {
    std::vector<std::string> files;
    for (const WordPicture& p : wordPictures())
        files.push_back(p.file);
    for (const char* file : {"choose_flavors.png", "flavour5.png", "flavour7.png", "candy.png", "cup.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
}

TEST(WordPictures, EveryLanguageShowsItsOwnWordPicturesAtBothDensities) {
    const std::vector<WordPicture> pictures = wordPictures();
    // Without this check an empty list would let the loops below pass without looking at a single
    // picture.
    ASSERT_FALSE(pictures.empty());
    for (std::string_view language : game::kLanguages) {
        engine::Catalogue texts;
        ASSERT_TRUE(texts.read(kAssets + "/locale/" + std::string(language) + ".mo"));
        for (const WordPicture& p : pictures) {
            // "Chocolate" is Spanish too: such a picture reads the same.
            const bool sameWords = p.english == texts.find(p.key, p.english.c_str());
            for (int density : {engine::kDensity1x, engine::kDensity2x}) {
                SCOPED_TRACE(std::string(language) + " " + p.file + " at " + std::to_string(density) + "x");
                const fs::path own = fs::path(kAssets) / "locale" / std::string(language) /
                                     engine::densityFileName(p.file, density);
                // The file is looked for directly because equal pixels prove nothing when the
                // words are the same: a language's own picture and the shared one would then look
                // alike.
                EXPECT_TRUE(fs::is_regular_file(own)) << own;
                const std::vector<std::uint8_t> english = shown("", p.file, density);
                const std::vector<std::uint8_t> translated = shown(std::string(language), p.file, density);
                ASSERT_FALSE(english.empty());
                EXPECT_EQ(translated.size(), english.size()) << "the same size in every language";
                // This checks both directions: different words must give different pixels, and the
                // same words must give identical ones.
                EXPECT_EQ(translated == english, sameWords)
                    << "words \"" << texts.find(p.key, p.english.c_str()) << "\" against \"" << p.english
                    << "\"";
            }
        }
    }
}

TEST(WordPictures, PicturesWithoutWordsAreSharedByEveryLanguage) {
    // German stands in for the other languages here. It must have no file of its own for these
    // pictures, and it must show the same pixels as a game with no language set.
    for (const char* file : {"main_bg_ipad.png", "menu.png", "arrow2.png"}) {
        EXPECT_FALSE(fs::exists(fs::path(kAssets) / "locale" / "de" / file)) << file;
        EXPECT_EQ(shown("de", file, engine::kDensity1x), shown("", file, engine::kDensity1x)) << file;
    }
}

} // namespace
