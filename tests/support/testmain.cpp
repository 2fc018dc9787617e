#include "core/clock.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Qt keeps the recognizer of a kinetic scroll gesture for the whole process and never frees it; that
// one allocation is not a leak of the client's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScroller::grabGesture\n";
}

// Every test binary runs as a real Qt application, offscreen, in test-mode storage so that
// no file of a real installation is touched.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock"));
    // Left alone, the clock that taps are told apart by moves a second at each look, so that every press
    // of a test is a deliberate one rather than the second half of a double tap.
    qint64 tapMs = 0;
    core::setTapClock([&tapMs] { return tapMs += 1000; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
