// The compiled catalogues against the game's own texts: every language translates every text and nothing
// else, the template lists every text as the game writes it, and a broken catalogue leaves English.
#include "engine/Catalogue.h"
#include "app/Language.h"
#include "app/Texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Both directories are macros set when the test is built: compiled catalogues are read from the
// asset directory, while the template, the manifest and the packaging files come from the source
// tree.
const std::string kAssets = ICECREAM_TEST_ASSET_DIR;
const std::string kSources = ICECREAM_SOURCE_DIR;

std::string catalogueFile(std::string_view language) {
    return kAssets + "/locale/" + std::string(language) + ".mo";
}

// A file that cannot be opened gives an empty string and no error, so tests that search the result
// first assert that it holds something.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` as a PO file writes it between quotes.
std::string poQuoted(const std::string& text) {
    // The result is always a single line: a line break becomes backslash and n, and quotes and
    // backslashes gain a backslash. A text of a, line break, b therefore comes out as "a\nb" with
    // its quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// The pictures the manifest marks as carrying words: each has one more entry in every catalogue.
std::size_t wordPictureCount() {
    const std::string manifest = readText(kSources + "/assets/manifest.tsv");
    std::size_t count = 0;
    // Counts occurrences, not rows; restarting one character past each hit keeps the search from
    // finding the same one again.
    for (std::size_t at = manifest.find(";words="); at != std::string::npos;
         at = manifest.find(";words=", at + 1))
        ++count;
    return count;
}

TEST(Catalogues, EveryLanguageTranslatesEveryTextAndNothingElse) {
    for (std::string_view language : game::kLanguages) {
        SCOPED_TRACE(std::string(language));
        engine::Catalogue texts;
        std::string why;
        ASSERT_TRUE(texts.read(catalogueFile(language), &why)) << why;
        for (const game::TextEntry& row : game::kTexts) {
            const char* shown = texts.find(row.key, row.english);
            // The same pointer back means the lookup fell back to English.
            EXPECT_NE(shown, row.english) << row.key << " has no translation";
        }
        // The loop has shown that each text is present, so an equal total leaves no room for a
        // stale key. A new picture marked with words raises the expected size for every language
        // at once.
        EXPECT_EQ(texts.size(), game::kTexts.size() + wordPictureCount())
            << "entries the game no longer has (or renamed keys)";
    }
}

TEST(Catalogues, TheTemplateListsEveryTextAsTheGameWritesIt) {
    const std::string pot = readText(kSources + "/po/icecream.pot");
    ASSERT_FALSE(pot.empty());
    for (const game::TextEntry& row : game::kTexts) {
        // Key and English text are searched as one block, so a text that is right but stands under
        // another key still fails.
        const std::string entry =
            "msgctxt \"" + std::string(row.key) + "\"\nmsgid " + poQuoted(row.english) + "\n";
        EXPECT_NE(pot.find(entry), std::string::npos) << "missing or changed:\n" << entry;
    }
}

TEST(Catalogues, TheTableOfTextsIsInTheOrderOfItsNames) {
    // An id's numeric value must equal its row's index, so a new text goes into the same place in
    // the enum and in the table.
    for (std::size_t i = 0; i < game::kTexts.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(game::kTexts[i].id), i) << game::kTexts[i].key;
}

struct BrokenCase {
    const char* what;
    std::string bytes;
    const char* why;
};

TEST(Catalogues, ABrokenCatalogueLeavesTheGamesOwnTexts) {
    const std::string good = readText(catalogueFile("de"));
    // 28 bytes are the seven 32-bit words of the header; the edits below at bytes 12 and 15 need
    // them to exist.
    ASSERT_GT(good.size(), 28u);
    std::string pointsOutside = good;
    // Setting both the first and the last byte of the word makes the offset at least 0x7f000000 in
    // either byte order.
    pointsOutside[12] = '\x7f'; // the source table's offset far past the end
    pointsOutside[15] = '\x7f';
    // Each case gets past the checks before the one it aims at: 20 bytes are less than a header,
    // 64 letters are long enough but lack the magic number, and 40 bytes hold the header but not
    // all that it points to.
    const BrokenCase cases[] = {
        {"empty", "", "too short for a catalogue"},
        {"cut header", good.substr(0, 20), "too short for a catalogue"},
        {"not a catalogue", std::string(64, 'x'), "not a compiled message catalogue"},
        {"cut entries", good.substr(0, 40), "an entry points outside the file"},
        {"table outside", pointsOutside, "an entry points outside the file"},
    };
    const game::TextEntry& row = game::textEntry(game::Text::TapToPour);
    for (const BrokenCase& c : cases) {
        engine::Catalogue texts;
        std::string why;
        EXPECT_FALSE(texts.parse(c.bytes, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(texts.size(), 0u) << c.what;
        // Both sides are pointers, so this asks for the caller's own string back, not merely an
        // equal text.
        EXPECT_EQ(texts.find(row.key, row.english), row.english) << c.what;
    }
}

TEST(Catalogues, AMissingOrOddFileIsRefused) {
    engine::Catalogue texts;
    std::string why;
    EXPECT_FALSE(texts.read(kAssets + "/locale/xx.mo", &why));
    EXPECT_EQ(why, "no such file");
    // The directory that holds the catalogues exists but is no file, which must give a different
    // reason from a missing one.
    EXPECT_FALSE(texts.read(kAssets + "/locale", &why));
    EXPECT_EQ(why, "not a regular file");
}

TEST(Catalogues, ABigEndianCatalogueReadsTheSame) {
    const std::string little = readText(catalogueFile("ru"));
    // msgfmt writes the machine's order: turning every header and table word round gives the other one.
    std::string big = little;
    engine::Catalogue probe;
    ASSERT_TRUE(probe.parse(little));
    // Reads four bytes with the lowest first, whatever the machine's order: 02 01 00 00 gives 258.
    // The offsets come from the untouched copy, since the header of the other is turned first.
    const auto word = [&little](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(little[at + static_cast<std::size_t>(i)]);
        return v;
    };
    const std::size_t count = word(8);
    // Each table has 8 bytes per text, a length and an offset. The two tables start at the offsets
    // held in words 12 and 16.
    const std::size_t tablesEnd = std::max<std::size_t>(word(12), word(16)) + count * 8;
    for (std::size_t at = 0; at < std::min(tablesEnd, std::size_t{28}); at += 4)
        std::swap(big[at], big[at + 3]), std::swap(big[at + 1], big[at + 2]);
    // Turns both words of every table entry, so bytes A B C D become D C B A. The strings
    // themselves are single bytes and stay as they are.
    for (std::size_t at : {std::size_t{word(12)}, std::size_t{word(16)}})
        for (std::size_t i = 0; i < count * 8; i += 4)
            std::swap(big[at + i], big[at + i + 3]), std::swap(big[at + i + 1], big[at + i + 2]);
    engine::Catalogue swapped;
    std::string why;
    ASSERT_TRUE(swapped.parse(big, &why)) << why;
    // The two catalogues hold their own strings, so contents are compared here rather than
    // pointers.
    for (const game::TextEntry& row : game::kTexts)
        EXPECT_STREQ(swapped.find(row.key, row.english), probe.find(row.key, row.english)) << row.key;
}

} // namespace

namespace {

TEST(Catalogues, TheMenuEntryAndTheListingSpeakEveryLanguage) {
    const std::string entry = readText(kSources + "/packaging/icecream.desktop.in");
    const std::string listing = readText(kSources + "/packaging/icecream.metainfo.xml.in");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(listing.empty());
    for (std::string_view language : game::kLanguages) {
        const std::string l(language);
        // The leading line break ties the key to the start of a line; without it, Name[de]= would
        // also be found inside GenericName[de]=.
        for (const char* key : {"Name", "GenericName", "Comment", "Keywords"})
            EXPECT_NE(entry.find(std::string("\n") + key + "[" + l + "]="), std::string::npos)
                << key << " " << l;
        for (const char* element : {"<name xml:lang=\"", "<summary xml:lang=\"", "<p xml:lang=\""})
            EXPECT_NE(listing.find(element + l + "\">"), std::string::npos) << element << l;
    }
}

} // namespace
