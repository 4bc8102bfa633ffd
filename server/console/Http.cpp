/*
 * Reads form fields and cookies out of the raw request and headers out of a response. Nothing is
 * cached: each field lookup parses the body again.
 */
#include "console/Http.h"

namespace console {

namespace {

QUrlQuery formOf(const QByteArray& body)
{
    QByteArray form = body;
    // This must precede the percent-decoding: "a+b%2Bc" gives "a b+c".
    form.replace('+', ' '); // a literal "+" arrives as %2B
    return QUrlQuery(QString::fromUtf8(form));
}

} // namespace

QString Request::field(const QString& name) const
{
    return formOf(body).queryItemValue(name, QUrl::FullyDecoded);
}

bool Request::hasField(const QString& name) const
{
    return formOf(body).hasQueryItem(name);
}

QByteArray Request::cookieValue(const QByteArray& name) const
{
    for (const QByteArray& part : cookie.split(';')) {
        const QByteArray p = part.trimmed();
        const qsizetype eq = p.indexOf('=');
        // A part without a name is skipped, and only the first "=" splits, so a value may contain
        // more.
        if (eq > 0 && p.left(eq) == name)
            return p.mid(eq + 1);
    }
    return {};
}

Response Response::redirect(const QString& to)
{
    Response r;
    // 303 makes the browser fetch the target with GET, so a reload does not post the form again.
    r.status = 303;
    r.headers.emplace_back("Location", to.toUtf8());
    return r;
}

QByteArray Response::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

} // namespace console
