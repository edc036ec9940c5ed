#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Multicast callback. Handlers bound to (object, member function) can be removed by that same
// identity, lambdas by the id Add returned or by their owner. Invoking an event with no handlers
// does nothing; handlers added or removed while the event is raised take effect for the next raise.
template <typename... Args>
class Event {
public:
    using Id = unsigned long;

    template <class T>
    Id Add(T* object, void (T::*method)(Args...)) {
        Entry e = MakeEntry(object, method);
        e.fn = [object, method](Args... args) { (object->*method)(args...); };
        return Push(std::move(e));
    }
    // A free handler; `owner` (optional) lets RemoveOwner drop it together with its owner's others.
    Id Add(std::function<void(Args...)> fn, const void* owner = nullptr) {
        Entry e;
        e.owner = owner;
        e.fn = std::move(fn);
        return Push(std::move(e));
    }

    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        const Entry key = MakeEntry(object, method);
        // Like a delegate's -=: the last matching subscription goes.
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->owner == key.owner && it->hasMethod && it->method == key.method) {
                Erase(it->id);
                return;
            }
        }
    }
    void Remove(Id id) { Erase(id); }
    void RemoveOwner(const void* owner) {
        std::erase_if(m_entries, [&](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { m_entries.clear(); }

    bool HasHandlers() const { return !m_entries.empty(); }
    size_t Count() const { return m_entries.size(); }

    void Invoke(Args... args) const {
        if (m_entries.empty()) return;
        // Snapshot so handlers may add or remove subscriptions while being called.
        std::vector<std::function<void(Args...)>> calls;
        calls.reserve(m_entries.size());
        for (const Entry& e : m_entries) calls.push_back(e.fn);
        for (auto& f : calls) f(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Id id = 0;
        const void* owner = nullptr;
        bool hasMethod = false;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::function<void(Args...)> fn;
    };

    template <class T, class M>
    static Entry MakeEntry(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Entry e;
        e.owner = object;
        e.hasMethod = true;
        std::memcpy(e.method.data(), &method, sizeof(M));
        return e;
    }
    Id Push(Entry e) {
        e.id = ++m_nextId;
        m_entries.push_back(std::move(e));
        return m_nextId;
    }
    void Erase(Id id) {
        std::erase_if(m_entries, [&](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> m_entries;
    Id m_nextId = 0;
};

}  // namespace engine
