/*
 * Finds the sound library on disk and makes players from its factory function. createBackend() is
 * the way in: its first call runs load(), which walks folders() in order and keeps the first
 * factory it can resolve. The outcome, good or bad, stays in one process-wide state that later
 * calls reuse.
 */
#include "platform/AudioModule.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform::audiomodule {

namespace {

struct Loaded
{
    bool tried = false;
    AudioBackendFactory factory = nullptr;
    QStringList testFolders;
};

Loaded& loaded()
{
    static Loaded state;
    return state;
}

AudioBackendFactory load()
{
    const QString name = fileName();
    for (const QString& folder : folders()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: the sound system keeps threads of its own while the program runs.
        auto* library = new QLibrary(path);
        // resolve() loads the library if needed and gives null both when loading fails and when
        // the symbol is missing; either way the search goes on with the next folder.
        if (auto factory = reinterpret_cast<AudioBackendFactory>(library->resolve(AudioBackendFactoryName))) {
            qCDebug(lcPlatform) << "sound module" << path;
            return factory;
        }
        qCWarning(lcPlatform) << "sound module not usable:" << library->errorString();
        delete library;
    }
    qCWarning(lcPlatform) << "no sound module" << name << "in" << folders() << ": no sound";
    return nullptr;
}

} // namespace

QString fileName()
{
    return QStringLiteral("kelvira-audio.so");
}

QStringList folders()
{
    if (!loaded().testFolders.isEmpty())
        return loaded().testFolders;
    const QString own = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"));
    const QString installed = QStringLiteral(KELVIRA_INSTALLED_PROGRAM_DIR "/plugins");
    QStringList list{own};
    // A program running from the installed folder has both paths equal, and the folder is then
    // listed once.
    if (QDir(installed).absolutePath() != QDir(own).absolutePath())
        list << installed;
    return list;
}

std::unique_ptr<AudioBackend> createBackend()
{
    Loaded& state = loaded();
    if (!state.tried) {
        // Set before the search, so a failed one is not repeated: later calls find a null factory
        // and return null at once.
        state.tried = true;
        state.factory = load();
    }
    if (!state.factory)
        return nullptr;
    std::unique_ptr<AudioBackend> backend(state.factory(AudioBackendVersion));
    if (!backend)
        qCWarning(lcPlatform) << "the sound module is of another version: no sound";
    return backend;
}

void setFoldersForTesting(const QStringList& list)
{
    loaded() = Loaded{false, nullptr, list};
}

} // namespace platform::audiomodule
