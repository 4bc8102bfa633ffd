#include "startup/MsgBoxKu.h"

#include "context/ClientContext.h"
#include "proto/Text1252.h"
#include "startup/LoadedForms.h"

#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>

#include <cmath>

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

bool isTableWindow(const ClientContext& ctx, const QWidget* w)
{
    return w == ctx.tableWindow.data() ||
           w->objectName().compare(QLatin1String("frmPlay"), Qt::CaseInsensitive) == 0;
}

// A message box that places itself over its owner once its final size is known. It is not a
// child of the owner: a form that closes while its box is open must not take the box with it.
class CentredBox : public QMessageBox
{
  public:
    explicit CentredBox(const BoxRequest& r)
        : QMessageBox(iconOf(r.style), fromWire(r.title), fromWire(r.text), QMessageBox::NoButton),
          owner_(r.owner)
    {
        // Texts come from the server and from players: shown as they are, never as markup.
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
    }

  protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // settles the box's size
        if (owner_ && owner_->isVisible())
            move(centredTopLeft(owner_->frameGeometry(), frameGeometry().size()));
    }

  private:
    QPointer<QWidget> owner_;
};

int showReal(const BoxRequest& r)
{
    CentredBox box(r);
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

QWidget* chooseOwner(ClientContext& ctx)
{
    QWidget* owner = nullptr;
    for (QWidget* form : LoadedForms::of(ctx).inLoadOrder())
        if (form->isVisible() && !isTableWindow(ctx, form))
            owner = form;
    return owner ? owner : ctx.tableWindow.data();
}

QPoint centredTopLeft(const QRect& owner, const QSize& boxSize)
{
    // owner left + owner width / 2 - box width / 2, likewise for the top.
    const double left = owner.left() + owner.width() / 2.0 - boxSize.width() / 2.0;
    const double top = owner.top() + owner.height() / 2.0 - boxSize.height() / 2.0;
    return {static_cast<int>(std::nearbyint(left)), static_cast<int>(std::nearbyint(top))};
}

int ShowBox(ClientContext& ctx, const std::string& text, int style, const std::string& title)
{
    BoxRequest request{text, style, title.empty() ? std::string("Kelvira") : title, chooseOwner(ctx)};

    // The table window must not cover the box.
    if (QWidget* table = ctx.tableWindow) {
        table->setWindowState(table->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        table->lower();
    }

    if (ctx.boxPresenter)
        return ctx.boxPresenter(request);
    return showReal(request);
}

int showPlainBox(ClientContext& ctx, const std::string& text, int style)
{
    const BoxRequest request{text, style, "Kelvira", nullptr};
    if (ctx.boxPresenter)
        return ctx.boxPresenter(request);
    return showReal(request);
}

} // namespace MsgBoxKu
