/*
 * Keeps a list of the program's windows in the order they were noted. Entries come from direct
 * calls to note, from the windows visible at construction and from an event filter on the
 * application that watches for Show events. The list holds guarded pointers and owns no form.
 */
#include "startup/LoadedForms.h"

#include "context/ClientContext.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace {

// Forms are ordinary windows and dialogs; message boxes, menus and tips are not.
bool isForm(const QWidget* w)
{
    if (!w->isWindow() || qobject_cast<const QMessageBox*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

LoadedForms::LoadedForms(ClientContext& ctx) : QObject(ctx.helpers())
{
    setObjectName(QStringLiteral("LoadedForms"));
    // Windows that were shown before the list existed come first, in no particular order.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && isForm(w))
            note(w);
    qApp->installEventFilter(this);
}

LoadedForms& LoadedForms::of(ClientContext& ctx)
{
    if (LoadedForms* existing = ctx.find<LoadedForms>())
        return *existing;
    // The constructor makes ctx.helpers() the parent, and that parent deletes the object.
    return *new LoadedForms(ctx);
}

void LoadedForms::note(QWidget* form)
{
    if (!form)
        return;
    for (const QPointer<QWidget>& f : forms_)
        if (f == form)
            return;
    // Entries of destroyed forms turn null by themselves and are removed when a new form is added;
    // until then inLoadOrder skips them.
    std::erase_if(forms_, [](const QPointer<QWidget>& f) { return f.isNull(); });
    forms_.emplace_back(form);
}

std::vector<QWidget*> LoadedForms::inLoadOrder() const
{
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& f : forms_)
        if (f)
            out.push_back(f.data());
    return out;
}

bool LoadedForms::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (isForm(w))
            note(w);
    }
    // false lets the event travel on to its receiver; this filter just watches.
    return false;
}
