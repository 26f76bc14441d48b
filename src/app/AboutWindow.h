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
    explicit AboutWindow(QWidget* owner, LinkOpener opener = {});

    QTimer showSplashTimer; // the splash shows after it, once
    QTimer closeSplashTimer; // the splash closes after it, once

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* BitBtn1;

    void Dismiss();
    void OpenLink(QLabel* label);
    void ShowSplash();
    void CloseSplash();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkOpener opener_;
};

} // namespace torvale
