// Linked into every test program (see velora_add_test): before main() runs, the program gets
// a fresh temporary HOME and XDG folders, removed again when it ends. So a test run from a
// debugger or an IDE never reads or writes the developer's own settings, keyring items or
// Documents folder, whatever environment it was started from. A program that aborts skips the
// removal: scripts/test points TMPDIR at a folder of its own, which it removes at its end.
// A test that starts itself as a child in a home folder it made sets VELORA_TEST_GIVEN_HOME=1
// for the child, which then keeps that folder.

#include "VLFreshHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct FreshHome
{
    QByteArray original = qgetenv("HOME");
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/velora-test-home.XXXXXX")};

    const bool given = qgetenv("VELORA_TEST_GIVEN_HOME") == "1";

    FreshHome()
    {
        if (given)
            return;
        if (!folder.isValid()) {
            std::fputs("velora tests: no temporary home folder could be made\n", stderr);
            std::abort();
        }
        const QString home = folder.path();
        const auto set = [&home](const char *name, const QString &relative) {
            const QString path = relative.isEmpty() ? home : home + relative;
            QDir().mkpath(path);
            qputenv(name, QFile::encodeName(path));
        };
        set("HOME", QString());
        set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
        set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
        set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
        set("XDG_STATE_HOME", QStringLiteral("/.local/state"));
        // The client's instance socket lies in the runtime folder: each program has its own, so
        // clients that tests start at the same time do not find each other.
        set("XDG_RUNTIME_DIR", QStringLiteral("/.runtime"));
        QFile::setPermissions(home + QStringLiteral("/.runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(home + QStringLiteral("/Documents"));
        // Folder names from a developer's user-dirs.dirs would point elsewhere: the fresh
        // home has none, so Documents is $HOME/Documents.
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
};

FreshHome &freshHome()
{
    static FreshHome home;
    return home;
}

// Runs before main(): static objects of the program's own files are made before it starts.
[[maybe_unused]] const bool madeAtStart = (freshHome(), true);

} // namespace

QString vlFreshHomePath()
{
    FreshHome &home = freshHome();
    return home.given ? QFile::decodeName(home.original) : home.folder.path();
}

QByteArray vlHomeBeforeTests()
{
    return freshHome().original;
}
