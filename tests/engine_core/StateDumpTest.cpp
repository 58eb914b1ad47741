// The state dump's text: what the JSON library itself prints of the same values, whatever the names,
// numbers and sections hold.
#include "CoreFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace engine;
using coretest::CoreTest;
using nlohmann::json;

namespace {

// The library's own pretty text of a parsed dump: a dump written any other way differs from it.
std::string libraryText(const std::string& dump) {
    // The arguments are an indent of two spaces, non-ASCII text left unescaped, and invalid UTF-8
    // replaced instead of thrown on. Parsing throws on malformed text, so a dump that is not JSON
    // fails its test here, before any comparison.
    return json::parse(dump).dump(2, ' ', false, json::error_handler_t::replace);
}

// A layer that publishes what it is given.
class PublishingLayer : public coretest::ProbeLayer {
public:
    // Each value goes to the Inspector in the type its variant holds, so a bool stays a bool and a
    // long long stays an integer. The key is captured through an initialiser because C++17 does
    // not let a lambda capture a structured binding directly.
    void inspect(Inspector& in) const override {
        for (const auto& [key, v] : published)
            std::visit([&in, &k = key](const auto& x) { in.set(k, x); }, v);
    }
    // A vector keeps the order in which the test lists the pairs, so sorting the keys is left to
    // the dump.
    std::vector<std::pair<std::string, InspectValue>> published;
};

} // namespace

class StateDumpTest : public CoreTest {};

TEST_F(StateDumpTest, NumbersAndTextsAreWrittenAsTheJsonLibraryWritesThem) {
    struct Case {
        const char* what;
        float x;
        const char* name;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a whole number", 512.0f, "plate"},
        {"a fraction a float cannot hold", 0.1f, "bowl"},
        {"minus zero", -0.0f, "lid"},
        {"the first whole number with an exponent", 1e15f, "far"},
        {"a large number", 3.5e20f, "farther"},
        {"a small number", 1.25e-5f, "near"},
        {"a negative fraction", -77.3f, "left"},
        {"not a number", nan, "lost"},
        {"infinity", std::numeric_limits<float>::infinity(), "gone"},
        {"quotes and a backslash", 1.0f, "say \"hi\" \\ bye"},
        {"control characters", 2.0f, "tab\there\nline\x01\x1f"},
        {"another script", 3.0f, "\xd0\xbc\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb6\xd0\xb5\xd0\xbd\xd0\xbe\xd0\xb5"},
        {"bytes that are not UTF-8", 4.0f, "bad\xff\xfe bytes \xc3"},
        {"a delete character", 5.0f, "rub\x7f"},
    };
    for (const Case& c : cases) {
        // All the nodes end up in one dump and are found again by name, so the names in the table
        // must differ from one another.
        auto n = std::make_unique<Node>();
        n->setName(c.name);
        // The second coordinate takes the negated number, so each row also covers the opposite
        // sign.
        n->setPosition(c.x, -c.x);
        n->setScale(c.x);
        n->setRotation(c.x);
        layer->add(std::move(n));
    }
    h.step();
    const std::string dump = h.engine().dumpState();
    // This compares the spelling: key order, indents, escapes and digits. It would also pass on a
    // dump that spelled a wrong value well, which is why the values are checked again below.
    EXPECT_EQ(dump, libraryText(dump));
    const json doc = json::parse(dump);
    for (const Case& c : cases) {
        // A name that is not UTF-8 comes back with replacement characters.
        const json name = json::parse(json(c.name).dump(-1, ' ', false, json::error_handler_t::replace));
        bool found = false;
        for (const json& node : doc["nodes"]) {
            if (node["name"] != name) continue;
            found = true;
            // A float is written with the digits of the double it widens to: 0.1f must come back
            // as 0.10000000149011612, not 0.1. NaN and infinity have no JSON number and must come
            // back as null.
            const json expected = std::isfinite(c.x) ? json(static_cast<double>(c.x)) : json();
            EXPECT_EQ(node["position"][0], expected) << c.what;
            EXPECT_EQ(node["rotation"], expected) << c.what;
        }
        // Without this check a node missing from the dump would pass, since the inner loop would
        // compare nothing.
        EXPECT_TRUE(found) << c.what << ": no node named " << c.name;
    }
}

TEST_F(StateDumpTest, PublishedValuesSectionsAndSettingsKeepTheLibrarysOrderAndTypes) {
    auto scene = std::make_unique<Scene>(h.engine());
    auto* publishing = scene->add(std::make_unique<PublishingLayer>());
    // The library's objects are sorted by the bytes of their keys, so this order must not survive:
    // "Mid" comes before "alpha", and the accented key after "zeta".
    publishing->published = {{"zeta", true},
                             {"alpha", 3LL},
                             {"Mid", 0.5},
                             {"stage\x01", std::string("pour")},
                             {"empty", std::string()},
                             {"big", 1LL << 60},
                             {"\xc3\xa9t\xc3\xa9", -2.0}};
    // The new scene takes over at the start of the next step, so the dump has to wait for that
    // step to find this layer's values.
    runner().replace(std::move(scene));
    h.step();
    h.engine().settings().set("volume", 0.75);
    h.engine().settings().set("name", std::string("caf\xc3\xa9"));
    h.engine().settings().set("count", 3);
    h.engine().addDumpSection("aaa", [](Inspector& in) { in.set("first", 1); });
    // A section whose callback sets nothing still appears, as an empty object.
    h.engine().addDumpSection("zzz", [](Inspector&) {});
    h.engine().addDumpSection("Zed", [](Inspector& in) { in.set("upper", "case"); });
    const std::string dump = h.engine().dumpState();
    EXPECT_EQ(dump, libraryText(dump));
    const json doc = json::parse(dump);
    EXPECT_EQ(doc["state"]["alpha"], 3);
    // The library counts 3 and 3.0 as equal, so the comparison above would accept a float. The
    // type needs its own check.
    EXPECT_TRUE(doc["state"]["alpha"].is_number_integer());
    EXPECT_EQ(doc["state"]["Mid"], 0.5);
    // 1 << 60 lies far beyond 32 bits; cut down to an int it would read 0.
    EXPECT_EQ(doc["state"]["big"], 1LL << 60);
    EXPECT_EQ(doc["state"]["zeta"], true);
    EXPECT_EQ(doc["aaa"], json({{"first", 1}}));
    EXPECT_EQ(doc["zzz"], json::object());
    EXPECT_EQ(doc["settings"]["values"]["count"], 3);
}

TEST_F(StateDumpTest, ASectionNamedLikeTheDumpsOwnPartsKeepsTheLastValueSet) {
    struct Case {
        const char* section;
        bool sectionWins; // the engine's own part is set before the sections, or after them
    };
    const Case cases[] = {
        {"time", true}, {"scene", true}, {"state", true}, {"nodes", false}, {"sound", false}, {"log", false},
    };
    for (const Case& c : cases) {
        h.engine().addDumpSection(c.section, [](Inspector& in) { in.set("fromTheSection", 1); });
        const std::string dump = h.engine().dumpState();
        EXPECT_EQ(dump, libraryText(dump)) << c.section;
        const json doc = json::parse(dump);
        // Both sides are bools. For "time" the section's object must be what is left under the
        // name, and for "nodes" it must not be, whatever the engine wrote there.
        EXPECT_EQ(doc[c.section] == json({{"fromTheSection", 1}}), c.sectionWins)
            << c.section << " holds " << doc[c.section].dump();
    }
}
