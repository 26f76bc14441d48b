// The file dialogs and message boxes a command asks through, replaceable in tests.
#include "app/UserPrompts.h"

#include "app/MessageBox.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>

namespace torvale {
namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text);
}

std::optional<std::string> AskName(QWidget* parent, FileDialogMemory& dialog,
                                   QFileDialog::AcceptMode mode) {
    QFileDialog box(parent);
    box.setAcceptMode(mode);
    box.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    // The command asks its own overwrite question.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setNameFilter(Latin1(dialog.filter));
    if (!dialog.defaultSuffix.empty()) box.setDefaultSuffix(Latin1(dialog.defaultSuffix));
    if (!dialog.lastName.empty()) box.selectFile(QString::fromLocal8Bit(dialog.lastName));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    dialog.lastName = box.selectedFiles().first().toLocal8Bit().toStdString();
    return dialog.lastName;
}

} // namespace

std::optional<std::string> DialogPrompts::AskOpenName(QWidget* parent, FileDialogMemory& dialog) {
    return AskName(parent, dialog, QFileDialog::AcceptOpen);
}

std::optional<std::string> DialogPrompts::AskSaveName(QWidget* parent, FileDialogMemory& dialog) {
    return AskName(parent, dialog, QFileDialog::AcceptSave);
}

bool DialogPrompts::AskYesNo(QWidget* parent, const std::string& text, const std::string& caption) {
    const auto box = MakeMessageBox(parent, QMessageBox::Question, Latin1(caption), Latin1(text),
                                    QMessageBox::Yes | QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

void DialogPrompts::Inform(QWidget* parent, const std::string& text, const std::string& caption) {
    MakeMessageBox(parent, QMessageBox::Information, Latin1(caption), Latin1(text), QMessageBox::Ok)
        ->exec();
}

std::optional<std::string> DialogPrompts::AskText(QWidget* parent, const std::string& label,
                                                  const std::string& caption,
                                                  const std::string& suggestion) {
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, Latin1(caption), Latin1(label),
                                               QLineEdit::Normal, Latin1(suggestion), &accepted);
    if (!accepted) return std::nullopt;
    return text.trimmed().toUpper().toLatin1().toStdString();
}

SaveChoice DialogPrompts::AskSaveChanges(QWidget* parent, const std::string& text,
                                         const std::string& caption) {
    const auto box =
        MakeMessageBox(parent, QMessageBox::Warning, Latin1(caption), QString::fromLocal8Bit(text),
                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Some platforms' own word for it is "Discard"; the question names the file, the button the
    // act.
    box->button(QMessageBox::Discard)->setText("Do&n't Save");
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    switch (box->exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

void DialogPrompts::ShowError(QWidget* parent, const std::string& text,
                              const std::string& caption) {
    MakeMessageBox(parent, QMessageBox::Critical, Latin1(caption), QString::fromLocal8Bit(text),
                   QMessageBox::Ok)
        ->exec();
}

} // namespace torvale
