#pragma once
// Opens a web page or a document with the system's default program.

#include <QString>
#include <QUrl>

#include <optional>

namespace Global {

// What OpenDocument would hand to the desktop: an http or https address with a host, or an
// existing local file (a path or a file: address). Nothing for anything else.
std::optional<QUrl> documentAddress(const QString& target);

// Opens the target with the default program. Targets that documentAddress refuses are
// ignored without a word, and so is a desktop that cannot open the target.
void OpenDocument(const QString& target);

} // namespace Global
