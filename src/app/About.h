// TForm4: the About window, which also shows itself once as the start-up splash.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace torvale {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QString& caption)>;

    // The opener receives a clicked link label's caption; by default ShellOpen.
    explicit TForm4(QWidget* owner, LinkOpener opener = {});

    QTimer Timer1; // the splash shows after it, once
    QTimer Timer2; // the splash closes after it, once

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* BitBtn1;

    void BitBtn1Click();
    void Label2Click(QLabel* label);
    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkOpener opener_;
};

} // namespace torvale
