// The "Watch" tool window: the devices and registers a user picked, typed or dragged from
// the ladder, with their live values and forces; a register's value writes, a bit forces.
#pragma once

#include "link/DebugState.h"
#include "link/MonitorImage.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace torvale {

class WatchWindow : public QWidget {
    Q_OBJECT
  public:
    enum Column { DeviceColumn, StateColumn, ValueColumn, ForceColumn, CommentColumn };

    explicit WatchWindow(QWidget* parent);

    // The rows of these entries; image and debug are null unless a controller of ours
    // runs (or the simulation), and then the rows read "-" and offer no force or write.
    void ShowEntries(const std::vector<int>& entries, const MonitorImage* image,
                     const DebugState* debug);
    const std::vector<int>& Entries() const { return entries_; }
    void ClearEntryText(); // the typed entries were taken
    std::vector<int> SelectedEntries() const;
    // The Comment column's text (UTF-8) of a device ("X0"); unset, the column stays empty.
    std::function<std::string(const std::string& device)> commentOf;
    // The row's menu: Force On, Force Off, Release for X, Y, M, S; Write value for Dn;
    // Remove for any. Shown at a right click and at a double click on a bit device.
    void OfferRowMenu(int row, QPoint globalPosition);

  signals:
    void AddAsked(const QString& text); // typed, or dropped: "X0-X7 D5"
    void RemoveAsked(const std::vector<int>& devices);
    void WriteAsked(int number);
    void ForceAsked(int address, bool on);
    void ReleaseAsked(int address);
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void AddTyped();
    void ActOnRow(int row, QPoint globalPosition); // a double click

    std::vector<int> entries_;
    bool live_ = false;
    QLineEdit* entryText_;
    QTableWidget* table_;
    QLabel* status_;
    QMenu* rowMenu_;
};

} // namespace torvale
