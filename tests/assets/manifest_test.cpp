// The manifest reader: what a good manifest gives and which line a bad one is refused at, and why.
#include "manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kHeader = "file\twidth\theight\tkind\targs\tdescription\n";

// The error is compared as a whole, line prefix included, so a reworded parser message has to be
// changed here too.
struct ManifestCase {
    const char* name;
    std::string text;
    std::string error; // empty: the manifest is accepted
};

// The first entry must stay first, as the field test below parses it by index. Most of the bad
// texts break one rule in an otherwise valid row, so the expected message can only come from that
// rule. The sizes 4096 and 4097 pin both sides of the limit.
const ManifestCase kCases[] = {
    {"picture and sound",
     "# notes\n\n" + kHeader + "a.png\t10\t20\tbox\tc=red;at=1,2\tA box\r\nb.mp3\t-\t-\tbeep\t-\tB\n", ""},
    {"no header at all", "# only a comment\n", "no header line"},
    {"wrong header", "file\twidth\n",
     "line 1: expected the header 'file width height kind args description'"},
    {"five columns", kHeader + "a.png\t1\t1\tbox\t-\n", "line 2: expected 6 tab-separated columns, found 5"},
    {"file in a folder", kHeader + "x/a.png\t1\t1\tbox\t-\td\n", "line 2: bad file name 'x/a.png'"},
    {"empty file name", kHeader + "\t1\t1\tbox\t-\td\n", "line 2: bad file name ''"},
    {"listed twice", kHeader + "a.png\t1\t1\tbox\t-\td\na.png\t1\t1\tbox\t-\td\n",
     "line 3: file 'a.png' listed twice"},
    {"no kind", kHeader + "a.png\t1\t1\t\t-\td\n", "line 2: missing kind"},
    {"sound with a size", kHeader + "b.mp3\t1\t-\tbeep\t-\td\n",
     "line 2: a sound has '-' as width and height"},
    {"neither picture nor sound", kHeader + "a.jpg\t1\t1\tbox\t-\td\n",
     "line 2: 'a.jpg' is neither .png, .svg nor .mp3"},
    {"zero width", kHeader + "a.png\t0\t1\tbox\t-\td\n", "line 2: bad size 0x1"},
    {"side over the limit", kHeader + "a.png\t4097\t1\tbox\t-\td\n", "line 2: bad size 4097x1"},
    {"largest side", kHeader + "a.png\t4096\t4096\tbox\t-\td\n", ""},
    {"size not a number", kHeader + "a.png\tten\t1\tbox\t-\td\n", "line 2: bad size tenx1"},
    {"argument without a key", kHeader + "a.png\t1\t1\tbox\t=3\td\n", "line 2: bad argument '=3'"},
    {"argument without a value sign", kHeader + "a.png\t1\t1\tbox\tc\td\n", "line 2: bad argument 'c'"},
};

TEST(Manifest, AcceptsGoodRowsAndNamesTheLineAndFaultOfABadOne) {
    for (const auto& c : kCases) {
        std::vector<assetgen::ManifestRow> rows;
        std::string error;
        const bool ok = assetgen::parseManifest(c.text, rows, error);
        // One field drives both checks: an empty expected error demands success and also that the
        // parser leaves the error string empty. EXPECT keeps the loop going, so one broken case
        // does not hide the others.
        EXPECT_EQ(ok, c.error.empty()) << c.name << ": error '" << error << "'";
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(Manifest, KeepsEachRowsFieldsAndArguments) {
    std::vector<assetgen::ManifestRow> rows;
    std::string error;
    ASSERT_TRUE(assetgen::parseManifest(kCases[0].text, rows, error)) << error;
    // Fatal on a wrong count, because rows[0] and rows[1] are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    const auto& picture = rows[0];
    EXPECT_EQ(picture.file, "a.png");
    EXPECT_EQ(picture.line, 4);
    EXPECT_EQ(picture.width, 10);
    EXPECT_EQ(picture.height, 20);
    EXPECT_EQ(picture.kind, "box");
    EXPECT_EQ(picture.description, "A box") << "a Windows line end is not part of the text";
    EXPECT_EQ(picture.arg("c"), "red");
    // Checked fatally first, since the next line dereferences the optional.
    ASSERT_TRUE(picture.pointArg("at").has_value());
    EXPECT_EQ(*picture.pointArg("at"), std::make_pair(1.0, 2.0));
    const auto& sound = rows[1];
    EXPECT_TRUE(sound.isSound());
    // The '-' in the width column of a sound is stored as 0.
    EXPECT_EQ(sound.width, 0);
    EXPECT_TRUE(sound.args.empty()) << "'-' stands for no arguments";
}

} // namespace
