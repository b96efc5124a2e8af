/*
 * Turns a reminder's delay into an absolute fire time and keeps the reminders by identifier, in a
 * JSON file or in memory. Send, in the base class, adds the delay to the clock's time and passes
 * the entry to the subclass's Schedule. The desktop subclass holds no schedule between calls: Load
 * reads and filters the file, Replace or Remove edits the list, and Store writes it back whole.
 * Reading is strict, and one bad entry makes the whole text unusable.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"
#include "engine/services/TimeService.h"

namespace vex {
namespace {

// Longest wait a reminder may be given: about ten years (keeps the fire time far from
// overflowing whatever the caller passes).
constexpr std::int64_t kMaxDelaySeconds = 10LL * 366 * 24 * 3600;
// Most reminders a schedule holds; a file with more is not one of ours.
constexpr std::size_t kMaxEntries = 256;

std::unique_ptr<LocalNotifications>& Slot() {
    static std::unique_ptr<LocalNotifications> s = std::make_unique<DesktopLocalNotifications>();
    return s;
}

struct IconName {
    NotificationIcon icon;
    const char* name;
};
// Both lookups walk this table, so an icon added to the enum needs a row here; without one it
// would be written as "bell" and read back as Bell.
constexpr IconName kIcons[] = {
    {NotificationIcon::Bell, "bell"},
    {NotificationIcon::Heart, "heart"},
    {NotificationIcon::Star, "star"},
    {NotificationIcon::Clock, "clock"},
};

// Puts entry in the schedule, in the place of one with the same identifier, else at the end.
void Replace(std::vector<ScheduledNotification>& schedule, const ScheduledNotification& entry) {
    for (ScheduledNotification& e : schedule)
        if (e.notification.identifier == entry.notification.identifier) {
            e = entry;
            return;
        }
    schedule.push_back(entry);
}

void Remove(std::vector<ScheduledNotification>& schedule, int identifier) {
    std::erase_if(schedule, [identifier](const ScheduledNotification& e) { return e.notification.identifier == identifier; });
}

bool ReadColor(const nlohmann::ordered_json& j, Color& out) {
    if (!j.is_array() || j.size() != 4) return false;
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        if (!std::isfinite(v) || v < 0 || v > 1) return false;
        c[i] = static_cast<float>(v);
    }
    // out is set only once all four parts have passed, so a refused color leaves it as it was.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadString(const nlohmann::ordered_json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const nlohmann::ordered_json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

// Each field that Write puts out is required, and one missing or wrongly typed value refuses the
// entry. The delay is not in the file, so delaySeconds stays 0 in what is read back.
std::optional<ScheduledNotification> ReadEntry(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    ScheduledNotification e;
    LocalNotification& n = e.notification;
    auto id = j.find("identifier");
    if (id == j.end() || !id->is_number_integer()) return std::nullopt;
    // Read as 64 bits and checked before the cast: 4294967297 is refused, where plain narrowing
    // would turn it into 1 and perhaps clash with another reminder.
    const std::int64_t identifier = id->get<std::int64_t>();
    if (identifier < INT32_MIN || identifier > INT32_MAX) return std::nullopt;
    n.identifier = static_cast<int>(identifier);
    std::string fireTime, icon;
    if (!ReadString(j, "fireTime", fireTime)) return std::nullopt;
    std::optional<std::int64_t> when = ParseUtcIso(fireTime);
    if (!when) return std::nullopt;
    e.fireTime = *when;
    if (!ReadString(j, "title", n.title) || !ReadString(j, "message", n.message) || !ReadString(j, "ticker", n.ticker) ||
        !ReadBool(j, "sound", n.sound) || !ReadBool(j, "vibration", n.vibration) || !ReadBool(j, "lights", n.lights) ||
        !ReadString(j, "smallIcon", icon) || !ReadString(j, "largeIcon", n.largeIcon))
        return std::nullopt;
    std::optional<NotificationIcon> small = NotificationIconFromName(icon);
    if (!small) return std::nullopt;
    n.smallIcon = *small;
    auto color = j.find("smallIconColor");
    if (color == j.end() || !ReadColor(*color, n.smallIconColor)) return std::nullopt;
    return e;
}

}  // namespace

std::string_view NotificationIconName(NotificationIcon icon) {
    for (const IconName& i : kIcons)
        if (i.icon == icon) return i.name;
    return "bell";
}

std::optional<NotificationIcon> NotificationIconFromName(std::string_view name) {
    for (const IconName& i : kIcons)
        if (name == i.name) return i.icon;
    return std::nullopt;
}

// ---- LocalNotifications ----

int LocalNotifications::Send(const LocalNotification& notification) {
    ScheduledNotification entry;
    entry.notification = notification;
    // A delay of -5 becomes 0, and one above 316224000 seconds is cut to that. The entry keeps the
    // clamped delay, so it agrees with fireTime.
    const std::int64_t delay = std::clamp<std::int64_t>(notification.delaySeconds, 0, kMaxDelaySeconds);
    entry.notification.delaySeconds = delay;
    entry.fireTime = Now() + delay;
    Schedule(entry);
    return notification.identifier;
}

void LocalNotifications::SetClock(Clock clock) { clock_ = std::move(clock); }

std::int64_t LocalNotifications::Now() const { return clock_ ? clock_() : SystemNow(); }

std::int64_t LocalNotifications::SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalNotifications& LocalNotifications::Get() { return *Slot(); }

void LocalNotifications::Set(std::unique_ptr<LocalNotifications> service) {
    // The clock is held by each service object, so one set on the old service does not carry over
    // to its replacement.
    Slot() = service ? std::move(service) : std::make_unique<DesktopLocalNotifications>();
}

// ---- DesktopLocalNotifications ----

std::string DesktopLocalNotifications::Write(const std::vector<ScheduledNotification>& entries) {
    // Made an array explicitly, since an empty schedule would otherwise be written as null, which
    // Read refuses.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ScheduledNotification& e : entries) {
        const LocalNotification& n = e.notification;
        nlohmann::ordered_json j;
        j["identifier"] = n.identifier;
        j["fireTime"] = FormatUtcIso(e.fireTime);
        j["title"] = n.title;
        j["message"] = n.message;
        j["ticker"] = n.ticker;
        j["sound"] = n.sound;
        j["vibration"] = n.vibration;
        j["lights"] = n.lights;
        j["smallIcon"] = std::string(NotificationIconName(n.smallIcon));
        j["smallIconColor"] = {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a};
        j["largeIcon"] = n.largeIcon;
        list.push_back(std::move(j));
    }
    nlohmann::ordered_json doc;
    doc["notifications"] = std::move(list);
    return Json::DumpPretty(doc);
}

std::optional<std::vector<ScheduledNotification>> DesktopLocalNotifications::Read(std::string_view text) {
    std::optional<nlohmann::ordered_json> doc = Json::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto list = doc->find("notifications");
    if (list == doc->end() || !list->is_array() || list->size() > kMaxEntries) return std::nullopt;
    std::vector<ScheduledNotification> entries;
    for (const nlohmann::ordered_json& j : *list) {
        std::optional<ScheduledNotification> e = ReadEntry(j);
        if (!e) return std::nullopt;
        // Keeps identifiers unique: entries numbered 1, 2, 1 give two reminders, with the third
        // one's content in first place.
        Replace(entries, *e);
    }
    return entries;
}

// No text gives an empty list that is not stale, an unreadable schedule gives an empty list that
// is stale, and a good one gives the reminders still to come, stale when some had fired.
std::vector<ScheduledNotification> DesktopLocalNotifications::Load(bool* stale) {
    if (stale) *stale = false;
    std::optional<std::string> text = FileStore::ReadText(kFileName);
    if (!text) return {};
    std::optional<std::vector<ScheduledNotification>> entries = Read(*text);
    if (!entries) {
        Log::Warning(std::string(kFileName) + " is not a reminder schedule; it is treated as empty and rewritten");
        if (stale) *stale = true;
        return {};
    }
    // One reading of the clock judges all entries alike. A time equal to now counts as passed: at
    // 100, an entry for 100 goes and one for 101 stays.
    const std::int64_t now = Now();
    const std::size_t before = entries->size();
    std::erase_if(*entries, [now](const ScheduledNotification& e) { return e.fireTime <= now; });
    if (stale) *stale = entries->size() != before;
    return *entries;
}

void DesktopLocalNotifications::Store(const std::vector<ScheduledNotification>& entries) {
    FileStore::WriteAtomic(kFileName, Write(entries));
}

void DesktopLocalNotifications::Schedule(const ScheduledNotification& entry) {
    // stale is not asked for, because the file is rewritten in any case.
    std::vector<ScheduledNotification> entries = Load();
    Replace(entries, entry);
    Store(entries);
}

void DesktopLocalNotifications::Cancel(int identifier) {
    // stale lets a cancel tidy the file too: with a fired reminder 1 stored, cancelling an absent
    // 7 still rewrites the file without 1.
    bool stale = false;
    std::vector<ScheduledNotification> entries = Load(&stale);
    const std::size_t before = entries.size();
    Remove(entries, identifier);
    // Cancelling what is not scheduled leaves a sound file (or no file) as it is.
    if (stale || entries.size() != before) Store(entries);
}

// This does not write: fired reminders are left out of the result but stay in the file until the
// next Schedule or Cancel.
std::vector<ScheduledNotification> DesktopLocalNotifications::Scheduled() { return Load(); }

// ---- RecordingLocalNotifications ----

void RecordingLocalNotifications::Schedule(const ScheduledNotification& entry) {
    // sent keeps both of two sends with one identifier, while schedule keeps the later. Unlike the
    // desktop schedule, this one drops nothing when its time passes.
    sent.push_back(entry);
    Replace(schedule, entry);
}

void RecordingLocalNotifications::Cancel(int identifier) {
    // Noted even when no reminder has this identifier.
    cancelled.push_back(identifier);
    Remove(schedule, identifier);
}

}  // namespace vex
