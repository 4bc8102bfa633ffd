#pragma once
// The login window's pictures: the background and the looks of its three picture buttons,
// from the generated artwork, drawn plainly while a picture is missing.

#include <QPixmap>
#include <QSize>

namespace LoginLooks {

enum Button
{
    Login,  // looks 0 normal, 1 highlighted, 2 disabled
    Daftar, // looks 0 to 2
    Batal   // looks 0 and 1
};

QPixmap background(const QSize& size);
QPixmap buttonPicture(Button which, int look);

} // namespace LoginLooks
