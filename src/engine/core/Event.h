#pragma once
// Event<Args...>: a multicast callback list (the Observer pattern). Connect returns a
// Connection; disconnecting, even from inside a dispatch, is safe: a removed listener is
// never called again, and listeners added during a dispatch are first called by the next one.
// Dispatching allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vex {

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<void> state, std::function<void(uint64_t)> remover, uint64_t id)
        : state_(std::move(state)), remover_(std::move(remover)), id_(id) {}
    // Removes the listener (no-op when already removed or the event is gone).
    void Disconnect() {
        if (!state_.expired() && remover_) remover_(id_);
        remover_ = nullptr;
        state_.reset();
    }
    bool connected() const { return !state_.expired() && remover_ != nullptr; }

private:
    std::weak_ptr<void> state_;
    std::function<void(uint64_t)> remover_;
    uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Connect(Handler handler) {
        uint64_t id = ++state_->nextId;
        state_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler)}));
        std::weak_ptr<State> weak = state_;
        return Connection(
            std::weak_ptr<void>(std::static_pointer_cast<void>(state_)),
            [weak](uint64_t slotId) {
                if (auto s = weak.lock()) s->Remove(slotId);
            },
            id);
    }
    void Disconnect(Connection& c) { c.Disconnect(); }

    void Invoke(Args... args) {
        std::shared_ptr<State> keep = state_;  // a listener may destroy the event's owner
        auto& s = *keep;
        ++s.depth;
        std::size_t n = s.slots.size();
        for (std::size_t i = 0; i < n && i < s.slots.size(); ++i) {
            // Slots live behind pointers, so one added during this call cannot move the running one.
            Slot* slot = s.slots[i].get();
            if (slot->id != 0) slot->fn(args...);
        }
        if (--s.depth == 0 && s.dirty) s.Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    bool HasListeners() const {
        for (auto& slot : state_->slots)
            if (slot->id != 0) return true;
        return false;
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& slot : state_->slots) n += slot->id != 0;
        return n;
    }
    // Removes every listener.
    void Clear() {
        for (auto& slot : state_->slots) slot->id = 0;
        state_->dirty = true;
        if (state_->depth == 0) state_->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 0;
        int depth = 0;
        bool dirty = false;
        void Remove(uint64_t id) {
            for (auto& slot : slots)
                if (slot->id == id) { slot->id = 0; dirty = true; }
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& sl) { return sl->id == 0; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace vex
