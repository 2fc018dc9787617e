#pragma once

#include <QString>

namespace platform {

// The three folders the client works in. Set once at start; tests point them into a temporary folder.
struct Paths {
    QString storage;   // the application storage folder, readable by its owner only
    QString documents; // Varnock_DOC in the user's documents folder; outlives a reinstallation
    QString install;   // the application's own files and templates: ../share/varnock from the executable

    // The folders of this installation, made where missing (storage with owner-only permissions).
    static Paths standard();
    // Folders under one root, for tests and the demo.
    static Paths under(const QString& root);

    QString inStorage(const QString& name) const;
    QString inDocuments(const QString& name) const;
    QString inInstall(const QString& name) const;

    // Creates the folders where they are missing; storage is made readable by its owner only.
    bool ensure() const;
};

} // namespace platform
