// The state dump: everything a test, a tool or a person needs to see of a run, as JSON.
#include "engine/Engine.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using nlohmann::json;

json toJson(const InspectValue& v) {
    return std::visit([](const auto& x) { return json(x); }, v);
}

json toJson(const Inspector& in) {
    json out = json::object();
    for (const auto& [key, v] : in.values())
        out[key] = toJson(v);
    return out;
}

json boxJson(const Rect& r) {
    return json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
}

void collectNodes(const Node* node, json& out) {
    if (!node->name().empty()) {
        json n;
        n["name"] = node->name();
        n["class"] = node->className();
        n["image"] = node->imageFile();
        n["position"] = json::array({node->x(), node->y()});
        n["scale"] = json::array({node->scaleX(), node->scaleY()});
        n["rotation"] = node->rotation();
        n["z"] = node->z();
        n["visible"] = node->isVisible();
        n["opacity"] = node->opacity();
        n["box"] = boxJson(node->box());
        n["actions"] = node->runningActions();
        if (node->parent() && !node->parent()->name().empty()) n["parent"] = node->parent()->name();
        out.push_back(std::move(n));
    }
    for (const Node* child : node->children())
        collectNodes(child, out);
}
json soundJson(const Sound& s) {
    json sound;
    sound["backend"] = s.backendName();
    sound["music"] = s.musicFile();
    sound["musicPlaying"] = s.isMusicPlaying();
    sound["musicVolume"] = s.musicVolume();
    sound["effectsVolume"] = s.effectsVolume();
    json effects = json::array();
    for (const auto& fx : s.liveEffects())
        effects.push_back({{"id", fx.id}, {"file", fx.file}, {"paused", fx.paused}, {"loop", fx.loop}});
    sound["effects"] = std::move(effects);
    sound["played"] = s.playedFiles();
    sound["missing"] = s.missingFiles();
    return sound;
}

// Every line is counted; the latest are listed, oldest first.
json logJson() {
    json lines = json::array();
    for (const LogLine& l : logLines())
        lines.push_back("[" + l.tag + "] " + l.message);
    return {{"count", logLineCount()}, {"lines", std::move(lines)}};
}
} // namespace

std::string Engine::dumpState() const {
    const Engine& e = *this;
    const SceneRunner& d = e.runner();
    json doc;
    doc["time"] = d.sceneTime();
    doc["frames"] = d.frameCount();
    doc["paused"] = d.isPaused();
    doc["transition"] = d.isFading();
    // Only a run in another language than the game's own says which: the default run's dump stays as it was.
    if (!e.config().language.empty()) doc["language"] = e.config().language;

    Scene* scene = d.runningScene();
    Node* layer = scene ? scene->layer() : nullptr;
    doc["scene"] = layer ? layer->className() : (scene ? scene->className() : std::string());
    Inspector published;
    if (layer) layer->inspect(published);
    doc["state"] = toJson(published);
    if (scene) doc["sceneScale"] = json::array({scene->scaleX(), scene->scaleY()});

    for (const auto& [section, fill] : e.sections_) {
        Inspector in;
        fill(in);
        doc[section] = toJson(in);
    }

    json nodes = json::array();
    if (scene) collectNodes(scene, nodes);
    doc["nodes"] = std::move(nodes);

    doc["sound"] = soundJson(e.sound());

    const TextureStore& t = e.textures();
    doc["textures"] = {{"count", t.count()},
                       {"density", t.density()},
                       {"bytes", t.bytes()},
                       {"decodedBytes", t.decodedBytes()},
                       {"missing", t.missingFiles()}};

    json values = json::object();
    for (const auto& [key, v] : e.settings().values())
        values[key] = std::visit([](const auto& x) { return json(x); }, v);
    doc["settings"] = {{"file", e.settings().path()}, {"values", std::move(values)}};

    doc["timers"] = d.pendingTimerCount();
    doc["runningActions"] = d.runningActionCount();
    doc["log"] = logJson();
    // Texts come from outside (file names, the host's strings, a home folder in another encoding): bytes
    // that are not UTF-8 are written as replacement characters instead of failing the whole dump.
    return doc.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace engine
