/*
 * Decides whether a target is a web address or an existing file, and passes only such targets to
 * the default program.
 */
#include "startup/OpenDocument.h"

#include "platform/DefaultProgram.h"

#include <QFileInfo>

namespace Global {

namespace {

std::optional<QUrl> existingFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    // Folders fail this test as well as missing paths. A relative path is resolved against the
    // current directory below.
    if (!info.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

} // namespace

std::optional<QUrl> documentAddress(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (url.isValid() && scheme == QLatin1String("file"))
        return url.isLocalFile() ? existingFile(url.toLocalFile()) : std::nullopt;
    // Other schemes end up here too: "C:/a.pdf" parses with the scheme "c" but is really a path.
    return existingFile(text);
}

void OpenDocument(const QString& target)
{
    if (const std::optional<QUrl> address = documentAddress(target))
        platform::openWithDefaultProgram(*address);
}

} // namespace Global
