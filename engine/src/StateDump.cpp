// The state dump: everything a test, a tool or a person needs to see of a run, as JSON.
//
// Hosts may ask for it every frame, so it is written straight into one string instead of a tree of JSON
// values. The text is exactly what the JSON library prints with an indent of two: members in the byte order
// of their keys (a key set twice keeps its last value), numbers in the library's own shortest form, and
// bytes that are not UTF-8 written as replacement characters.
#include "engine/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t kIndentStep = 2;
// A line break and the indent of the deepest members the dump has, written in one piece.
constexpr std::string_view kLineStart = "\n                ";
// Room for one number: the library's own buffer size.
constexpr std::size_t kNumberChars = 64;
// The first guess at a dump's length; a busy kitchen's dump is some tens of kilobytes.
constexpr std::size_t kDumpReserve = std::size_t{64} * 1024;
// Whole numbers below this print in full with ".0"; from here on the library writes an exponent.
constexpr double kWholeLimit = 1e15;

// Writes pretty-printed JSON into `out` as it goes; members and elements are started with key() and item().
class DumpWriter {
public:
    explicit DumpWriter(std::string& out) : out_(out) {}

    void open(char bracket) {
        out_ += bracket;
        ++depth_;
        empty_ = true;
    }
    void close(char bracket) {
        --depth_;
        if (!empty_) newline();
        out_ += bracket;
        // The container that holds this one has at least this member.
        empty_ = false;
    }
    // Starts a member of the open object.
    void key(std::string_view k) {
        next();
        text(k);
        out_ += ": ";
    }
    // The same for the dump's own keys, which are plain and need no escaping.
    template <std::size_t N> void key(const char (&k)[N]) {
        next();
        out_ += '"';
        out_.append(k, N - 1);
        out_.append("\": ", 3);
    }
    // Starts an element of the open array.
    void item() { next(); }

    void value(bool b) { out_ += b ? "true" : "false"; }
    template <std::integral T> void value(T v) {
        char buf[kNumberChars];
        const char* end = std::to_chars(buf, buf + kNumberChars, v).ptr;
        out_.append(buf, static_cast<std::size_t>(end - buf));
    }
    void value(float v) { value(static_cast<double>(v)); }
    void value(double v) {
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char buf[kNumberChars];
        char* end = buf;
        // Whole numbers, most positions and sizes, print as the library prints them ("512.0", "-0.0")
        // without its digit search.
        if (std::fabs(v) < kWholeLimit && std::trunc(v) == v) {
            if (std::signbit(v)) *end++ = '-';
            end = std::to_chars(end, buf + kNumberChars, static_cast<long long>(std::fabs(v))).ptr;
            out_.append(buf, static_cast<std::size_t>(end - buf));
            out_ += ".0";
            return;
        }
        end = nlohmann::detail::to_chars(buf, buf + kNumberChars, v);
        out_.append(buf, static_cast<std::size_t>(end - buf));
    }
    void value(std::string_view s) { text(s); }
    void value(const std::string& s) { text(s); }
    void value(const char* s) { text(s); }

