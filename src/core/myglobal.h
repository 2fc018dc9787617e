#pragma once

#include <QString>

#include <optional>

namespace core {

// What outlives a logout, which rebuilds the rest of a login's state.
class MyGlobal {
public:
    MyGlobal() = delete;

    // The login name as last typed on the login panel: unset until the first login attempt of this
    // run, never cleared while the client runs, never stored.
    static inline std::optional<QString> myUserName;
};

} // namespace core
