#pragma once
// The program's forms in the order in which they were loaded. A form notes itself when it is
// created; any other top-level window is noted when it is first shown.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class ClientContext;

class LoadedForms : public QObject
{
    Q_OBJECT
  public:
    // The list of this context, created on first use (it lives as long as the context).
    static LoadedForms& of(ClientContext& ctx);

    // Records a form; a form already on the list keeps its place.
    void note(QWidget* form);

    // The forms still alive, oldest first.
    std::vector<QWidget*> inLoadOrder() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit LoadedForms(ClientContext& ctx);
    std::vector<QPointer<QWidget>> forms_;
};
