#pragma once

#include <memory>
#include <utility>

namespace editing {

// The calls a screen has sent and not yet heard back from, for its busy(). Each call's answer is
// wrapped by track(): the call counts as out until its answer is told, or until the answer is dropped
// untold (its call deleted, the chain given up), so that the screen never stays busy after a failure.
class CallsOut {
public:
    bool any() const { return *m_out > 0; }

    // The answer to a call going out now. The call is counted in before `answered` runs, so that what
    // the answer does (a second Save, the header laid out again) sees the screen idle.
    template <typename Answer> auto track(Answer answered) {
        auto call = std::make_shared<Call>(m_out);
        return [call, answered = std::move(answered)](auto&&... args) mutable {
            call->end();
            if constexpr (requires { static_cast<bool>(answered); }) {
                if (!static_cast<bool>(answered))
                    return;
            }
            answered(std::forward<decltype(args)>(args)...);
        };
    }

private:
    class Call {
    public:
        explicit Call(const std::shared_ptr<int>& out) : m_out(out) { ++*out; }
        ~Call() { end(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        void end() {
            if (const auto out = m_out.lock())
                --*out;
            m_out.reset();
        }

    private:
        std::weak_ptr<int> m_out;
    };

    std::shared_ptr<int> m_out = std::make_shared<int>(0);
};

} // namespace editing
