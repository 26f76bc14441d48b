// The "Devices" tool window: every device the ladder uses, each place and role, and the findings.
#pragma once

#include "document/Ladder.h"
#include "files/DeviceComments.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QTableView;
class QTimer;

namespace torvale {

class DevicesModel;

class DevicesWindow : public QWidget {
    Q_OBJECT
  public:
    // Reads the window's rows, editor state and comments, which live as long as it does.
    DevicesWindow(QWidget* owner, const RowList& rows, const EditorState& editor,
                  const DeviceComments& comments);

    // The ladder may have changed: the list follows at once while shown, after
    // a pause as long as its last refresh took (so a long ladder's edits are not
    // held up by it), and when next shown while hidden.
    void DocumentChanged();
    // The comments changed (typed, or another program's): shown at once, and a device
    // that only has a comment joins or leaves the list with the next refresh.
    void CommentsChanged();
    // Makes the cross-reference again now, keeping the selected place and the scroll.
    void Refresh();
    DevicesModel* Model() const { return model_; }
    QTableView* Table() const { return table_; }
    QListWidget* Findings() const { return findings_; }

  signals:
    // A double click on a place, or on a finding: its device's first place.
    void PlaceChosen(int row, int column);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowFindings();

    const RowList& rows_;
    const EditorState& editor_;
    DevicesModel* model_;
    QTableView* table_;
    QListWidget* findings_;
    QLabel* summary_;
    QTimer* refresh_;
    bool stale_ = true;
    bool placed_ = false;
    int lastRefreshMs_ = 0;
};

} // namespace torvale
