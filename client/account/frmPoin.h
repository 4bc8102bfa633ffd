#pragma once
// The bonus credit window ("Transfer Orbita Credit"): asks for the bonus credit ("bnc:"), shows
// it, links to the promotion page and moves the whole credit into the balance ("tbc:").

#include <QWidget>

#include <string>

class ClientContext;
class ConnectionContext;
class QLabel;
class QPushButton;

class frmPoin : public QWidget
{
    Q_OBJECT
  public:
    // Opens a fresh window over the table window (disabled meanwhile) and asks for the credit.
    static frmPoin* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    // The context's open window, if any.
    static frmPoin* of(ClientContext& ctx);

    // "bnc": the bonus credit as digits.
    void bonusArrived(const std::string& credit);
    void cmdTransfer_Click();
    void cmdPetunjuk_Click();

    QLabel* lblWait;
    QLabel* lblBonusCredit;
    QPushButton* cmdTransfer;
    QPushButton* cmdPetunjuk;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmPoin(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);

    ClientContext& ctx_;
    ConnectionContext& connection_;
};
