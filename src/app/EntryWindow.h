// The element entry window "CMD INPUT".
#pragma once

#include "document/Ladder.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace torvale {

class ImageList;

class EntryWindow : public QWidget {
    Q_OBJECT
public:
    // Places into the main window's document and asks it to repaint after each place.
    EntryWindow(QWidget* owner, RowList& rows, EditorState& editor, const ImageList& images,
           std::function<void()> repaint);

    QToolButton* ToolButton1; // picture of the element being entered
    QLineEdit* Edit1;
    QToolButton* ToolButton2; // confirm
    QToolButton* ToolButton3; // cancel
    QLabel* Panel1;           // help line; pressing it drags the window

    void ShowPendingPicture();
    void KeepUpperCase();
    void ShowHelpFor(char typed);
    void Place(); // PlaceElement
    void Cancel();

    // Shows the window without making it modal.
    void ShowEntry();
    // Re-edit of the cursor cell by a double-click on the ladder.
    void ReEditCursorCell();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    RowList& rows_;
    EditorState& editor_;
    const ImageList& images_;
    std::function<void()> repaint_;
};

// Picture of ToolButton1 for a PendingKind, or -1 to leave it as it is.
int EntryPictureFor(int kind);

} // namespace torvale
