// The About window, which also shows itself once as the start-up splash.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace torvale {

class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    using LinkOpener = std::function<void(const QString& caption)>;

    // The opener receives a clicked link label's caption; by default ShellOpen.
    // The splash shows a second after the window is made, less the time the
    // session waited already before making it.
    explicit AboutWindow(QWidget* owner, LinkOpener opener = {}, int splashWaitedMs = 0);

    QTimer showSplashTimer;  // Timer1: the splash shows after it, once
    QTimer closeSplashTimer; // Timer2: the splash closes after it, once

    void Dismiss();               // "BitBtn1", the OK button
    void OpenLink(QLabel* label); // a click on a link label hands over its caption
    void ShowSplash();
    void CloseSplash();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Widgets; the comment gives each one's object name.
    QLabel* versionLabel;   // Label1
    QLabel* webLink;        // Label2
    QLabel* suggestionLink; // Label3
    QLabel* mailLink;       // Label4
    QLabel* taglineLabel;   // Label5
    QPushButton* okButton;  // BitBtn1

    LinkOpener opener_;
};

} // namespace torvale
