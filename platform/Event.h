// Multicast events raised synchronously. Handlers added during a raise are first called by the next
// raise; handlers removed during a raise are not called again, even later in the same raise.
// A handler added with an owner key replaces an earlier handler with the same key ("remove the same
// handler first, then add").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// Names one added handler, for removal.
struct EventConnection {
  uint64_t id = 0;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventConnection Add(Handler handler, const void* owner = nullptr) {
    if (owner) Remove(owner);
    uint64_t id = ++nextId_;
    slots_->push_back({id, owner, std::make_shared<Handler>(std::move(handler))});
    return EventConnection{id};
  }
  void Remove(const EventConnection& c) { RemoveIf([&](const Slot& s) { return s.id == c.id; }); }
  void Remove(const void* owner) {
    if (owner) RemoveIf([&](const Slot& s) { return s.owner == owner; });
  }
  void Clear() { RemoveIf([](const Slot&) { return true; }); }
  int Count() const {
    int n = 0;
    for (auto& s : *slots_) n += s.handler != nullptr;
    return n;
  }

  void Raise(Args... args) {
    auto snapshot = slots_;  // keeps the list alive if a handler replaces it
    size_t end = snapshot->size();
    ++raising_;
    for (size_t i = 0; i < end && i < snapshot->size(); ++i) {
      auto handler = (*snapshot)[i].handler;  // a copy, so removal during the call is safe
      if (handler) (*handler)(args...);
    }
    if (--raising_ == 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Slot {
    uint64_t id;
    const void* owner;
    std::shared_ptr<Handler> handler;
  };
  template <class Pred>
  void RemoveIf(Pred pred) {
    for (auto& s : *slots_)
      if (s.handler && pred(s)) s.handler.reset();
    if (raising_ == 0) Compact();
  }
  void Compact() {
    std::erase_if(*slots_, [](const Slot& s) { return s.handler == nullptr; });
  }

  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  uint64_t nextId_ = 0;
  int raising_ = 0;
};

}  // namespace eng
