/*
 * Turns JSON text into an ordered document, merges the settings file with an optional overlay, and
 * writes documents back as text. Parse hands the text to the library's event parser, which calls a
 * Builder for values, keys and container boundaries; the Builder stops the parse by returning
 * false and leaves the reason in its error string. ReadSettings runs both of its sources through
 * Parse and treats either one as missing when it is unusable, so a bad overlay never costs the
 * caller the base settings. Each Parse call has its own Builder, so no state carries over between
 * documents.
 */
#include "engine/io/Json.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/BoundedFile.h"
#include "engine/io/Resources.h"

namespace vex {
namespace {

using ordered_json = nlohmann::ordered_json;

// Builds the document while the parser reads it. Unlike nlohmann's own builder it appends
// object members without searching the object for a twin (a per-object index answers that),
// so a document of many keys costs linear time, and it refuses to nest deeper than
// Json::kMaxDepth, so no document can exhaust the stack of whoever walks it later.
// Repeated keys behave as in nlohmann: the last value wins, at the first key's place.
class Builder final : public nlohmann::json_sax<ordered_json> {
public:
    ordered_json root;
    std::string error;

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(ordered_json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(ordered_json::object()); }
    bool start_array(std::size_t) override { return Open(ordered_json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // The pointer leads into the parent container's own storage. It stays valid because a parent
    // receives no new element while its child is open; growth of the parent can only move children
    // that are already closed and off the stack.
    struct Open_ {
        ordered_json* value;
        std::unordered_map<std::string, std::size_t> index;  // objects only: key -> member position
    };

    // Places a finished or just-opened value where the parser is; returns where it lives.
    ordered_json* Place(ordered_json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Open_& top = stack_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<ordered_json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        using Members = ordered_json::object_t::Container;
        Members& members = top.value->get_ref<ordered_json::object_t&>();
        // The index takes a copy of the key, which leaves key_ whole for the append below. For
        // {"a":1,"b":2,"a":3} it records a at 0 and b at 1; the second a finds 0 and overwrites
        // there, giving {"a":3,"b":2}.
        auto [it, fresh] = top.index.try_emplace(key_, members.size());
        if (!fresh) {
            members[it->second].second = std::move(value);
            return &members[it->second].second;
        }
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    bool Put(ordered_json value) {
        Place(std::move(value));
        return true;
    }

    bool Open(ordered_json container) {
        // Checked before anything is placed: the 64th nested container finds 63 open and is
        // accepted, the 65th finds 64 and ends the parse.
        if (stack_.size() >= Json::kMaxDepth) {
            error = "the document is nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
            return false;
        }
        ordered_json* placed = Place(std::move(container));
        stack_.push_back(Open_{placed, {}});
        return true;
    }

    bool Close() {
        // The finished container already sits in its parent, so only the bookkeeping goes.
        stack_.pop_back();
        return true;
    }

    std::vector<Open_> stack_;
    // Holds the latest key until its value arrives; a container takes it on opening, so keys
    // nested inside may overwrite it.
    std::string key_;
};

}  // namespace

std::optional<nlohmann::ordered_json> Json::Parse(std::string_view text, std::string* error) {
    Builder builder;
    bool ok = false;
    try {
        ok = ordered_json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const ordered_json::exception& e) {
        builder.error = e.what();
        ok = false;
    }
    if (!ok) {
        if (error) *error = builder.error.empty() ? std::string("the text is not JSON") : builder.error;
        return std::nullopt;
    }
    // The move is explicit because root is a member of a local, which a plain return would copy.
    return std::move(builder.root);
}

// The merge is shallow: settings {"a":{"x":1,"y":2}} with overlay {"a":{"x":5}} yield
// {"a":{"x":5}}, without y.
std::optional<nlohmann::ordered_json> Json::ReadSettings(std::string_view reader) {
    const std::string who(reader);
    std::optional<nlohmann::ordered_json> settings;
    std::optional<std::string> text = Resources::LoadText("settings");
    if (text) {
        std::string error;
        settings = Parse(*text, &error);
        if (!settings || !settings->is_object()) {
            Log::Warning(who + ": the settings file is not a JSON object (" + error + ").");
            settings.reset();
        }
    }

    std::optional<nlohmann::ordered_json> overlay;
    const char* overlayPath = std::getenv(kSettingsOverlayEnv);
    // An empty variable counts as unset, with no warning.
    if (overlayPath && *overlayPath) {
        const std::string path(overlayPath);
        BoundedFile::Result read = BoundedFile::Read(path, kMaxSettingsOverlayBytes);
        std::string error;
        if (read.outcome == BoundedFile::Outcome::Read) {
            overlay = Parse(read.text, &error);
            if (overlay && !overlay->is_object()) {
                error = "not a JSON object";
                overlay.reset();
            }
        } else {
            error = read.reason;
        }
        if (!overlay)
            Log::Warning(who + ": the settings overlay " + kSettingsOverlayEnv + "=" + path + " is not used (" + error + ").");
    }

    if (!settings && !overlay) {
        // Silent when the file was there but rejected, since that was logged above.
        if (!text) Log::Warning(who + ": no settings file, so the built-in values apply.");
        return std::nullopt;
    }
    if (!settings) {
        if (!text) Log::Warning(who + ": no settings file, so only the overlay's values apply.");
        return overlay;
    }
    // Each key of the overlay replaces the whole value of its namesake, or joins at the end.
    if (overlay)
        for (auto& [key, value] : overlay->items()) (*settings)[key] = value;
    return settings;
}

std::string Json::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Json::DumpPretty(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Any value that is not an object is discarded first. A repeated key would leave two members, of
// which lookups find the first.
void Json::AppendMember(nlohmann::ordered_json& object, std::string key, nlohmann::ordered_json value) {
    if (!object.is_object()) object = nlohmann::ordered_json::object();
    using Members = nlohmann::ordered_json::object_t::Container;
    // Binding to the underlying container matters: the ordered map's own emplace searches for the
    // key, the vector's emplace_back does not.
    Members& members = object.get_ref<nlohmann::ordered_json::object_t&>();
    members.emplace_back(std::move(key), std::move(value));
}

}  // namespace vex
