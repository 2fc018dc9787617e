#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace core {

// The calls sent and not yet heard back from, for a screen's busy() or a busy indicator. Each call's
// answer is wrapped by track(): the call counts as out until its answer is told, or until the answer
// is dropped untold (its call deleted, the chain given up, a newer read answered in its place), so that
// nothing stays busy after a failure, whatever order the calls end in.
class CallsOut {
public:
    // When a tracked call counts in: before its answer runs, so that what the answer does (a second Save,
    // the header laid out again) sees the screen idle; or after, so that a read the answer starts is out
    // before this one ends, and a busy indicator never drops in between.
    enum class End { BeforeAnswer, AfterAnswer };

    // changed: told whenever a call goes out or ends.
    explicit CallsOut(std::function<void()> changed = {}) : m_state(std::make_shared<State>(std::move(changed))) {}

    bool any() const { return m_state->out > 0; }

    // The answer to a call going out now.
    template <typename Answer> auto track(Answer answered, End end = End::BeforeAnswer) {
        auto call = std::make_shared<Call>(m_state);
        return [call, end, answered = std::move(answered)](auto&&... args) mutable {
            const std::shared_ptr<Call> held = call; // the answer may delete this wrapper
            if (end == End::BeforeAnswer)
                held->end();
            if constexpr (requires { static_cast<bool>(answered); }) {
                if (!static_cast<bool>(answered))
                    return held->end();
            }
            answered(std::forward<decltype(args)>(args)...);
            held->end();
        };
    }

    // Counts none of the calls out now any more: their answers, when they come, end nothing.
    void forget() {
        auto changed = std::move(m_state->changed);
        m_state = std::make_shared<State>(std::move(changed));
        if (m_state->changed)
            m_state->changed();
    }

private:
    struct State {
        explicit State(std::function<void()> c) : changed(std::move(c)) {}
        int out = 0;
        std::function<void()> changed;
    };

    class Call {
    public:
        explicit Call(const std::shared_ptr<State>& state) : m_state(state) {
            ++state->out;
            if (state->changed)
                state->changed();
        }
        ~Call() { end(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        void end() {
            if (const auto state = m_state.lock()) {
                --state->out;
                m_state.reset();
                if (state->changed)
                    state->changed();
            }
            m_state.reset();
        }

    private:
        std::weak_ptr<State> m_state;
    };

    std::shared_ptr<State> m_state;
};

} // namespace core