    // `key`: `v`, for any value above.
    template <typename Key, typename T> void member(const Key& k, const T& v) {
        key(k);
        value(v);
    }
    // An array of values.
    template <typename List> void list(const List& values) {
        open('[');
        for (const auto& v : values) {
            item();
            value(v);
        }
        close(']');
    }

private:
    void next() {
        if (!empty_) out_ += ',';
        empty_ = false;
        newline();
    }
    void newline() {
        const std::size_t width = depth_ * kIndentStep;
        if (width < kLineStart.size()) {
            out_.append(kLineStart.data(), width + 1);
            return;
        }
        out_ += '\n';
        out_.append(width, ' ');
    }
    void text(std::string_view s) {
        // Plain printable ASCII, the names and files nearly every text is, goes in as it stands; anything
        // else (escapes, other scripts, broken bytes) is escaped by the library itself.
        bool plain = true;
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (plain) {
            out_ += '"';
            out_ += s;
            out_ += '"';
            return;
        }
        out_ += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    std::string& out_;
    std::size_t depth_ = 0;
    bool empty_ = true;
};

template <typename Variant> void writeVariant(DumpWriter& w, const Variant& v) {
    std::visit([&w](const auto& x) { w.value(x); }, v);
}

// Named values as an object; the keys are unique but kept in the order they were set.
void writeValues(DumpWriter& w, const std::vector<std::pair<std::string, InspectValue>>& values) {
    std::vector<const std::pair<std::string, InspectValue>*> sorted;
    sorted.reserve(values.size());
    for (const auto& kv : values)
        sorted.push_back(&kv);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    w.open('{');
    for (const auto* kv : sorted) {
        w.key(kv->first);
        writeVariant(w, kv->second);
    }
    w.close('}');
}

template <typename A, typename B> void writePair(DumpWriter& w, A a, B b) {
    w.open('[');
    w.item();
    w.value(a);
    w.item();
    w.value(b);
    w.close(']');
}

void writeBox(DumpWriter& w, const Rect& r) {
    w.open('[');
    for (const float v : {r.origin.x, r.origin.y, r.size.width, r.size.height}) {
        w.item();
        w.value(v);
    }
    w.close(']');
}

void writeNode(DumpWriter& w, const Node& node) {
    w.item();
    w.open('{');
    w.member("actions", node.runningActions());
    w.key("box");
    writeBox(w, node.box());
    w.member("class", node.className());
    w.member("image", node.imageFile());
    w.member("name", node.name());
    w.member("opacity", node.opacity());
    if (node.parent() && !node.parent()->name().empty()) w.member("parent", node.parent()->name());
    w.key("position");
    writePair(w, node.x(), node.y());
    w.member("rotation", node.rotation());
    w.key("scale");
    writePair(w, node.scaleX(), node.scaleY());
    w.member("visible", node.isVisible());
    w.member("z", node.z());
    w.close('}');
}

// Every named node, the scene's first, in tree order.
void writeNodes(DumpWriter& w, const Node* node) {
    if (!node->name().empty()) writeNode(w, *node);
    for (const Node* child : node->children())
        writeNodes(w, child);
}

void writeSound(DumpWriter& w, const Sound& s) {
    w.open('{');
    w.member("backend", s.backendName());
    w.key("effects");
    w.open('[');
    for (const auto& fx : s.liveEffects()) {
        w.item();
        w.open('{');
        w.member("file", fx.file);
        w.member("id", fx.id);
        w.member("loop", fx.loop);
        w.member("paused", fx.paused);
        w.close('}');
    }
    w.close(']');
    w.member("effectsVolume", s.effectsVolume());
    w.key("missing");
    w.list(s.missingFiles());
    w.member("music", s.musicFile());
    w.member("musicPlaying", s.isMusicPlaying());
    w.member("musicVolume", s.musicVolume());
    w.key("played");
    w.list(s.playedFiles());
    w.close('}');
}

void writeTextures(DumpWriter& w, const TextureStore& t) {
    w.open('{');
    w.member("bytes", t.bytes());
    w.member("count", t.count());
    w.member("decodedBytes", t.decodedBytes());
    w.member("density", t.density());
    w.key("missing");
    w.list(t.missingFiles());
    w.close('}');
}

void writeSettings(DumpWriter& w, const Settings& s) {
    w.open('{');
    w.member("file", s.path());
    w.key("values");
    w.open('{');
    for (const auto& [key, v] : s.values()) {
        w.key(key);
        writeVariant(w, v);
    }
    w.close('}');
    w.close('}');
}

// Every line is counted; the latest are listed, oldest first.
void writeLog(DumpWriter& w) {
    w.open('{');
    w.member("count", logLineCount());
    w.key("lines");
    w.open('[');
    std::string line;
    for (const LogLine& l : logLines()) {
        line.assign("[").append(l.tag).append("] ").append(l.message);
        w.item();
        w.value(line);
    }
    w.close(']');
    w.close('}');
}

void writeInspector(DumpWriter& w, const std::function<void(Inspector&)>& fill) {
    Inspector in;
    fill(in);
    writeValues(w, in.values());
}

// One member of the dump's top object, written when its turn in key order comes.
struct TopMember {
    std::string_view key;
    std::function<void(DumpWriter&)> write;
};

// The top object's members in key order; of members with the same key the one added last is kept.
void writeTop(DumpWriter& w, std::vector<TopMember>& members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const TopMember& a, const TopMember& b) { return a.key < b.key; });
    w.open('{');
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].key == members[i].key) continue;
        w.key(members[i].key);
        members[i].write(w);
    }
    w.close('}');
}

} // namespace

std::string Engine::dumpState() const {
    const SceneRunner& d = runner();
    Scene* scene = d.runningScene();
    Node* layer = scene ? scene->layer() : nullptr;
    const std::string sceneName = layer ? layer->className() : (scene ? scene->className() : std::string());

    // Added in the order the members are set; a later one of the same key wins.
    std::vector<TopMember> members;
    members.reserve(sections_.size() + 16);
    const auto add = [&members](std::string_view key, std::function<void(DumpWriter&)> write) {
        members.push_back({key, std::move(write)});
    };
    add("time", [&d](DumpWriter& w) { w.value(d.sceneTime()); });
    add("frames", [&d](DumpWriter& w) { w.value(d.frameCount()); });
    add("paused", [&d](DumpWriter& w) { w.value(d.isPaused()); });
    add("transition", [&d](DumpWriter& w) { w.value(d.isFading()); });
    // Only a run in another language than the game's own says which: the default run's dump stays as it was.
    if (!config().language.empty()) add("language", [this](DumpWriter& w) { w.value(config().language); });
    add("scene", [&sceneName](DumpWriter& w) { w.value(sceneName); });
    add("state", [layer](DumpWriter& w) {
        Inspector published;
        if (layer) layer->inspect(published);
        writeValues(w, published.values());
    });
    if (scene) add("sceneScale", [scene](DumpWriter& w) { writePair(w, scene->scaleX(), scene->scaleY()); });
    for (const auto& section : sections_)
        add(section.first, [&fill = section.second](DumpWriter& w) { writeInspector(w, fill); });
    add("nodes", [scene](DumpWriter& w) {
        w.open('[');
        if (scene) writeNodes(w, scene);
        w.close(']');
    });
    add("sound", [this](DumpWriter& w) { writeSound(w, sound()); });
    add("textures", [this](DumpWriter& w) { writeTextures(w, textures()); });
    add("settings", [this](DumpWriter& w) { writeSettings(w, settings()); });
    add("timers", [&d](DumpWriter& w) { w.value(d.pendingTimerCount()); });
    add("runningActions", [&d](DumpWriter& w) { w.value(d.runningActionCount()); });
    add("log", [](DumpWriter& w) { writeLog(w); });

    std::string out;
    out.reserve(kDumpReserve);
    DumpWriter w(out);
    writeTop(w, members);
    return out;
}

} // namespace engine
