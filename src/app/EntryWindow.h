// The element entry window "CMD INPUT".
#pragma once

#include "document/History.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace torvale {

class ImageList;

class EntryWindow : public QWidget {
    Q_OBJECT
  public:
    // Places into the main window's document and hands it the change of each
    // place (nothing when the kinds' rules refused it) to keep and repaint.
    EntryWindow(QWidget* owner, RowList& rows, EditorState& editor, const ImageList& images,
                std::function<void(std::optional<Change>)> placed);

    void ShowPendingPicture();    // on activation: the picture of the kind being entered
    void KeepUpperCase();         // after every change of the entry text
    void ShowHelpFor(char typed); // a typed character's help line
    void Place();                 // "ToolButton2" or Enter: PlaceElement
    void Cancel();                // "ToolButton3"

    // Shows the window without making it modal.
    void ShowEntry();
    // Re-edit of the cursor cell by a double-click on the ladder.
    void ReEditCursorCell();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // Widgets; the comment gives each one's object name.
    QToolButton* kindPicture;  // ToolButton1: the element being entered
    QLineEdit* entryText;      // Edit1
    QToolButton* placeButton;  // ToolButton2
    QToolButton* cancelButton; // ToolButton3
    QLabel* helpLine;          // Panel1; pressing it drags the window

    RowList& rows_;
    EditorState& editor_;
    const ImageList& images_;
    std::function<void(std::optional<Change>)> placed_;
};

// The picture shown for a PendingKind, or -1 to leave it as it is.
int EntryPictureFor(int kind);

} // namespace torvale
