/*
 * Each subscription or removal builds a new handler vector and swaps it in, while a raise walks
 * the vector it held at its start. Member handlers are found again by target and method, free ones
 * by the token handed out for them.
 */
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// A multicast event. Handlers run synchronously in subscription order. The subscriber list is
// copy-on-write: a raise in progress keeps the list it started with, whatever its handlers
// subscribe or unsubscribe.
template <class... Args>
class Event {
public:
    using Token = unsigned long;

    template <class C>
    void Subscribe(C* target, void (C::*method)(Args...)) {
        // Only the raw pointer is captured, so the target must unsubscribe before it is destroyed.
        Add(Handler{target, KeyOf(method), [target, method](Args... a) { (target->*method)(a...); }, 0});
    }
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...)) {
        RemoveLast([&](const Handler& h) { return h.target == target && h.key == KeyOf(method); });
    }
    // A free handler; keep the token to unsubscribe.
    Token Subscribe(std::function<void(Args...)> fn) {
        // Tokens start at 1, apart from the 0 stored for member handlers.
        Token token = ++lastToken;
        Add(Handler{nullptr, {}, std::move(fn), token});
        return token;
    }
    void Unsubscribe(Token token) {
        RemoveLast([&](const Handler& h) { return h.token == token; });
    }

    void Invoke(Args... args) const {
        // This extra owner keeps the vector and the running closure alive even if a handler
        // unsubscribes itself or clears the event.
        auto snapshot = handlers;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h.fn(args...);
    }
    size_t Count() const { return handlers ? handlers->size() : 0; }
    void Clear() { handlers.reset(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Handler {
        const void* target;
        Key key;
        std::function<void(Args...)> fn;
        Token token;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        // Zero-filled so that keys of method pointers smaller than the array still compare equal
        // byte for byte.
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void Add(Handler h) {
        auto next =
            handlers ? std::make_shared<std::vector<Handler>>(*handlers) : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(h));
        handlers = std::move(next);
    }
    template <class Match>
    void RemoveLast(Match match) {
        if (!handlers) return;
        // Searches from the back: removing A from A, B, A leaves A, B. Without a match nothing is
        // copied.
        for (size_t i = handlers->size(); i-- > 0;) {
            if (match((*handlers)[i])) {
                auto next = std::make_shared<std::vector<Handler>>(*handlers);
                next->erase(next->begin() + static_cast<long>(i));
                handlers = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Handler>> handlers;
    Token lastToken = 0;
};
