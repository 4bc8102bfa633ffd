#include "startup/MsgBoxKu.h"

#include "app/AppContext.h"
#include "net/Text1252.h"

#include <QApplication>
#include <QMessageBox>

namespace MsgBoxKu {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QWidget* chooseOwner(AppContext& ctx)
{
    if (ctx.tableWindow && ctx.tableWindow->isVisible())
        return ctx.tableWindow;
    if (ctx.loginWindow && ctx.loginWindow->isVisible())
        return ctx.loginWindow;
    return QApplication::activeWindow();
}

int showReal(const BoxRequest& r)
{
    QMessageBox box(iconOf(r.style), fromWire(r.title), fromWire(r.text), QMessageBox::NoButton, r.owner);
    switch (r.style & 0x7) {
    case 4:
        box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case 5:
        box.addButton(QMessageBox::Retry);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Retry);
        break;
    default:
        box.addButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ResultYes;
    case QMessageBox::No:
        return ResultNo;
    case QMessageBox::Retry:
        return ResultRetry;
    case QMessageBox::Cancel:
        return ResultCancel;
    default:
        return ResultOk;
    }
}

} // namespace

int ShowBox(AppContext& ctx, const std::string& text, int style, const std::string& title)
{
    BoxRequest request{text, style, title.empty() ? std::string("Kelvira") : title, chooseOwner(ctx)};
    if (ctx.boxPresenter)
        return ctx.boxPresenter(request);
    return showReal(request);
}

} // namespace MsgBoxKu
