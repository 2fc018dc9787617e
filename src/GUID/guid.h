#pragma once

#include "core/clock.h"

#include <QString>

namespace guid {

// The id that names one installation of the client to the server.
class GUID {
public:
    GUID() = delete;

    // A new id: 36 characters, 32 upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined
    // by "-". Built from the time, a description of the runtime and device, a random number and a
    // count of the calls made in this run, so two calls in one millisecond still differ.
    static QString create();
    static QString create(const core::Clock& clock);

    // The id that a seed text gives: the first 32 digits of the SHA-1 of its characters' low bytes.
    static QString fromSeed(const QString& seed);

private:
    static inline quint64 s_calls = 0;
};

} // namespace guid
