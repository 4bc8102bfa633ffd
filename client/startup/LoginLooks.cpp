/*
 * Supplies the login window's background and button pictures, asking for the artwork first and
 * painting a substitute when that comes back null. Neither entry point keeps any state, so each
 * call looks its picture up again. The substitutes use fixed pixel positions that have to agree
 * with the control positions set in frmLogin::buildControls.
 */
#include "startup/LoginLooks.h"

#include "platform/FontMap.h"
#include "render/Pictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace LoginLooks {

namespace {

QPixmap fallbackBackground(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(30, 58, 100));
    bg.setColorAt(1, QColor(10, 20, 44));
    p.fillRect(pix.rect(), bg);
    p.setPen(QColor(232, 184, 56));
    // Drawn before a brush is set, so the gradient stays visible inside. The rectangle is one
    // pixel smaller because drawRect's pen reaches one pixel past the given width and height.
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    // Frames of the two boxes, their labels and the version band.
    p.setBrush(Qt::white);
    // Starts two pixels left of and above the text box that lies on it: frmLogin puts the user
    // name at 2670 / 15 = 178, 825 / 15 = 55.
    p.drawRect(QRect(176, 53, 154, 20));
    p.drawRect(QRect(176, 77, 146, 21));
    p.setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9, true));
    p.setPen(Qt::white);
    p.drawText(QRect(96, 53, 74, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Username"));
    p.drawText(QRect(96, 77, 74, 21), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Password"));
    p.fillRect(QRect(1, 158, size.width() - 2, size.height() - 159), QColor(72, 118, 163));
    p.setFont(platform::mappedFont(QStringLiteral("Times New Roman"), 16, true));
    p.setPen(QColor(255, 220, 110));
    p.drawText(QRect(14, 122, 160, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KELVIRA"));
    return pix;
}

QPixmap fallbackButton(const QString& caption, int w, int look)
{
    const int h = 24;
    QPixmap pix(w, h);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = look == 1   ? QColor(255, 220, 110)
                       : look == 2 ? QColor(150, 150, 156)
                                   : QColor(70, 130, 200);
    const QColor bottom = look == 1   ? QColor(214, 140, 20)
                          : look == 2 ? QColor(100, 100, 108)
                                      : QColor(24, 62, 120);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QColor(200, 220, 245));
    p.setBrush(g);
    // The half-pixel inset centres the one-pixel pen on the outer pixels, which keeps the
    // antialiased edge sharp and inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 7, 7);
    p.setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9, true));
    p.setPen(look == 1 ? QColor(60, 20, 0) : look == 2 ? QColor(200, 200, 204) : QColor(Qt::white));
    p.drawText(pix.rect(), Qt::AlignCenter, caption);
    return pix;
}

} // namespace

QPixmap background(const QSize& size)
{
    const QPixmap art = artPixmap(QStringLiteral(":/art/login_background.png"), qGuiApp->devicePixelRatio());
    if (!art.isNull())
        return art;
    return fallbackBackground(size);
}

QPixmap buttonPicture(Button which, int look)
{
    // The three tables are indexed by the Button value, so their order must follow the enum:
    // Daftar with look 2 gives ":/art/login_daftar_2.png".
    static constexpr const char* Names[] = {"login", "daftar", "batal"};
    static constexpr const char* Captions[] = {"Login", "Daftar", "Batal"};
    static constexpr int Widths[] = {60, 72, 60};
    const auto i = static_cast<size_t>(which);
    const QPixmap art =
        artPixmap(QStringLiteral(":/art/login_%1_%2.png").arg(QLatin1String(Names[i])).arg(look),
                  qGuiApp->devicePixelRatio());
    if (!art.isNull())
        return art;
    return fallbackButton(QLatin1String(Captions[i]), Widths[i], look);
}

} // namespace LoginLooks
