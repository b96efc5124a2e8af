/*
 * Turns sprite names into Sprite objects backed by shared picture sources, all held in one lazily
 * filled Library. A request looks among the sprites already made, then in the JSON catalogue, then
 * for an SVG file of that name, and stores what it finds. Sets hold names and resolve them to
 * pointers on demand, again after a sprite has been stored. Replaced sprites and in-memory sources
 * are retired, not deleted, which keeps handed-out pointers valid until Reset.
 */
#include "engine/render/Sprites.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSource.h"

namespace vex {
namespace {

// A ppu of 0 means the entry gave none; Get then uses the catalogue-wide value.
struct CatalogueEntry {
    std::string file;
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 0;
    SliceBorder border{};
    Rect region{};
};

// The resolved pointers are current only while isResolved is true, since storing a sprite can
// retire one of them.
struct SetEntry {
    std::vector<std::string> names;
    std::vector<Sprite*> resolved;
    bool isResolved = false;
};

// The unique_ptr values keep sprites and sources at fixed addresses while the maps grow, and
// std::less<> lets a string_view be looked up without building a string.
struct Library {
    bool catalogueTried = false;
    std::string spritesDir;
    float pixelsPerUnit = 100;
    std::map<std::string, CatalogueEntry, std::less<>> catalogue;
    std::map<std::string, SetEntry, std::less<>> sets;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<SpriteSource>, std::less<>> sources;  // by path or label
    std::set<std::string, std::less<>> warned[3];  // by WarnKind
    std::vector<std::unique_ptr<SpriteSource>> retired;  // replaced in-memory sources, kept for live pointers
    std::vector<std::unique_ptr<Sprite>> retiredSprites;
};

Library& Lib() {
    static Library lib;
    return lib;
}

// kWarnKinds is the count and must stay last; a new kind also needs a text in kWhat and a larger
// Library::warned.
enum WarnKind { kNotFound, kUnreadable, kNoSet, kWarnKinds };

// Logs "<what>: <name>" the first time only; a repeated miss allocates nothing.
void WarnOnce(WarnKind kind, std::string_view name) {
    static const char* const kWhat[kWarnKinds] = {"Sprite not found: ", "Sprite picture unreadable: ",
                                                  "Sprite set not found: "};
    auto& seen = Lib().warned[kind];
    if (seen.find(name) != seen.end()) return;
    seen.emplace(name);
    Log::Warning(kWhat[kind] + std::string(name));
}

// Text that is not a JSON object returns false with the old catalogue untouched. Sprites already
// made survive a reload, and Get goes on returning them. A value of the wrong type, such as a
// string inside pivot, throws, so call this through ParseCatalogue.
bool ParseCatalogueUnchecked(std::string_view text, const std::string& dir) {
    auto& lib = Lib();
    std::string error;
    std::optional<nlohmann::ordered_json> parsed = Json::Parse(text, &error);
    if (!parsed || !parsed->is_object()) {
        Log::Error("The sprite catalogue cannot be parsed" + (error.empty() ? std::string() : " (" + error + ")"));
        return false;
    }
    const nlohmann::ordered_json& doc = *parsed;
    lib.catalogue.clear();
    lib.sets.clear();
    lib.spritesDir = dir;
    lib.pixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
    // Zero or a negative number falls back to 100.
    if (!(lib.pixelsPerUnit > 0)) lib.pixelsPerUnit = 100;
    if (auto it = doc.find("sprites"); it != doc.end() && it->is_object()) {
        for (auto& [name, v] : it->items()) {
            if (!v.is_object() || !v.contains("file") || !v["file"].is_string()) {
                Log::Warning("Sprite catalogue entry without a file: " + name);
                continue;
            }
            CatalogueEntry e;
            e.file = v["file"].get<std::string>();
            // An optional field of the wrong shape keeps its default: a pivot of three numbers
            // stays at 0.5, 0.5.
            if (auto p = v.find("pivot"); p != v.end() && p->is_array() && p->size() == 2)
                e.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            if (auto p = v.find("ppu"); p != v.end() && p->is_number()) e.ppu = p->get<float>();
            if (auto b = v.find("border"); b != v.end() && b->is_array() && b->size() == 4)
                e.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
            if (auto r = v.find("region"); r != v.end() && r->is_array() && r->size() == 4)
                e.region = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
            lib.catalogue[name] = std::move(e);
        }
    }
    if (auto it = doc.find("sets"); it != doc.end() && it->is_object()) {
        for (auto& [name, v] : it->items()) {
            if (!v.is_array()) continue;
            SetEntry s;
            for (auto& n : v)
                if (n.is_string()) s.names.push_back(n.get<std::string>());
            lib.sets[name] = std::move(s);
        }
    }
    return true;
}

// Turns the exceptions of the JSON library into a logged failure. The old catalogue is cleared by
// then, and entries read before the bad one stay.
bool ParseCatalogue(std::string_view text, const std::string& dir) {
    try {
        return ParseCatalogueUnchecked(text, dir);
    } catch (const std::exception& e) {
        Log::Error(std::string("The sprite catalogue has a malformed entry: ") + e.what());
        return false;
    }
}

void EnsureCatalogue() {
    auto& lib = Lib();
    if (lib.catalogueTried) return;
    // Set before any work, so a missing or broken catalogue is tried once, not on every request.
    lib.catalogueTried = true;
    const std::string path = Resources::PathOf("sprites/sprites.json");
    if (path.empty()) return;
    BoundedFile::Result read = BoundedFile::Read(path);
    if (read.outcome != BoundedFile::Outcome::Read) {
        Log::Warning("No sprite catalogue at " + path + (read.outcome == BoundedFile::Outcome::Absent ? "" : " (" + read.reason + ")"));
        // Recorded even without a catalogue, because Get needs the directory to find pictures by
        // file name.
        lib.spritesDir = std::filesystem::path(path).parent_path().string();
        return;
    }
    ParseCatalogue(read.text, std::filesystem::path(path).parent_path().string());
}

// Keyed by the path string, so sprites cut from one file share its textures. The picture is not
// read here; callers check EnsureSize.
SpriteSource* SourceForFile(const std::string& path) {
    auto& lib = Lib();
    auto it = lib.sources.find(path);
    if (it != lib.sources.end()) return it->second.get();
    auto src = std::make_unique<SpriteSource>(SpriteSource::FromFile(path));
    SpriteSource* raw = src.get();
    lib.sources.emplace(path, std::move(src));
    return raw;
}

Sprite* Store(std::string name, std::unique_ptr<Sprite> sprite) {
    auto& lib = Lib();
    Sprite* raw = sprite.get();
    auto it = lib.sprites.find(name);
    if (it != lib.sprites.end()) {
        lib.retiredSprites.push_back(std::move(it->second));
        it->second = std::move(sprite);
    } else {
        lib.sprites.emplace(std::move(name), std::move(sprite));
    }
    // A set may hold the sprite just replaced, or lack one that only now exists, so each is
    // resolved again on its next GetSet.
    for (auto& [n, s] : lib.sets) s.isResolved = false;
    return raw;
}

}  // namespace

float Sprites::defaultPixelsPerUnit() {
    EnsureCatalogue();
    return Lib().pixelsPerUnit;
}

Sprite* Sprites::Get(std::string_view name) {
    auto& lib = Lib();
    // Checked first, so a sprite added in code wins over a catalogue entry of the same name.
    if (auto it = lib.sprites.find(name); it != lib.sprites.end()) return it->second.get();
    EnsureCatalogue();
    std::string path;
    CatalogueEntry entry;
    if (auto it = lib.catalogue.find(name); it != lib.catalogue.end()) {
        entry = it->second;
        path = (std::filesystem::path(lib.spritesDir) / entry.file).string();
    } else if (!lib.spritesDir.empty() && Resources::IsValidName(name)) {
        std::filesystem::path guess = std::filesystem::path(lib.spritesDir) / (std::string(name) + ".svg");
        std::error_code ec;
        if (std::filesystem::is_regular_file(guess, ec)) path = guess.string();
    }
    // Only the warning is remembered, not the miss: a later call searches again and finds a sprite
    // added meanwhile.
    if (path.empty()) {
        WarnOnce(kNotFound, name);
        return nullptr;
    }
    SpriteSource* src = SourceForFile(path);
    if (!src->EnsureSize()) {
        WarnOnce(kUnreadable, name);
        return nullptr;
    }
    const float ppu = entry.ppu > 0 ? entry.ppu : lib.pixelsPerUnit;
    return Store(std::string(name),
                 std::make_unique<Sprite>(std::string(name), src, entry.region, entry.pivot, ppu, entry.border));
}

// Opens no picture, so true for a catalogue entry does not promise that Get can read its file.
bool Sprites::Has(std::string_view name) {
    auto& lib = Lib();
    if (lib.sprites.count(name)) return true;
    EnsureCatalogue();
    return lib.catalogue.count(name) > 0;
}

// Members that Get cannot supply are left out: three names with one missing give two sprites. The
// reference points into the library, so a later GetSet may rebuild the vector in place, and a
// catalogue load or Reset ends it.
const std::vector<Sprite*>& Sprites::GetSet(std::string_view name) {
    static const std::vector<Sprite*> kEmpty;
    auto& lib = Lib();
    EnsureCatalogue();
    auto it = lib.sets.find(name);
    if (it == lib.sets.end()) {
        WarnOnce(kNoSet, name);
        return kEmpty;
    }
    SetEntry& s = it->second;
    if (!s.isResolved) {
        s.resolved.clear();
        for (auto& n : s.names)
            if (Sprite* sp = Get(n)) s.resolved.push_back(sp);
        // Resolving may have added sprites (which marks sets stale); this one is current now.
        s.isResolved = true;
    }
    return s.resolved;
}

Sprite* Sprites::AddSvg(std::string name, std::string svg, Vector2 pivot, float pixelsPerUnit, SliceBorder border) {
    auto& lib = Lib();
    // The prefix keeps in-memory names apart from file paths, which share this map.
    const std::string key = "mem:" + name;
    auto src = std::make_unique<SpriteSource>(SpriteSource::FromSvgText(name, std::move(svg)));
    SpriteSource* raw = src.get();
    if (auto it = lib.sources.find(key); it != lib.sources.end()) {
        // Sprites made earlier still point at the old source, so it has to outlive its
        // replacement.
        lib.retired.push_back(std::move(it->second));
        it->second = std::move(src);
    } else {
        lib.sources.emplace(key, std::move(src));
    }
    // On failure nothing is stored, and an earlier sprite of this name stays, using the retired
    // source.
    if (!raw->EnsureSize()) return nullptr;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : defaultPixelsPerUnit();
    return Store(name, std::make_unique<Sprite>(name, raw, Rect{}, pivot, ppu, border));
}

Sprite* Sprites::AddFile(std::string name, std::string path, Vector2 pivot, float pixelsPerUnit, SliceBorder border) {
    SpriteSource* src = SourceForFile(path);
    if (!src->EnsureSize()) return nullptr;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : defaultPixelsPerUnit();
    return Store(name, std::make_unique<Sprite>(name, src, Rect{}, pivot, ppu, border));
}

void Sprites::AddSet(std::string name, std::vector<std::string> members) {
    // Loading the catalogue clears the sets, so it must happen before this one is added.
    EnsureCatalogue();
    SetEntry s;
    s.names = std::move(members);
    Lib().sets[std::move(name)] = std::move(s);
}

bool Sprites::LoadCatalogue(const std::string& jsonPath, const std::string& spritesDir) {
    BoundedFile::Result read = BoundedFile::Read(jsonPath);
    if (read.outcome != BoundedFile::Outcome::Read) {
        Log::Error("Cannot read the sprite catalogue " + jsonPath + ": " + read.reason);
        return false;
    }
    return LoadCatalogueText(read.text, spritesDir);
}

bool Sprites::LoadCatalogueText(std::string_view json, const std::string& spritesDir) {
    // Marked even when parsing fails, so a later request does not load the default catalogue over
    // this one.
    Lib().catalogueTried = true;
    return ParseCatalogue(json, spritesDir);
}

void Sprites::ReleaseTextures(RenderBackend& backend) {
    auto& lib = Lib();
    for (auto& [k, s] : lib.sources) s->ReleaseTextures(backend);
    // Retired sources may still hold textures made while they were in use.
    for (auto& s : lib.retired) s->ReleaseTextures(backend);
}

// Ends the life of every sprite handed out. No backend is passed here, so call ReleaseTextures
// first, while the sources still know their textures.
void Sprites::Reset() { Lib() = Library{}; }

}  // namespace vex
