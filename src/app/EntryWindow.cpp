// The element entry window "CMD INPUT".
#include "app/EntryWindow.h"

#include "app/Latin1Validator.h"
#include "app/ToolPictures.h"
#include "editor/EditSteps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace torvale {

int EntryPictureFor(int kind) {
    switch (kind) {
    case KindContactNO:
        return PicContactNO;
    case KindContactNC:
        return PicContactNC;
    case KindContactRise:
        return PicContactRise;
    case KindContactFall:
        return PicContactFall;
    case KindOutCoil:
        return PicCoil;
    case KindFuncCoil:
        return PicFuncCoil;
    case KindCmpEq:
        return PicCmpEq;
    case KindCmpGt:
        return PicCmpGt;
    case KindCmpLt:
        return PicCmpLt;
    case KindCmpNe:
        return PicCmpNe;
    case KindCmpLe:
        return PicCmpLe;
    case KindCmpGe:
        return PicCmpGe;
    case KindWordBox:
        return PicWordBox;
    default:
        return -1;
    }
}

EntryWindow::EntryWindow(QWidget* owner, RowList& rows, EditorState& editor,
                         const ImageList& images, std::function<void(std::optional<Change>)> placed)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), rows_(rows),
      editor_(editor), images_(images), placed_(std::move(placed)) {
    setObjectName("Form2");
    setWindowTitle("CMD INPUT");
    setFixedSize(336, 49);
    move(415, 518);

    auto makeButton = [&](const char* name, int picture) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setIconSize(QSize(ImageSize, ImageSize));
        if (picture >= 0) button->setIcon(images_.Icon(picture));
        return button;
    };
    kindPicture = makeButton("ToolButton1", -1);
    entryText = new QLineEdit(this);
    entryText->setObjectName("Edit1");
    entryText->setFixedWidth(262);
    entryText->setValidator(MakeLatin1Validator(entryText));
    QFont fixed("Liberation Mono");
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(12);
    entryText->setFont(fixed);
    placeButton = makeButton("ToolButton2", PicTick);
    cancelButton = makeButton("ToolButton3", PicCross);
    helpLine = new QLabel(HelpLineStart, this);
    helpLine->setObjectName("Panel1");
    helpLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    helpLine->setFrameShape(QFrame::Panel);
    helpLine->setFrameShadow(QFrame::Sunken);
    helpLine->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(1, 1, 1, 0);
    bar->setSpacing(1);
    bar->addWidget(kindPicture);
    bar->addWidget(entryText);
    bar->addWidget(placeButton);
    bar->addWidget(cancelButton);
    bar->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(helpLine);

    connect(entryText, &QLineEdit::textChanged, this, &EntryWindow::KeepUpperCase);
    connect(placeButton, &QToolButton::clicked, this, &EntryWindow::Place);
    connect(cancelButton, &QToolButton::clicked, this, &EntryWindow::Cancel);
    entryText->installEventFilter(this);
}

void EntryWindow::ShowPendingPicture() {
    const int picture = EntryPictureFor(editor_.PendingKind);
    if (picture >= 0) kindPicture->setIcon(images_.Icon(picture));
}

void EntryWindow::KeepUpperCase() {
    const std::string typed = entryText->text().toLatin1().toStdString();
    const std::string upper = UpperCaseEntry(typed);
    // Writing an unchanged text must not raise another change.
    if (upper != typed) {
        const QSignalBlocker quiet(entryText);
        entryText->setText(QString::fromLatin1(upper));
    }
    entryText->deselect();
    entryText->setCursorPosition(entryText->text().size());
}

void EntryWindow::ShowHelpFor(char typed) {
    if (auto help = HelpLineFor(typed)) helpLine->setText(QString::fromStdString(*help));
}

void EntryWindow::Place() {
    PlaceStep step = PlaceElementStep(rows_, editor_, entryText->text().toLatin1().toStdString());
    const PlaceResult& result = step.result;
    switch (result.outcome) {
    case PlaceOutcome::OnEndRow:
        return;
    case PlaceOutcome::NoToken:
    case PlaceOutcome::BadOperand:
        helpLine->setText(QString::fromStdString(result.helpLine));
        return;
    case PlaceOutcome::Done:
        break;
    }
    placed_(std::move(step.change));
    hide();
    entryText->clear();
}

void EntryWindow::Cancel() {
    hide();
}

void EntryWindow::ShowEntry() {
    show();
    raise();
    activateWindow();
    ShowPendingPicture();
    entryText->setFocus();
}

void EntryWindow::ReEditCursorCell() {
    const auto text = ReEditText(rows_, editor_);
    if (!text) return;
    entryText->setText(QString::fromLatin1(*text));
    ShowEntry();
}

bool EntryWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) ShowPendingPicture();
    return QWidget::event(event);
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entryText && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!entryText->text().isEmpty()) Place();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1) ShowHelpFor(text.at(0).toLatin1());
    } else if (watched == helpLine && event->type() == QEvent::MouseButtonPress) {
        // The window follows the mouse until the button is released.
        if (QWindow* window = windowHandle()) window->startSystemMove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace torvale
