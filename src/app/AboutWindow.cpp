// The About window, which also shows itself once as the start-up splash.
#include "app/AboutWindow.h"

#include "app/ShellOpen.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace torvale {
namespace {

const char* const WebPage = "http://www.example.org/torvale";
const char* const SuggestionPage = "http://www.example.org/torvale/ideas";
const char* const MailAddress = "torvale@example.org";

QPixmap SideImage() {
    QPixmap image(30, 146);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, 146);
    gradient.setColorAt(0, QColor(0, 90, 0));
    gradient.setColorAt(1, QColor(0, 200, 60));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::white);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.translate(21, 140);
    p.rotate(-90);
    p.drawText(0, 0, "TORVALE");
    return image;
}

QLabel* GreenLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("color: rgb(0, 128, 0);");
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget* owner, LinkOpener opener, int splashWaitedMs)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      opener_(opener ? std::move(opener) : LinkOpener(ShellOpen)) {
    setObjectName("Form4");
    setWindowTitle("About TORVALE");
    setFixedSize(266, 146);

    auto* image1 = new QLabel(this);
    image1->setObjectName("Image1");
    image1->setPixmap(SideImage());
    image1->setGeometry(0, 0, 30, 146);

    versionLabel = GreenLabel("TORVALE v0.11 (build 20090808)", this);
    webLink = new QLabel(WebPage, this);
    suggestionLink = new QLabel(SuggestionPage, this);
    mailLink = new QLabel(MailAddress, this);
    taglineLabel = GreenLabel("Ladder tools for small PLCs", this);
    okButton = new QPushButton("OK", this);
    const std::pair<QWidget*, const char*> names[] = {
        {versionLabel, "Label1"}, {webLink, "Label2"},      {suggestionLink, "Label3"},
        {mailLink, "Label4"},     {taglineLabel, "Label5"}, {okButton, "BitBtn1"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(name);
    okButton->setStyleSheet("color: rgb(0, 128, 0);");

    for (QLabel* link : {webLink, suggestionLink, mailLink}) {
        link->setStyleSheet("color: rgb(0, 0, 255); text-decoration: underline;");
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    auto* column = new QVBoxLayout;
    column->setContentsMargins(38, 8, 8, 8);
    column->setSpacing(3);
    for (QLabel* label : {versionLabel, webLink, suggestionLink, mailLink, taglineLabel})
        column->addWidget(label);
    column->addStretch();
    column->addWidget(okButton, 0, Qt::AlignRight);
    setLayout(column);

    connect(okButton, &QPushButton::clicked, this, &AboutWindow::Dismiss);

    showSplashTimer.setObjectName("Timer1");
    showSplashTimer.setInterval(std::max(0, 1000 - splashWaitedMs));
    showSplashTimer.setSingleShot(true);
    connect(&showSplashTimer, &QTimer::timeout, this, &AboutWindow::ShowSplash);
    closeSplashTimer.setObjectName("Timer2");
    closeSplashTimer.setInterval(1500);
    closeSplashTimer.setSingleShot(true);
    connect(&closeSplashTimer, &QTimer::timeout, this, &AboutWindow::CloseSplash);
    showSplashTimer.start();
}

void AboutWindow::Dismiss() {
    hide();
}

void AboutWindow::OpenLink(QLabel* label) {
    opener_(label->text());
}

void AboutWindow::ShowSplash() {
    showSplashTimer.stop();
    show();
    closeSplashTimer.start();
}

void AboutWindow::CloseSplash() {
    closeSplashTimer.stop();
    hide();
}

void AboutWindow::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->pos())) {
            OpenLink(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvale
